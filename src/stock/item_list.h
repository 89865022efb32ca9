#pragma once
// The item list, as the item picker shows it: one text line per register record, sorted by the
// whole line text (unsigned bytes over the common length, the shorter first), searched by lower
// bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Only item numbers 1..65535 exist; a larger register is listed up to this number.
inline constexpr std::uint32_t MaxListedItem = 65535;

// The line of one record: description padded to 54, 4 blanks, the quantity right-aligned in 7,
// 4 blanks, the record number left-aligned and padded to 4. A longer description stays whole.
std::string ItemListLine(std::string_view description, std::int16_t quantity,
                         std::uint32_t recordNumber);

// The record number of a list line: its last blank-separated token converted with ParseNumber;
// 0 when that fails or the number lies outside 1..65535.
std::uint16_t ItemNumberOfLine(std::string_view line);

// The quantity on hand of a list line: the blank-separated token before its record number,
// converted with ParseNumber; nothing when the line has no such token or it is not a quantity.
std::optional<std::int16_t> ItemQuantityOfLine(std::string_view line);

// The description of a list line: its text before the quantity's field, without the blanks that
// pad it (a description's own trailing blanks go with them).
std::string_view ItemDescriptionOfLine(std::string_view line);

// Sorted lines without duplicates, stored in one buffer. Views stay valid while the list lives.
class ItemList {
 public:
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](std::size_t i) const { return text(spans_[i]); }
  // The position of the first line not less than `key`; size() when every line is less.
  std::size_t search(std::string_view key) const;

  // Building: add lines in any order, then sort() once.
  void reserve(std::size_t lines, std::size_t bytes);
  void add(std::string_view line);
  // Sorts the lines added and drops exact duplicates.
  void sort();

  // The log name of each record listed, given in record order from record 1: whichever number
  // the item has by the time it is acted on, its log name tells whether it is still the item
  // that was listed.
  void addLogName(std::string_view logName);
  // The log name listed with record `number` ("" for a number that was not listed).
  std::string_view logNameOf(std::uint32_t number) const;

 private:
  struct Span {  // where a line lies in buffer_, and its first 8 bytes (see add())
    std::uint64_t prefix;
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::string_view text(const Span& s) const { return {buffer_.data() + s.offset, s.length}; }
  std::vector<char> buffer_;
  std::vector<Span> spans_;
  std::string logNames_;                 // every log name, one after the other
  std::vector<std::uint32_t> nameEnds_;  // where the name of record i + 1 ends in logNames_
};

// Re-opens StockFile and lists records 1 to the end, reading each through WorkRecord (which keeps
// the last record read) under the shared register lock, with each record's log name. Reports "Error
// reading database file" when a file operation fails, including a trailing partial record, keeping
// the lines read before; reports "Only the first 65535 items can be listed" for a larger register.
// Returns nothing when no line was listed.
std::optional<ItemList> BuildItemList();

}  // namespace qb
