#include "tool/import_rows.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "booking/booking_service.h"
#include "codepage/cp437.h"
#include "stock/item_input.h"
#include "stock/parse_number.h"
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

// The quantity of a row; false with `reason` set when it cannot be taken.
bool Quantity(const std::string& text, std::int16_t& quantity, std::string& reason) {
  std::int32_t value = 0;
  if (!ParseNumber(text, value)) {
    reason = "the quantity \"" + text + "\" is not a number";
    return false;
  }
  if (value < INT16_MIN || value > INT16_MAX) {
    reason = "the quantity " + std::to_string(value) + " lies outside -32768 to 32767";
    return false;
  }
  quantity = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

bool ImportRowReader::header(ImportRefusal& refusal) {
  CsvRecord record;
  CsvError error;
  if (!csv_.next(record, error)) {
    refusal = {0, error.reason.empty()
                      ? "no header row (the columns description and quantity)"
                      : "line " + std::to_string(error.line) + ": " + error.reason};
    return false;
  }
  std::optional<std::size_t> descriptionAt;
  std::optional<std::size_t> quantityAt;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string name = Folded(record.fields[i]);
    std::optional<std::size_t>* const at = name == "description" ? &descriptionAt
                                           : name == "quantity"  ? &quantityAt
                                                                 : nullptr;
    if (!at) continue;
    if (*at) {
      refusal = {1, "the header row names the column " + name + " twice"};
      return false;
    }
    *at = i;
  }
  if (!descriptionAt || !quantityAt) {
    refusal = {1, std::string("the header row has no ") +
                      (!descriptionAt ? "description" : "quantity") + " column"};
    return false;
  }
  headerFields_ = record.fields.size();
  descriptionAt_ = *descriptionAt;
  quantityAt_ = *quantityAt;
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
  } else if (const std::optional<std::string> d = Description(fields[descriptionAt_], reason);
             d && Quantity(fields[quantityAt_], item.quantity, reason)) {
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
