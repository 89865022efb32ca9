/*
 * Makes the stock list in two steps, data first and text second. MakeStockList orders the items
 * and sums their quantities; StockListText lays the finished list out without sorting or summing
 * again. Heading, figures and total line share the same column widths, so a changed column must be
 * changed in each of them and in the width of the rule.
 */
#include "stock_reports/stock_list.h"

#include <algorithm>

#include "stock_reports/report_columns.h"

namespace qb {

namespace {

constexpr std::size_t DescriptionWidth = 30;
constexpr std::size_t OnHandWidth = 7;
constexpr std::size_t MinimumWidth = 7;
constexpr std::size_t DateWidth = 10;

}  // namespace

StockList MakeStockList(std::vector<ReportItem> items, StockOrder order) {
  StockList list;
  list.order = order;
  // The items arrive in the picker's order, so only the other order needs a sort, a stable one to
  // keep that order within a place.
  if (order == StockOrder::WhereKept)
    std::stable_sort(items.begin(), items.end(), [](const ReportItem& a, const ReportItem& b) {
      const std::string& x = a.levels.whereKept;
      const std::string& y = b.levels.whereKept;
      // When just one of the two has no place, the one with a place goes first.
      if (x.empty() != y.empty()) return y.empty();
      return x < y;
    });
  for (const ReportItem& item : items) list.totalOnHand += item.onHand;
  list.items = std::move(items);
  return list;
}

std::optional<StockList> BuildStockList(StockOrder order) {
  std::optional<std::vector<ReportItem>> items = ListReportItems();
  if (!items) return std::nullopt;
  return MakeStockList(std::move(*items), order);
}

ReportText StockListText(const StockList& list) {
  ReportText text;
  text.name = "Stock list";
  std::string heading = PaddedTo("Description", DescriptionWidth);
  AppendColumn(heading, "On hand", OnHandWidth);
  AppendColumn(heading, "Minimum", MinimumWidth);
  heading += ' ';
  heading += PaddedTo("Where kept", WhereKeptChars);
  heading += ' ';
  heading += "Added";
  // With 20 columns for the place this is 30 + 1 + 7 + 1 + 7 + 1 + 20 + 1 + 10 = 78, the whole of
  // ReportWidth.
  const std::size_t width =
      DescriptionWidth + 1 + OnHandWidth + 1 + MinimumWidth + 1 + WhereKeptChars + 1 + DateWidth;
  text.headings = {heading, std::string(width, '-')};
  for (const ReportItem& item : list.items) {
    std::string figures;
    AppendColumn(figures, item.onHand, OnHandWidth);
    // An item without a minimum gets an empty column, so it can be told from one whose minimum is
    // 0.
    AppendColumn(figures,
                 item.levels.minimum ? std::to_string(*item.levels.minimum) : std::string(),
                 MinimumWidth);
    figures += ' ';
    figures += PaddedTo(item.levels.whereKept, WhereKeptChars);
    figures += ' ';
    figures += item.dateAdded.substr(0, DateWidth);
    text.entries.push_back(ItemLines(item.description, DescriptionWidth, figures, ReportWidth));
  }
  const std::size_t count = list.items.size();
  std::string total = PaddedTo(
      "Total of " + std::to_string(count) + (count == 1 ? " item" : " items"), DescriptionWidth);
  AppendColumn(total, list.totalOnHand, OnHandWidth);
  text.closing = {std::string(width, '-'), total};
  CutTrailingBlanks(text.closing.back());
  return text;
}

}  // namespace qb
