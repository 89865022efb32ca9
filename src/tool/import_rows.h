#pragma once
// The rows of a CSV file for `import`, each checked as the item dialog checks what is typed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stock/item_levels.h"
#include "tool/csv_rows.h"

namespace qb {

// One item to add: its description in code page 437, its quantity and its levels (none given:
// empty).
struct ImportItem {
  std::size_t row = 0;  // the record of the file it came from (the header row is 1)
  std::string description;
  std::int16_t quantity = 0;
  ItemLevels levels;
};

// Reads the rows of a CSV stream one at a time, the header row first, so that a file of any size
// costs only what its items take. The header row names the columns "description" and "quantity"
// (in any order and case, among others that are ignored, such as those of `export`), and may
// name the columns "minimum", "order up to" and "where kept" ("order_up_to" as `export` names
// it; see ColumnName), which give the item its levels. Empty lines are passed over. A row is
// refused when it has another number of fields than the header, when its description is not UTF-8,
// holds a character that code page 437 cannot store or a control character, or is longer than 80
// characters, and when its quantity does not convert (ParseNumber) or lies outside the -32768 to
// 32767 that the register holds; and as the levels dialog refuses its fields, when a minimum or
// order up to is neither blank nor such a number, the order up to is below the minimum, or where
// kept is longer than WhereKeptChars (or not code page 437 text).
class ImportRowReader {
 public:
  explicit ImportRowReader(CsvStream& csv) : rows_(csv) {}

  enum class Row {
    Item,     // `item` holds the next row's item
    Refused,  // `refusal` says why the next row cannot be taken; the rows after it are read on
    End,      // no more rows
    // The file cannot be taken at all (`refusal`): no header row or no such columns, text that
    // is not CSV (a broken quote, a field or a record too long for any column), a failed read,
    // or more rows than the register can take (65,535 items), refused at the first too many.
    Stop,
  };
  Row next(ImportItem& item, ImportRefusal& refusal);

 private:
  bool header(ImportRefusal& refusal);
  bool levels(const std::vector<std::string>& fields, ItemLevels& levels,
              std::string& reason) const;

  CsvRows rows_;
  bool started_ = false;
  std::size_t descriptionAt_ = 0;
  std::size_t quantityAt_ = 0;
  std::optional<std::size_t> minimumAt_, orderUpToAt_, whereKeptAt_;
};

// Reads a whole CSV `text` with ImportRowReader: fills `items` with the rows taken, in order, and
// `refusals` with every refusal (a Stop last); the file can be taken only when `refusals` stays
// empty.
void ReadImportRows(std::string_view text, std::vector<ImportItem>& items,
                    std::vector<ImportRefusal>& refusals);

}  // namespace qb
