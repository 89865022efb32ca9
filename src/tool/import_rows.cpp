#include "tool/import_rows.h"

#include <cstdint>
#include <optional>

#include "booking/booking_service.h"
#include "stock/item_input.h"
#include "tool/csv.h"
#include "tool/csv_fields.h"

namespace qb {

bool ImportRowReader::header(ImportRefusal& refusal) {
  CsvRecord record;
  CsvError error;
  if (!csv_.next(record, error)) {
    refusal = {0, error.reason.empty()
                      ? "no header row (the columns description and quantity)"
                      : "line " + std::to_string(error.line) + ": " + error.reason};
    return false;
  }
  std::vector<std::optional<std::size_t>> at;
  std::string reason;
  if (!FindColumns(record.fields,
                   {"description", "quantity", "minimum", "order_up_to", "where_kept"}, at,
                   reason)) {
    refusal = {1, reason};
    return false;
  }
  if (!at[0] || !at[1]) {
    refusal = {1, std::string("the header row has no ") + (!at[0] ? "description" : "quantity") +
                      " column"};
    return false;
  }
  headerFields_ = record.fields.size();
  descriptionAt_ = *at[0];
  quantityAt_ = *at[1];
  minimumAt_ = at[2];
  orderUpToAt_ = at[3];
  whereKeptAt_ = at[4];
  return true;
}

bool ImportRowReader::levels(const std::vector<std::string>& fields, ItemLevels& levels,
                             std::string& reason) const {
  levels = {};
  if (minimumAt_ && !LevelField(fields[*minimumAt_], "the minimum", levels.minimum, reason))
    return false;
  if (orderUpToAt_ &&
      !LevelField(fields[*orderUpToAt_], "the order up to", levels.orderUpTo, reason))
    return false;
  if (levels.minimum && levels.orderUpTo && *levels.orderUpTo < *levels.minimum) {
    reason = "the order up to " + std::to_string(*levels.orderUpTo) + " is below the minimum " +
             std::to_string(*levels.minimum);
    return false;
  }
  if (whereKeptAt_) {
    const std::optional<std::string> kept =
        Cp437Field(fields[*whereKeptAt_], "where kept", WhereKeptChars, reason);
    if (!kept) return false;
    levels.whereKept = *kept;
  }
  return true;
}

ImportRowReader::Row ImportRowReader::next(ImportItem& item, ImportRefusal& refusal) {
  if (!started_) {
    started_ = true;
    if (!header(refusal)) return Row::Stop;
  }
  CsvRecord record;
  CsvError error;
  for (;;) {
    if (!csv_.next(record, error)) {
      if (error.reason.empty()) return Row::End;
      refusal = {0, "line " + std::to_string(error.line) + ": " + error.reason};
      return Row::Stop;
    }
    ++row_;
    if (record.fields.size() != 1 || !record.fields.front().empty()) break;  // not an empty line
  }
  if (++rows_ > MaxItems) {
    refusal = {row_, "more than " + std::to_string(MaxItems) +
                         " rows, more items than the register can take"};
    return Row::Stop;
  }
  item = {};
  item.row = row_;
  const std::vector<std::string>& fields = record.fields;
  std::string reason;
  if (fields.size() != headerFields_) {
    reason = "it has " + std::to_string(fields.size()) + " fields, the header " +
             std::to_string(headerFields_);
  } else if (const std::optional<std::string> d =
                 Cp437Field(fields[descriptionAt_], "the description", DescriptionChars, reason);
             d && QuantityField(fields[quantityAt_], "the quantity", item.quantity, reason) &&
             levels(fields, item.levels, reason)) {
    item.description = *d;
    return Row::Item;
  }
  refusal = {row_, reason};
  return Row::Refused;
}

void ReadImportRows(std::string_view text, std::vector<ImportItem>& items,
                    std::vector<ImportRefusal>& refusals) {
  items.clear();
  refusals.clear();
  CsvStream csv(text);
  ImportRowReader rows(csv);
  ImportItem item;
  ImportRefusal refusal;
  for (;;) {
    switch (rows.next(item, refusal)) {
      case ImportRowReader::Row::Item:
        items.push_back(std::move(item));
        continue;
      case ImportRowReader::Row::Refused:
        refusals.push_back(std::move(refusal));
        continue;
      case ImportRowReader::Row::Stop:
        refusals.push_back(std::move(refusal));
        return;
      case ImportRowReader::Row::End:
        return;
    }
  }
}

}  // namespace qb
