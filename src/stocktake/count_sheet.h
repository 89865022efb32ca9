#pragma once
// The count sheet: every item of the register in the order a storekeeper walks the store, by
// where it is kept (QUELBX.ITM), the items without a place last, and within a place as the item
// picker sorts. The stocktake walks the items in this order, and the printed sheet lists them
// so, with a blank column for the quantity counted and no quantity on hand: a blind count is
// the honest one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

inline constexpr std::string_view CountSheetTitle = "Count Sheet";

struct CountSheetRow {
  std::uint16_t number = 0;  // the item's number when the sheet was made
  std::string logName;
  std::string description;
  std::string whereKept;  // "": no place given
  friend bool operator==(const CountSheetRow&, const CountSheetRow&) = default;
};

// Whether place `a` comes before place `b` on the sheet: letters compared without their case,
// a run of digits by its value (Shelf 2 before Shelf 10), a place before none ("").
bool PlaceBefore(std::string_view a, std::string_view b);

// Puts `rows`, given in the picker's order, into the sheet's order: by place (PlaceBefore),
// keeping the picker's order among the rows of one place.
void SortForCountSheet(std::vector<CountSheetRow>& rows);

// Lists the register (BuildItemList) and the levels (ReadAllLevels) under one shared lock and
// gives every item's row in the sheet's order. Nothing when the lock, the register or the levels
// file could not be had (reported); an empty sheet for an empty register.
std::optional<std::vector<CountSheetRow>> BuildCountSheet();

// The printed sheet: the title and `date` (DD/MM/YYYY) on the first line, an empty line, the
// heading (column names and a rule), then one line an item: where kept padded to 20, the
// description padded to 40 (a longer one whole, its blank count column on the next line), and
// the blank count column. The last line tells how many items the sheet lists.
std::vector<std::string> CountSheetLines(const std::vector<CountSheetRow>& rows,
                                         std::string_view date);

}  // namespace qb
