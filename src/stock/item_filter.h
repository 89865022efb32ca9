#pragma once
// The item picker's filter: which lines of an item list have a description that holds every
// word of a filter text, whatever their case (code page 437 letters with accents too).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stock/item_list.h"

namespace qb {

// The description part of an item list line: the line without its quantity and record number
// (the last two blank-separated tokens) and the blanks before them.
std::string_view DescriptionOfLine(std::string_view line);

// The text in upper case by codepage::upperCase437, byte for byte.
std::string UpperCase437(std::string_view text);

class ItemFilter {
 public:
  // Keeps each line's description of `items` in upper case, all in one buffer.
  explicit ItemFilter(const ItemList& items);

  // The positions in the list, in list order, of the lines whose description contains every
  // blank-separated word of `text` (in any order, ignoring case); every position for a text
  // without words.
  std::vector<std::uint32_t> matching(std::string_view text) const;

 private:
  std::string upper_;                // the descriptions in upper case, one after the other
  std::vector<std::uint32_t> ends_;  // where description i ends in upper_
};

}  // namespace qb
