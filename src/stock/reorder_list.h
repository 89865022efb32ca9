#pragma once
// The reorder list: every item at or below its minimum, in the order of the item picker, with
// what to order to come up to its order-up-to quantity, as rows and as the text lines that the
// screen shows and the printer prints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stock/item_levels.h"

namespace qb {

inline constexpr std::string_view NothingToReorderText = "No item is at or below its minimum.";

struct ReorderRow {
  std::string description;
  std::string logName;
  std::int16_t onHand = 0;
  ItemLevels levels;
  friend bool operator==(const ReorderRow&, const ReorderRow&) = default;
};

// Lists the register (BuildItemList) and reads the levels (QUELBX.ITM, its damaged lines left
// out unreported, as ReadAllLevels leaves them) under one shared lock, and gives the low items'
// rows in the list's order. Nothing when the lock, the register or the levels file could not be
// had (reported); an empty list when no item is low, or the register is empty.
std::optional<std::vector<ReorderRow>> BuildReorderList();

// The heading (two lines: the column names and a rule) and one line an item: the description
// padded to 20 (a longer one on a line of its own, the figures on the next), the quantity on
// hand, the minimum, the order-up-to and the quantity to order right-aligned in 7, 7, 11 and 8
// (blank where there is none), and where it is kept, one blank between the columns, trailing
// blanks cut.
std::vector<std::string> ReorderReportLines(const std::vector<ReorderRow>& rows);

}  // namespace qb
