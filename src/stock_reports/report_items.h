#pragma once
// The items a report covers: every record of the register with its levels (QUELBX.ITM), taken
// under one shared register lock, in the order of the item picker.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stock/item_levels.h"

namespace qb {

struct ReportItem {
  std::uint32_t number = 0;  // its record number when it was listed
  std::string logName;       // as the register holds it (not checked here)
  std::string description;   // code page 437
  std::int16_t onHand = 0;
  std::string dateAdded;  // as the register holds it, DD/MM/YYYY
  ItemLevels levels;      // none given when QUELBX.ITM has no line for it
  bool operator==(const ReportItem&) const = default;
};

// Every item from record 1 on, sorted as the picker sorts its list (ItemList: the description
// padded, the quantity, the record number), read under one shared lock. Nothing when the lock,
// the register or the levels file could not be had (reported through reporter()); an empty
// list for an empty register.
std::optional<std::vector<ReportItem>> ListReportItems();

}  // namespace qb
