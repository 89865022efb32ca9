/*
 * Prints the reorder list as a JSON array or as CSV, from the same rows in the same order. Both
 * forms work out the quantity to order per row with QuantityToOrder, and differ in how they show a
 * missing value: null in JSON, an empty field in CSV.
 */
#include "tool/reorder_command.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "stock/register_lock.h"
#include "stock/reorder_list.h"
#include "tool/csv.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// The column order must match the order in which the CSV loop below appends its fields.
constexpr std::string_view ReorderCsvHeader =
    "description,log name,on hand,minimum,order up to,to order,where kept\r\n";

std::string NumberText(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

nlohmann::ordered_json NumberJson(const std::optional<std::int32_t>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

int ReorderCommand(bool json, Output& out) {
  const RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
  if (!session) return ExitCannot;
  const std::optional<std::vector<ReorderRow>> rows = BuildReorderList();
  if (!rows) return ExitCannot;
  if (json) {
    // One element a line, as export writes its arrays.
    bool first = true;
    out.write("[");
    for (const ReorderRow& r : *rows) {
      // ordered_json keeps keys in the order they are inserted, so these assignments fix the order
      // in the output.
      nlohmann::ordered_json item;
      item["description"] = codepage::cp437ToUtf8(r.description);
      item["log_name"] = r.logName;
      item["on_hand"] = r.onHand;
      item["minimum"] = NumberJson(r.levels.minimum);
      item["order_up_to"] = NumberJson(r.levels.orderUpTo);
      item["to_order"] = NumberJson(QuantityToOrder(r.levels, r.onHand));
      item["where_kept"] = r.levels.whereKept.empty()
                               ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json(codepage::cp437ToUtf8(r.levels.whereKept));
      // The separator goes before each element, so no comma trails the last one. Two rows give
      // "[", two indented lines with a comma after the first, then "]" on its own line; no rows
      // give "[]".
      out.write(first ? "\n  " : ",\n  ");
      first = false;
      out.write(item.dump());
    }
    out.write(first ? "]\n" : "\n]\n");
    return ExitDone;
  }
  out.write(ReorderCsvHeader);
  for (const ReorderRow& r : *rows) {
    std::string& line = out.buffer();
    AppendCsvField(line, codepage::cp437ToUtf8(r.description));
    line += ',';
    AppendCsvField(line, r.logName);
    line += ',';
    // Numbers skip AppendCsvField: digits and a minus sign never need quoting.
    line += std::to_string(r.onHand);
    line += ',';
    line += NumberText(r.levels.minimum);
    line += ',';
    line += NumberText(r.levels.orderUpTo);
    line += ',';
    line += NumberText(QuantityToOrder(r.levels, r.onHand));
    line += ',';
    AppendCsvField(line, codepage::cp437ToUtf8(r.levels.whereKept));
    line += CsvLineEnd;
    out.wrote();
  }
  return ExitDone;
}

}  // namespace qb
