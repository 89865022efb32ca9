/*
 * Joins the register's items with their places, sorts them for a walk through the store and lays
 * them out as a sheet to fill in. BuildCountSheet collects the rows under the lock and hands them
 * to SortForCountSheet; CountSheetLines expects rows already sorted and prints them as they come.
 * PlaceBefore and the sort both rest on ComparePlaces, so the two cannot disagree about the order.
 */
#include "stocktake/count_sheet.h"

#include <algorithm>
#include <cstddef>

#include "stock/item_levels.h"
#include "stock/item_list.h"
#include "stock/register_lock.h"

namespace qb {
namespace {

constexpr std::size_t PlaceWidth = WhereKeptChars;
constexpr std::size_t DescriptionWidth = 40;
constexpr std::size_t CountWidth = 10;
// 20 + 1 + 40 + 1 + 10 = 72 columns.
constexpr std::size_t SheetWidth = PlaceWidth + 1 + DescriptionWidth + 1 + CountWidth;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0 or 1 as the digit runs at a[i..] and b[j..] compare by value; i and j step past them.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  const std::size_t startA = i;
  const std::size_t startB = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  const std::string_view digitsA = a.substr(startA, i - startA);
  const std::string_view digitsB = b.substr(startB, j - startB);
  // With leading zeros skipped, the longer run is the larger number, and runs of equal length
  // compare correctly as text. Nothing is converted, so a long run cannot overflow. For 007
  // against 10, what is left is 7 and 10: one digit against two gives -1.
  if (digitsA.size() != digitsB.size()) return digitsA.size() < digitsB.size() ? -1 : 1;
  const int c = digitsA.compare(digitsB);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Places in the sheet's order: -1, 0 or 1.
int ComparePlaces(std::string_view a, std::string_view b) {
  // A missing place counts as greater than any given one, which sorts it last; two missing places
  // tie.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (const int c = CompareNumbers(a, i, b, j); c != 0) return c;
      // Both indexes already stand past the equal runs, so Shelf 02 and Shelf 2 go on to a tie.
      continue;
    }
    // Compared unsigned, so that bytes above 127 come after the ASCII ones even where char is
    // signed.
    const auto x = static_cast<unsigned char>(Folded(a[i]));
    const auto y = static_cast<unsigned char>(Folded(b[j]));
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  // One place is the beginning of the other: the shorter goes first, Shelf before Shelf 2.
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return 0;
}

void Pad(std::string& line, std::size_t width) {
  if (line.size() < width) line.resize(width, ' ');
}

}  // namespace

bool PlaceBefore(std::string_view a, std::string_view b) {
  return ComparePlaces(a, b) < 0;
}

void SortForCountSheet(std::vector<CountSheetRow>& rows) {
  // Ties go by the picker's position; std::sort rather than std::stable_sort, whose buffer would
  // be taken without a word when memory runs short.
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
    const int c = ComparePlaces(rows[a].whereKept, rows[b].whereKept);
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<CountSheetRow> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in the order, so no row is moved from twice.
  for (const std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

std::optional<std::vector<CountSheetRow>> BuildCountSheet() {
  std::optional<ItemList> items;
  std::optional<LevelsByLogName> levels;
  {
    // Held for both reads, so that items and levels belong together, and released at the end of
    // this block, before the rows are built and sorted.
    const SharedLock lock;
    if (!lock) return std::nullopt;
    items = BuildItemList();
    levels = ReadAllLevels(false);
  }
  if (!levels) return std::nullopt;
  std::vector<CountSheetRow> rows;
  if (!items) return rows;
  rows.reserve(items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string_view line = (*items)[i];
    const std::uint16_t number = ItemNumberOfLine(line);
    CountSheetRow row{number,
                      std::string(items->logNameOf(number)),
                      std::string(ItemDescriptionOfLine(line)),
                      {}};
    // An item without levels keeps an empty place and so ends up among the last rows.
    if (const auto found = levels->find(row.logName); found != levels->end())
      row.whereKept = found->second.whereKept;
    rows.push_back(std::move(row));
  }
  SortForCountSheet(rows);
  return rows;
}

std::vector<std::string> CountSheetLines(const std::vector<CountSheetRow>& rows,
                                         std::string_view date) {
  std::vector<std::string> lines;
  std::string title(CountSheetTitle);
  // A date of 10 characters starts after 62 columns and ends at column 72, flush with the rule
  // below.
  Pad(title, SheetWidth - date.size());
  title += date;
  lines.push_back(std::move(title));
  lines.emplace_back();
  std::string heading = "Where kept";
  Pad(heading, PlaceWidth + 1);
  heading += "Description";
  Pad(heading, PlaceWidth + 1 + DescriptionWidth + 1);
  heading += "Counted";
  lines.push_back(std::move(heading));
  std::string rule(PlaceWidth, '\xC4');
  rule += ' ' + std::string(DescriptionWidth, '\xC4') + ' ' + std::string(CountWidth, '\xC4');
  lines.push_back(std::move(rule));
  const std::string blank(CountWidth, '_');
  for (const CountSheetRow& row : rows) {
    std::string line = row.whereKept;
    Pad(line, PlaceWidth + 1);
    line += row.description;
    // Clearing the line makes the padding below start from nothing: 62 blanks, which put the count
    // column where the other rows have it.
    if (row.description.size() > DescriptionWidth) {
      lines.push_back(std::move(line));
      line.clear();
    }
    Pad(line, PlaceWidth + 1 + DescriptionWidth + 1);
    line += blank;
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  lines.push_back(std::to_string(rows.size()) + (rows.size() == 1 ? " item" : " items"));
  return lines;
}

}  // namespace qb
