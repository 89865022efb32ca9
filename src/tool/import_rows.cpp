/*
 * Checks the rows of an import CSV and turns each into an item or a refusal with its row number.
 * The first call of next reads the header, which fixes the column positions that later rows are
 * read by; a bad header ends the reading, while a bad row does not. ReadImportRows runs the same
 * reader over a text in memory.
 */
#include "tool/import_rows.h"

#include <cstdint>
#include <optional>

#include "stock/item_input.h"
#include "tool/csv.h"
#include "tool/csv_fields.h"

namespace qb {

bool ImportRowReader::header(ImportRefusal& refusal) {
  CsvRecord record;
  if (!rows_.header(record, "the columns description and quantity", refusal)) return false;
  // Filled in the order of the names passed: at[0] is description, at[4] where_kept, and a column
  // that the header lacks is left empty.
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
  // Compared only when both are given; equal values pass. A minimum of 10 with an order up to of 5
  // is refused.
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
    // Set before the header is read, so it is read once even when it is refused.
    started_ = true;
    if (!header(refusal)) return Row::Stop;
  }
  CsvRecord record;
  switch (rows_.next(record, "more items than the register can take", refusal)) {
    case CsvRows::Next::Row:
      break;
    case CsvRows::Next::End:
      return Row::End;
    case CsvRows::Next::Stop:
      return Row::Stop;
  }
  // Cleared for each row, as the caller may have moved the last item out, and levels must not
  // carry over.
  item = {};
  item.row = rows_.row();
  const std::vector<std::string>& fields = record.fields;
  std::string reason;
  // This check comes before any field is looked up, since the positions come from the header and
  // are not checked against this row.
  if (rows_.sameFields(fields, reason)) {
    const std::optional<std::string> d =
        Cp437Field(fields[descriptionAt_], "the description", DescriptionChars, reason);
    // The checks stop at the first that fails, so the refusal carries that one reason.
    if (d && QuantityField(fields[quantityAt_], "the quantity", item.quantity, reason) &&
        levels(fields, item.levels, reason)) {
      item.description = *d;
      return Row::Item;
    }
  }
  refusal = {rows_.row(), reason};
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
  // Refused rows do not end the loop, so one pass gathers them all; only Stop and End return.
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
