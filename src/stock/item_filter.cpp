#include "stock/item_filter.h"

#include <algorithm>
#include <array>

#include "codepage/cp437.h"

namespace qb {

std::string_view DescriptionOfLine(std::string_view line) {
  // Plain index loops: this runs for every line of the list on the filter's first key.
  std::size_t end = line.size();
  auto skipBlanks = [&line, &end] {
    while (end > 0 && line[end - 1] == ' ') --end;
  };
  auto skipToken = [&line, &end] {
    while (end > 0 && line[end - 1] != ' ') --end;
  };
  skipBlanks();
  skipToken();  // the record number
  skipBlanks();
  skipToken();  // the quantity
  skipBlanks();
  return line.substr(0, end);
}

std::string UpperCase437(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(codepage::upperCase437(static_cast<std::uint8_t>(c)));
  return upper;
}

ItemFilter::ItemFilter(const ItemList& items) {
  // One table look-up a byte and one buffer: the first key of a 65,535-item list folds every
  // description, and a string apiece took most of that key's time.
  static const auto table = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b)
      t[static_cast<std::size_t>(b)] =
          static_cast<char>(codepage::upperCase437(static_cast<std::uint8_t>(b)));
    return t;
  }();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < items.size(); ++i) bytes += items[i].size();
  upper_.reserve(bytes);
  ends_.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (const char c : DescriptionOfLine(items[i]))
      upper_.push_back(table[static_cast<std::uint8_t>(c)]);
    ends_.push_back(static_cast<std::uint32_t>(upper_.size()));
  }
}

std::vector<std::uint32_t> ItemFilter::matching(std::string_view text) const {
  const std::string upper = UpperCase437(text);
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < upper.size();) {
    const std::size_t start = upper.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(upper.find(' ', start), upper.size());
    words.push_back(std::string_view(upper).substr(start, end - start));
    at = end;
  }
  std::vector<std::uint32_t> shown;
  const std::string_view all(upper_);
  for (std::uint32_t i = 0, start = 0; i < ends_.size(); start = ends_[i++]) {
    const std::string_view description = all.substr(start, ends_[i] - start);
    bool holds = true;
    for (std::string_view word : words) {
      if (description.find(word) == std::string_view::npos) {
        holds = false;
        break;
      }
    }
    if (holds) shown.push_back(i);
  }
  return shown;
}

}  // namespace qb
