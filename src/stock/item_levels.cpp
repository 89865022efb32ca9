/*
 * Converts items' levels to and from rows of a side table, and works out what to order. The
 * schema's test and LevelsIn share ParseLevel, so a number accepted on reading also converts
 * later. ReadAllLevels takes the shared lock itself. StoreLevelsLocked needs the caller's lock
 * from its read to its write, since it writes the whole table back and would undo a change made in
 * between.
 */
#include "stock/item_levels.h"

#include <charconv>
#include <vector>

#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {
namespace {

// A whole number in decimal, "-" allowed, nothing else; nothing for "" and for what is not one.
bool ParseLevel(std::string_view text, std::optional<std::int16_t>& value) {
  // Cleared first, so an empty or refused text leaves no old value behind.
  value.reset();
  if (text.empty()) return true;
  if (text.front() == '+') return false;
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  // from_chars stops at the first character it cannot use, so "12a" fails on `at != end`. "40000"
  // converts but fails the range test.
  if (error != std::errc() || at != end || number < -32768 || number > 32767) return false;
  value = static_cast<std::int16_t>(number);
  return true;
}

std::string LevelText(const std::optional<std::int16_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::optional<std::int32_t> QuantityToOrder(const ItemLevels& levels, std::int16_t quantity) {
  if (!levels.orderUpTo) return std::nullopt;
  // Worked out in 32 bits, since 32767 less -32768 is 65535. The result is negative when more is
  // on hand than the level: 12 less 15 gives -3.
  return std::int32_t{*levels.orderUpTo} - quantity;
}

std::string DescribeLevels(const ItemLevels& levels) {
  std::string text;
  auto part = [&text](const std::string& p) { text += (text.empty() ? "" : ", ") + p; };
  if (levels.minimum) part("minimum " + std::to_string(*levels.minimum));
  if (levels.orderUpTo) part("order up to " + std::to_string(*levels.orderUpTo));
  if (!levels.whereKept.empty()) part("kept " + levels.whereKept);
  return text.empty() ? "no levels" : text;
}

std::string LevelsFilePath() {
  return ProgramDir + std::string(LevelsFileName);
}

SideTableSchema LevelsSchema() {
  SideTableSchema schema;
  schema.columns = {"log name", "minimum", "order up to", "where kept"};
  schema.readable = [](const std::vector<std::string>& fields) {
    std::optional<std::int16_t> number;
    return IsLogName(fields[0]) && ParseLevel(fields[1], number) && ParseLevel(fields[2], number) &&
           fields[3].size() <= WhereKeptChars;
  };
  return schema;
}

std::optional<ItemLevels> LevelsIn(const SideTable& table, std::string_view logName) {
  const std::optional<std::vector<std::string>> fields = table.find(logName);
  if (!fields) return std::nullopt;
  ItemLevels levels;
  // The result is not needed for a row read under LevelsSchema, whose numbers have passed this
  // same test.
  ParseLevel((*fields)[1], levels.minimum);
  ParseLevel((*fields)[2], levels.orderUpTo);
  levels.whereKept = (*fields)[3];
  return levels;
}

std::optional<LevelsByLogName> ReadAllLevels(bool reportProblems) {
  std::optional<SideTable> table;
  {
    // Held for the reading alone; the reports and the map are made from the table in memory.
    const SharedLock lock;
    if (!lock) return std::nullopt;
    table = ReadSideTable(LevelsFilePath(), LevelsSchema());
  }
  if (!table) return std::nullopt;
  if (reportProblems) table->reportProblems();
  LevelsByLogName all;
  // keys() lists only indexed rows, so LevelsIn finds each of them and its result can be
  // dereferenced.
  for (const std::string& key : table->keys()) all.emplace(key, *LevelsIn(*table, key));
  return all;
}

bool StoreLevelsLocked(std::string_view logName, const ItemLevels& levels) {
  std::optional<SideTable> table = ReadSideTable(LevelsFilePath(), LevelsSchema());
  if (!table) return false;
  if (levels.empty()) {
    if (!table->erase(logName)) return true;  // nothing to drop: the file stays as it is
  } else if (levels.whereKept.size() > WhereKeptChars ||
             !table->set(RowOf(std::string(logName), LevelText(levels.minimum),
                               LevelText(levels.orderUpTo), levels.whereKept))) {
    // set does not apply the schema's own test, which is why the length is checked above: a longer
    // text would be written and then be unreadable at the next read.
    reporter().error("Could not write " + MessagePath(table->path()) +
                     ": a value does not fit the file");
    return false;
  }
  return WriteSideTable(*table);
}

}  // namespace qb
