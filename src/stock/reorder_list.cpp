/*
 * Finds the items whose stock is low by their stored levels and lays them out as report text.
 * BuildReorderList reads the item list and the levels table under one shared lock, then matches
 * them by log name in memory once the lock is gone. ReorderReportLines needs no lock or file, as
 * each row carries its own copy of the text and levels.
 */
#include "stock/reorder_list.h"

#include <algorithm>

#include "side_files/side_table.h"
#include "stock/item_list.h"
#include "stock/register_lock.h"

namespace qb {
namespace {

constexpr std::size_t DescriptionWidth = 20;

// Text wider than `width` is never cut and pushes the later columns right; "12" at width 7 adds
// six blanks, then the digits.
void Column(std::string& line, std::string_view text, std::size_t width) {
  line += ' ';
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

// An unset value gives empty text, which Column pads to a blank field, so the later columns stay
// aligned.
std::string Number(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

void CutTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::optional<std::vector<ReorderRow>> BuildReorderList() {
  std::optional<ItemList> items;
  std::optional<SideTable> levels;
  {
    const SharedLock lock;
    if (!lock) return std::nullopt;
    items = BuildItemList();
    levels = ReadSideTable(LevelsFilePath(), LevelsSchema());
  }
  // No result means the lock or the levels failed; a missing item list or an empty table gives an
  // empty list instead.
  if (!levels) return std::nullopt;
  std::vector<ReorderRow> rows;
  if (!items || levels->size() == 0) return rows;
  // Each listed item is looked up in the table as read: a map of every item's levels first
  // (ReadAllLevels), thrown away before the list is shown, made the list take 258 ms instead of
  // 236 ms on 65,535 items that all have levels and are all low (bench/reorder_list_bench.cpp).
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string_view line = (*items)[i];
    const std::string_view logName = items->logNameOf(ItemNumberOfLine(line));
    std::optional<ItemLevels> found = LevelsIn(*levels, logName);
    if (!found) continue;
    const std::optional<std::int16_t> quantity = ItemQuantityOfLine(line);
    if (!quantity || !IsLow(*found, *quantity)) continue;
    rows.push_back({std::string(ItemDescriptionOfLine(line)), std::string(logName), *quantity,
                    std::move(*found)});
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
  // The rule is 58 characters plus WhereKeptChars.
  lines.emplace_back(DescriptionWidth + 1 + 7 + 1 + 7 + 1 + 11 + 1 + 8 + 1 + WhereKeptChars,
                     '\xC4');
  for (const ReorderRow& row : rows) {
    std::string line = row.description;
    // A description over 20 characters gets a line to itself, and its figures follow under a blank
    // description.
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
