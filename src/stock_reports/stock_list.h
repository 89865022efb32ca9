#pragma once
// The stock list: every item with what it has on hand, its minimum, where it is kept and the day
// it was added, with the number of items and the total on hand.

#include <cstdint>
#include <optional>
#include <vector>

#include "stock_reports/report_items.h"
#include "stock_reports/report_text.h"

namespace qb {

enum class StockOrder {
  Picker,     // as the item picker sorts
  WhereKept,  // by where kept (code page 437 bytes, unsigned), the items kept nowhere last; the
              // picker's order among the items of one place
};

struct StockList {
  StockOrder order = StockOrder::Picker;
  std::vector<ReportItem> items;
  std::int64_t totalOnHand = 0;  // the sum of the quantities on hand (negative ones subtract)
};

// The list of `items` (as ListReportItems gives them) in `order`, with its total. Pure.
StockList MakeStockList(std::vector<ReportItem> items, StockOrder order);
// ListReportItems, then MakeStockList. Nothing when the items could not be listed (reported).
std::optional<StockList> BuildStockList(StockOrder order);

// The list as a report's text: name "Stock list", no period; columns Description (30, a longer
// description on lines of its own above its figures), On hand, Minimum, Where kept, Added; at the
// end the number of items and the total on hand.
ReportText StockListText(const StockList& list);

}  // namespace qb
