#pragma once
// The rows of a CSV file for `count`: each names an item (by its log name or its description)
// and gives a quantity and an optional remark. Every row is checked before anything is booked:
// as written (its fields) when it is read, and against the register's items once they are known.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tool/csv_rows.h"

namespace qb {

class CsvStream;

// A row's longest remark, as the movement dialog takes one.
inline constexpr std::size_t RowRemarkChars = 80;

// One row as read: the item named, the quantity and the remark.
struct CountRow {
  std::size_t row = 0;      // the record of the file it came from (the header row is 1)
  std::string logName;      // upper case with ".LOG"; "" when the row gives none
  std::string description;  // code page 437; "" when the row gives none
  std::int16_t quantity = 0;
  std::string remark;        // code page 437
  std::uint16_t number = 0;  // the item's number, once the row is matched (MatchCountRows)
};

// Reads the rows of a CSV stream one at a time after its header row, which names the column
// `quantityColumn` ("counted" for a count), at least one of the columns "log_name" and
// "description", and may name "remark" (in any order and case, see ColumnName; others are
// ignored). Empty lines are passed over. A row is refused when it has another number of fields
// than the header; when it names no item; when its log name is not eight characters 0-9/A-Z
// (".LOG" and lower case allowed); when its description or remark is not code page 437 text or
// longer than the dialogs take (80 characters); and when its quantity does not convert
// (ParseNumber) or lies outside -32768..32767.
class CountRowReader {
 public:
  CountRowReader(CsvStream& csv, std::string_view quantityColumn)
      : rows_(csv), quantityColumn_(quantityColumn) {}

  enum class Row {
    Item,     // `row` holds the next row
    Refused,  // `refusal` says why the next row cannot be taken; the rows after it are read on
    End,      // no more rows
    // The file cannot be taken at all (`refusal`): no header row or not the columns needed,
    // text that is not CSV, a failed read, or more rows than the register has items (65,535).
    Stop,
  };
  Row next(CountRow& row, ImportRefusal& refusal);

 private:
  bool header(ImportRefusal& refusal);
  bool fields(const std::vector<std::string>& fields, CountRow& row, std::string& reason) const;

  CsvRows rows_;
  std::string quantityColumn_;
  bool started_ = false;
  std::optional<std::size_t> logNameAt_, descriptionAt_, remarkAt_;
  std::size_t quantityAt_ = 0;
};

// The register's items as the rows name them: by log name, and by description.
class ItemsByName {
 public:
  // Adds item n.
  void add(std::uint16_t n, std::string_view logName, std::string_view description);
  // The number of the item with the log name; 0 for none.
  std::uint16_t byLogName(std::string_view logName) const;
  // The numbers of the items described so, exactly, in register order.
  const std::vector<std::uint16_t>& byDescription(std::string_view description) const;
  // The log name and the description of item n as added ("" for none).
  const std::string& logName(std::uint16_t n) const;
  const std::string& description(std::uint16_t n) const;

 private:
  struct Names {
    std::string logName, description;
  };
  const Names& of(std::uint16_t n) const;

  std::unordered_map<std::string, std::uint16_t> logNames_;
  std::unordered_map<std::string, std::vector<std::uint16_t>> descriptions_;
  std::unordered_map<std::uint16_t, Names> items_;
};

// Matches every row with its item, setting its number, log name and description (as the register
// has them); a row that cannot be matched is left out of `rows` and
// refused in `refusals`: no item has its log name; no item, or more than one, has its
// description; its log name names an item described otherwise than the row says; or its item
// was named by a row before it.
void MatchCountRows(std::vector<CountRow>& rows, const ItemsByName& items,
                    std::vector<ImportRefusal>& refusals);

// Puts `refusals` in row order, and `stop` (what stopped the reading of the file) after them.
void SortRefusals(std::vector<ImportRefusal>& refusals, std::optional<ImportRefusal> stop);

// Reads every row of `csv` with CountRowReader: the rows taken go to `rows` and those refused
// to `refusals`, in order; `stop` gets what stopped the reading of the file, if anything.
// `afterRow`, if any, is called after each step of the reader (a row taken or refused, the end).
void ReadCountRows(CsvStream& csv, std::string_view quantityColumn, std::vector<CountRow>& rows,
                   std::vector<ImportRefusal>& refusals, std::optional<ImportRefusal>& stop,
                   const std::function<void()>& afterRow = {});

// Reads a whole CSV `text` with CountRowReader and matches the rows read (MatchCountRows): fills
// `rows` with the rows that can be booked and `refusals` with every refusal, in row order (a Stop
// last); the file can be booked only when `refusals` stays empty.
void CheckCountRows(std::string_view text, std::string_view quantityColumn,
                    const ItemsByName& items, std::vector<CountRow>& rows,
                    std::vector<ImportRefusal>& refusals);

}  // namespace qb
