#include "tool/import_rows.h"

#include <cstdio>
#include <optional>

#include "codepage/cp437.h"
#include "stock/item_input.h"
#include "tool/csv.h"

namespace qb {

namespace {

std::string Folded(std::string_view name) {
  const std::size_t begin = name.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  name = name.substr(begin, name.find_last_not_of(' ') - begin + 1);
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The description in code page 437, or nothing with `reason` set.
std::optional<std::string> Description(std::string_view utf8, std::string& reason) {
  const std::optional<std::u32string> points = codepage::decodeUtf8(utf8);
  if (!points) {
    reason = "the description is not UTF-8 text";
    return std::nullopt;
  }
  std::string bytes;
  for (char32_t c : *points) {
    const std::optional<std::uint8_t> b = codepage::unicodeToCp437(c);
    if (!b) {
      if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) {
        reason = "the description holds the control character " + CodePoint(c);
      } else {
        std::string shown;
        codepage::appendUtf8(shown, c);
        reason = "the description holds \"" + shown + "\" (" + CodePoint(c) +
                 "), which code page 437 cannot store";
      }
      return std::nullopt;
    }
    bytes += static_cast<char>(*b);
  }
  if (bytes.size() > static_cast<std::size_t>(DescriptionChars)) {
    reason = "the description has " + std::to_string(bytes.size()) + " characters, more than " +
             std::to_string(DescriptionChars);
    return std::nullopt;
  }
  return bytes;
}

// Where the header row puts the two columns; false with the refusal when it does not name both
// exactly once.
struct Columns {
  std::size_t description = 0;
  std::size_t quantity = 0;
};

bool FindColumns(const std::vector<std::string>& header, Columns& columns,
                 std::vector<ImportRefusal>& refusals) {
  std::optional<std::size_t> descriptionAt;
  std::optional<std::size_t> quantityAt;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = Folded(header[i]);
    std::optional<std::size_t>* const at = name == "description" ? &descriptionAt
                                           : name == "quantity"  ? &quantityAt
                                                                 : nullptr;
    if (!at) continue;
    if (*at) {
      refusals.push_back({1, "the header row names the column " + name + " twice"});
      return false;
    }
    *at = i;
  }
  if (!descriptionAt || !quantityAt) {
    refusals.push_back({1, std::string("the header row has no ") +
                               (!descriptionAt ? "description" : "quantity") + " column"});
    return false;
  }
  columns = {*descriptionAt, *quantityAt};
  return true;
}

// The item of one data row; false with `reason` set when the row cannot be taken.
bool ReadRow(const std::vector<std::string>& fields, std::size_t headerFields,
             const Columns& columns, ImportItem& item, std::string& reason) {
  if (fields.size() != headerFields) {
    reason = "it has " + std::to_string(fields.size()) + " fields, the header " +
             std::to_string(headerFields);
    return false;
  }
  const std::optional<std::string> description = Description(fields[columns.description], reason);
  if (!description) return false;
  const std::string& quantityText = fields[columns.quantity];
  if (quantityText.size() > static_cast<std::size_t>(QuantityChars)) {
    reason = "the quantity is longer than " + std::to_string(QuantityChars) + " characters";
    return false;
  }
  if (!ParseQuantity(quantityText, item.quantity)) {
    reason = "the quantity \"" + quantityText + "\" is not a number";
    return false;
  }
  item.description = *description;
  return true;
}

}  // namespace

void ReadImportRows(std::string_view text, std::vector<ImportItem>& items,
                    std::vector<ImportRefusal>& refusals) {
  items.clear();
  refusals.clear();
  std::vector<CsvRecord> records;
  CsvError error;
  if (!ParseCsv(text, records, error)) {
    refusals.push_back({0, "line " + std::to_string(error.line) + ": " + error.reason});
    return;
  }
  if (records.empty()) {
    refusals.push_back({0, "no header row (the columns description and quantity)"});
    return;
  }
  Columns columns;
  if (!FindColumns(records.front().fields, columns, refusals)) return;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& fields = records[r].fields;
    if (fields.size() == 1 && fields.front().empty()) continue;  // an empty line
    ImportItem item;
    item.row = r + 1;
    std::string reason;
    if (ReadRow(fields, records.front().fields.size(), columns, item, reason))
      items.push_back(std::move(item));
    else
      refusals.push_back({item.row, reason});
  }
}

}  // namespace qb
