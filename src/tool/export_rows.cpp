#include "tool/export_rows.h"

#include "tool/csv.h"
#include "tool/text_output.h"

namespace qb {

namespace {

std::string Utf8(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(out, cp437);
  return out;
}

void AppendUtf8Field(std::string& out, std::string_view cp437) {
  // Most texts need neither conversion nor quotes: they go straight in.
  bool plain = true;
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b >= 127 || c == ',' || c == '"') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out += cp437;
    return;
  }
  AppendCsvField(out, Utf8(cp437));
}

void AppendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  out.append(digits, static_cast<std::size_t>(n));
}

nlohmann::ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

nlohmann::ordered_json NumberOrNull(const std::optional<std::int16_t>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string IsoDate(std::string_view date) {
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return "";
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (date[i] < '0' || date[i] > '9') return "";
  const int day = (date[0] - '0') * 10 + (date[1] - '0');
  const int month = (date[3] - '0') * 10 + (date[4] - '0');
  if (day < 1 || day > 31 || month < 1 || month > 12) return "";
  std::string iso;
  iso.reserve(10);
  iso.append(date.substr(6, 4))
      .append("-")
      .append(date.substr(3, 2))
      .append("-")
      .append(date.substr(0, 2));
  return iso;
}

void AppendItemCsv(std::string& out, std::uint64_t n, const StockRecord& r) {
  AppendNumber(out, static_cast<std::int64_t>(n));
  out += ',';
  AppendUtf8Field(out, r.Description.view());
  out += ',';
  AppendNumber(out, r.Quantity);
  out += ',';
  AppendUtf8Field(out, r.DateAdded.view());
  out += ',';
  out += IsoDate(r.DateAdded.view());
  out += ',';
  AppendUtf8Field(out, r.LogName.view());
  out += CsvLineEnd;
}

std::string DescriptionCsvField(const StockRecord& r) {
  std::string field;
  AppendUtf8Field(field, r.Description.view());
  return field;
}

void AppendMovementCsv(std::string& out, std::uint64_t n, std::string_view descriptionCsv,
                       const MovementLine& m) {
  AppendNumber(out, static_cast<std::int64_t>(n));
  out += ',';
  out += descriptionCsv;
  out += ',';
  AppendUtf8Field(out, m.date);
  out += ',';
  out += IsoDate(m.date);
  out += ',';
  AppendUtf8Field(out, m.remark);
  out += ',';
  if (m.in) AppendNumber(out, *m.in);
  out += ',';
  if (m.out) AppendNumber(out, *m.out);
  out += ',';
  AppendNumber(out, m.balance);
  out += CsvLineEnd;
}

nlohmann::ordered_json ItemJson(std::uint64_t n, const StockRecord& r) {
  nlohmann::ordered_json item;
  item["item"] = n;
  item["description"] = Utf8(r.Description.view());
  item["quantity"] = static_cast<std::int16_t>(r.Quantity);
  item["date_added"] = Utf8(r.DateAdded.view());
  item["date_added_iso"] = TextOrNull(IsoDate(r.DateAdded.view()));
  item["log_name"] = Utf8(r.LogName.view());
  return item;
}

nlohmann::ordered_json MovementJson(std::uint64_t n, const std::string& descriptionUtf8,
                                    const MovementLine& m) {
  nlohmann::ordered_json movement;
  movement["item"] = n;
  movement["description"] = descriptionUtf8;
  movement["date"] = Utf8(m.date);
  movement["date_iso"] = TextOrNull(IsoDate(m.date));
  movement["remark"] = Utf8(m.remark);
  movement["in"] = NumberOrNull(m.in);
  movement["out"] = NumberOrNull(m.out);
  movement["balance"] = m.balance;
  return movement;
}

}  // namespace qb
