#pragma once
// The rows of a CSV file for `import`, each checked as the item dialog checks what is typed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// One item to add: its description in code page 437 and its quantity.
struct ImportItem {
  std::size_t row = 0;  // the record of the file it came from (the header row is 1)
  std::string description;
  std::int16_t quantity = 0;
};

// Why a row, or the file (row 0), cannot be taken.
struct ImportRefusal {
  std::size_t row = 0;
  std::string reason;
};

// Reads CSV text whose header row names the columns "description" and "quantity" (in any order
// and case, among others that are ignored, such as those of `export`). Empty lines are passed
// over. A row is refused when it has another number of fields than the header, when its
// description is not UTF-8, holds a character that code page 437 cannot store or a control
// character, or is longer than 80 characters, and when its quantity is longer than 4 characters
// or does not convert (ParseQuantity). Fills `items` with the rows in order and `refusals` with
// every refusal; the file can be taken only when `refusals` stays empty.
void ReadImportRows(std::string_view text, std::vector<ImportItem>& items,
                    std::vector<ImportRefusal>& refusals);

}  // namespace qb
