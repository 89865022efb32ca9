#pragma once
// The levels of the items, kept beside the register in QUELBX.ITM (a side table, side_table.h):
// per item, keyed by its log name, the minimum (the reorder point), the quantity to order up to
// and where it is kept. An item without a line has no levels; an empty field is a value not
// given. Reads take the shared register lock; a change is made under the caller's exclusive
// lock (the booking service's).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "side_files/side_table.h"

namespace qb {

inline constexpr std::string_view LevelsFileName = "QUELBX.ITM";
// The longest "where kept" text.
inline constexpr std::size_t WhereKeptChars = 20;

struct ItemLevels {
  std::optional<std::int16_t> minimum;
  std::optional<std::int16_t> orderUpTo;
  std::string whereKept;  // "": not given
  // Nothing given: the item has no line.
  bool empty() const { return !minimum && !orderUpTo && whereKept.empty(); }
  friend bool operator==(const ItemLevels&, const ItemLevels&) = default;
};

// An item is low when it has a minimum and its quantity on hand is at or below it.
inline bool IsLow(const ItemLevels& levels, std::int16_t quantity) {
  return levels.minimum && quantity <= *levels.minimum;
}

// What to order to come up to the order-up-to quantity; nothing when there is none.
std::optional<std::int32_t> QuantityToOrder(const ItemLevels& levels, std::int16_t quantity);

// The levels in words, for a journal's remark: "minimum 3, order up to 12, kept Shelf B", each
// part left out when not given; "no levels" when none is.
std::string DescribeLevels(const ItemLevels& levels);

// ProgramDir + LevelsFileName.
std::string LevelsFilePath();
// The columns of QUELBX.ITM ("log name", "minimum", "order up to", "where kept"), and what makes
// a line readable: a log name (IsLogName), each number empty or a whole number -32768..32767
// in decimal, a where-kept text of at most WhereKeptChars.
SideTableSchema LevelsSchema();

// The levels of an item as its table's row gives them; nothing when it has no row.
std::optional<ItemLevels> LevelsIn(const SideTable& table, std::string_view logName);

using LevelsByLogName = std::unordered_map<std::string, ItemLevels>;
// Every item's levels, read under the shared lock. A damaged line is left out (and reported when
// `reportProblems`); nothing when the file cannot be read (reported).
std::optional<LevelsByLogName> ReadAllLevels(bool reportProblems);

// Under the caller's exclusive lock: makes `levels` the levels of the item `logName` (empty
// levels: drops its line), rewriting QUELBX.ITM whole. False, reported, when the file cannot be
// read or written, or a value cannot be written (a where-kept text with a tab or too long).
bool StoreLevelsLocked(std::string_view logName, const ItemLevels& levels);

}  // namespace qb
