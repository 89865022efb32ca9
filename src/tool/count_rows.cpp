/*
 * Turns the rows of a CSV file into checked quantities, each tied to one item of the register. A
 * reader first finds the header's columns, then makes of each record either a row or a refusal.
 * The accepted rows are then matched by log name or description with an index of the register's
 * items, which gives them their item number. Both stages add to the same list of refusals, so one
 * pass names the faults of many rows, and the list is sorted by row at the end. The index has to
 * be filled before the matching, as an item it lacks is refused as unknown.
 */
#include "tool/count_rows.h"

#include <algorithm>
#include <optional>

#include "codepage/cp437.h"
#include "stock/item_input.h"
#include "stock/log_name.h"
#include "tool/csv.h"
#include "tool/csv_fields.h"

namespace qb {

namespace {

// A log name as a row may give it: eight characters 0-9/A-Z, with or without ".LOG", in either
// case; upper case with ".LOG", or nothing when it is not one.
std::optional<std::string> RowLogName(std::string_view text) {
  // Upper-casing comes before the suffix test, so "ab12cd34" and "ab12cd34.log" both become
  // "AB12CD34.LOG".
  std::string name;
  for (const char c : text) name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (!name.ends_with(".LOG")) name += ".LOG";
  if (!IsLogName(name)) return std::nullopt;
  return name;
}

// A description as a message shows it: in quotes, UTF-8.
std::string Quoted(std::string_view cp437) {
  std::string shown = "\"";
  codepage::appendCp437AsUtf8(shown, cp437);
  return shown + "\"";
}

}  // namespace

bool CountRowReader::header(ImportRefusal& refusal) {
  CsvRecord record;
  if (!rows_.header(record,
                    "the columns log_name or description, " + quantityColumn_ + " and remark",
                    refusal))
    return false;
  // FindColumns answers in the order of the names asked for: 0 is log_name, 1 description, 2 the
  // quantity and 3 remark. One left empty is a column the header lacks; only the quantity and one
  // of the first two are required.
  std::vector<std::optional<std::size_t>> at;
  std::string reason;
  if (!FindColumns(record.fields, {"log_name", "description", quantityColumn_, "remark"}, at,
                   reason)) {
    refusal = {1, reason};
    return false;
  }
  if (!at[0] && !at[1]) {
    refusal = {1, "the header row has neither a log_name nor a description column"};
    return false;
  }
  if (!at[2]) {
    std::vector<std::optional<std::size_t>> quantity;
    // An export's quantity is what the register holds, not what was counted: a file that has
    // only that would count every item at its book quantity.
    const bool exported = quantityColumn_ != "quantity" &&
                          FindColumns(record.fields, {"quantity"}, quantity, reason) && quantity[0];
    refusal = {1,
               "the header row has no " + quantityColumn_ + " column" +
                   (exported ? " (its quantity column is the quantity on hand, not a count)" : "")};
    return false;
  }
  logNameAt_ = at[0];
  descriptionAt_ = at[1];
  quantityAt_ = *at[2];
  remarkAt_ = at[3];
  return true;
}

// Stops at the first fault, so `reason` tells of one fault a row, and `row` may then be partly
// filled.
bool CountRowReader::fields(const std::vector<std::string>& fields, CountRow& row,
                            std::string& reason) const {
  // This has to come first: the header's positions index `fields` below with no bounds check of
  // their own.
  if (!rows_.sameFields(fields, reason)) return false;
  // Stands in for a column the header lacks, so that a missing column and an empty field are
  // treated alike below.
  const std::string none;
  const std::string& logName = logNameAt_ ? fields[*logNameAt_] : none;
  const std::string& description = descriptionAt_ ? fields[*descriptionAt_] : none;
  if (logName.empty() && description.empty()) {
    reason = "it names no item (neither a log name nor a description)";
    return false;
  }
  if (!logName.empty()) {
    const std::optional<std::string> name = RowLogName(logName);
    if (!name) {
      reason = "the log name \"" + logName + "\" is not eight characters 0-9 and A-Z";
      return false;
    }
    row.logName = *name;
  }
  if (!description.empty()) {
    const std::optional<std::string> d =
        Cp437Field(description, "the description", DescriptionChars, reason);
    if (!d) return false;
    row.description = *d;
  }
  const std::string what =
      quantityColumn_ == "counted" ? "the counted quantity" : "the " + quantityColumn_;
  if (!QuantityField(fields[quantityAt_], what, row.quantity, reason)) return false;
  if (remarkAt_) {
    const std::optional<std::string> remark =
        Cp437Field(fields[*remarkAt_], "the remark", RowRemarkChars, reason);
    if (!remark) return false;
    row.remark = *remark;
  }
  return true;
}

CountRowReader::Row CountRowReader::next(CountRow& row, ImportRefusal& refusal) {
  // The header is read on the first call, as the column positions it sets are needed by each row
  // after it.
  if (!started_) {
    started_ = true;
    if (!header(refusal)) return Row::Stop;
  }
  CsvRecord record;
  switch (rows_.next(record, "more than the register has items", refusal)) {
    case CsvRows::Next::Row:
      break;
    case CsvRows::Next::End:
      return Row::End;
    case CsvRows::Next::Stop:
      return Row::Stop;
  }
  // The caller passes the same row each time; without this reset, a field left empty here would
  // keep the value of an earlier row.
  row = {};
  row.row = rows_.row();
  std::string reason;
  if (fields(record.fields, row, reason)) return Row::Item;
  refusal = {rows_.row(), reason};
  return Row::Refused;
}

// `n` must not be 0, which byLogName returns for a name it does not find. Items may share a
// description, so each description gathers a list of numbers.
void ItemsByName::add(std::uint16_t n, std::string_view logName, std::string_view description) {
  logNames_.emplace(std::string(logName), n);
  descriptions_[std::string(description)].push_back(n);
  items_.emplace(n, Names{std::string(logName), std::string(description)});
}

std::uint16_t ItemsByName::byLogName(std::string_view logName) const {
  const auto at = logNames_.find(std::string(logName));
  return at == logNames_.end() ? 0 : at->second;
}

const std::vector<std::uint16_t>& ItemsByName::byDescription(std::string_view description) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<std::uint16_t> none;
  const auto at = descriptions_.find(std::string(description));
  return at == descriptions_.end() ? none : at->second;
}

const ItemsByName::Names& ItemsByName::of(std::uint16_t n) const {
  static const Names none;
  const auto at = items_.find(n);
  return at == items_.end() ? none : at->second;
}

const std::string& ItemsByName::logName(std::uint16_t n) const {
  return of(n).logName;
}

const std::string& ItemsByName::description(std::uint16_t n) const {
  return of(n).description;
}

// Leaves in `rows` only those matched, in their file order, and adds a refusal for each of the
// others.
void MatchCountRows(std::vector<CountRow>& rows, const ItemsByName& items,
                    std::vector<ImportRefusal>& refusals) {
  std::unordered_map<std::uint16_t, std::size_t> named;  // item -> the row that named it first
  std::vector<CountRow> matched;
  matched.reserve(rows.size());
  for (CountRow& row : rows) {
    auto refuse = [&](std::string reason) { refusals.push_back({row.row, std::move(reason)}); };
    std::uint16_t n = 0;
    // The log name decides when it is given; a description beside it only has to agree.
    if (!row.logName.empty()) {
      n = items.byLogName(row.logName);
      if (n == 0) {
        refuse("no item has the log name " + row.logName);
        continue;
      }
      if (!row.description.empty() && items.description(n) != row.description) {
        refuse("the log name " + row.logName + " is the item " + Quoted(items.description(n)) +
               ", not " + Quoted(row.description));
        continue;
      }
    } else {
      const std::vector<std::uint16_t>& described = items.byDescription(row.description);
      if (described.empty()) {
        refuse("no item is described as " + Quoted(row.description));
        continue;
      }
      if (described.size() > 1) {
        refuse(std::to_string(described.size()) + " items are described as " +
               Quoted(row.description) + " (numbers " + std::to_string(described[0]) + " and " +
               std::to_string(described[1]) + (described.size() > 2 ? ", ..." : "") +
               "): name it by its log name");
        continue;
      }
      n = described.front();
    }
    // Keyed by item number, so a repeat is caught however it is named: if row 5 gives the log name
    // and row 9 the description of one item, row 9 is refused and points to row 5.
    if (const auto [first, added] = named.emplace(n, row.row); !added) {
      refuse("the item " + Quoted(items.description(n)) + " is named in row " +
             std::to_string(first->second) + " already");
      continue;
    }
    row.number = n;
    // Fills in whichever name the row left out; the booking later finds the item by its log name.
    row.logName = items.logName(n);
    row.description = items.description(n);
    matched.push_back(std::move(row));
  }
  rows = std::move(matched);
}

// A refused row does not end the reading, while a stop does. `afterRow` also runs after the last
// step, whether that was the end or a stop.
void ReadCountRows(CsvStream& csv, std::string_view quantityColumn, std::vector<CountRow>& rows,
                   std::vector<ImportRefusal>& refusals, std::optional<ImportRefusal>& stop,
                   const std::function<void()>& afterRow) {
  CountRowReader reader(csv, quantityColumn);
  CountRow row;
  ImportRefusal refusal;
  for (bool more = true; more;) {
    switch (reader.next(row, refusal)) {
      case CountRowReader::Row::Item:
        rows.push_back(std::move(row));
        break;
      case CountRowReader::Row::Refused:
        refusals.push_back(std::move(refusal));
        break;
      case CountRowReader::Row::Stop:
        stop = std::move(refusal);
        more = false;
        break;
      case CountRowReader::Row::End:
        more = false;
        break;
    }
    if (afterRow) afterRow();
  }
}

void CheckCountRows(std::string_view text, std::string_view quantityColumn,
                    const ItemsByName& items, std::vector<CountRow>& rows,
                    std::vector<ImportRefusal>& refusals) {
  rows.clear();
  refusals.clear();
  CsvStream csv(text);
  std::optional<ImportRefusal> stop;
  ReadCountRows(csv, quantityColumn, rows, refusals, stop);
  // Runs even after a stop, so the rows read before it are matched too. `rows` may therefore hold
  // matches while `refusals` is not empty.
  MatchCountRows(rows, items, refusals);
  SortRefusals(refusals, std::move(stop));
}

void SortRefusals(std::vector<ImportRefusal>& refusals, std::optional<ImportRefusal> stop) {
  // Matching appends its refusals behind those of the reading: 3, 8, 5 becomes 3, 5, 8. The stop
  // is added after the sort, so it stays last whatever its row number.
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const ImportRefusal& a, const ImportRefusal& b) { return a.row < b.row; });
  if (stop) refusals.push_back(std::move(*stop));
}

}  // namespace qb
