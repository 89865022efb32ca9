#include "stock/reorder_list.h"

#include <algorithm>

#include "stock/item_list.h"
#include "stock/register_lock.h"

namespace qb {
namespace {

constexpr std::size_t DescriptionWidth = 20;

void Column(std::string& line, std::string_view text, std::size_t width) {
  line += ' ';
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

std::string Number(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

void CutTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::optional<std::vector<ReorderRow>> BuildReorderList() {
  std::optional<ItemList> items;
  std::optional<LevelsByLogName> levels;
  {
    const SharedLock lock;
    if (!lock) return std::nullopt;
    items = BuildItemList();
    levels = ReadAllLevels(false);
  }
  if (!levels) return std::nullopt;
  std::vector<ReorderRow> rows;
  if (!items || levels->empty()) return rows;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string_view line = (*items)[i];
    std::string logName(items->logNameOf(ItemNumberOfLine(line)));
    const auto found = levels->find(logName);
    if (found == levels->end()) continue;
    const std::optional<std::int16_t> quantity = ItemQuantityOfLine(line);
    if (!quantity || !IsLow(found->second, *quantity)) continue;
    rows.push_back(
        {std::string(ItemDescriptionOfLine(line)), std::move(logName), *quantity, found->second});
  }
  return rows;
}

std::vector<std::string> ReorderReportLines(const std::vector<ReorderRow>& rows) {
  std::vector<std::string> lines;
  std::string heading = "Description";
  heading.resize(DescriptionWidth, ' ');
  Column(heading, "On hand", 7);
  Column(heading, "Minimum", 7);
  Column(heading, "Order up to", 11);
  Column(heading, "To order", 8);
  heading += " Where kept";
  lines.push_back(heading);
  lines.emplace_back(DescriptionWidth + 1 + 7 + 1 + 7 + 1 + 11 + 1 + 8 + 1 + WhereKeptChars,
                     '\xC4');
  for (const ReorderRow& row : rows) {
    std::string line = row.description;
    if (line.size() > DescriptionWidth) {
      lines.push_back(line);
      line.clear();
    }
    line.resize(DescriptionWidth, ' ');
    const ItemLevels& l = row.levels;
    Column(line, std::to_string(row.onHand), 7);
    Column(line, Number(l.minimum), 7);
    Column(line, Number(l.orderUpTo), 11);
    Column(line, Number(QuantityToOrder(l, row.onHand)), 8);
    line += ' ';
    line += l.whereKept;
    CutTrailingBlanks(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qb
