/*
 * Turns register items and log movements into export rows, either appended to a caller's string as
 * CSV or returned as JSON objects. Both forms convert the texts from code page 437 and derive the
 * ISO date from the stored one; a date without an ISO form, a level not given or a missing last
 * count is blank in CSV and null in JSON. Nothing is kept between calls.
 */
#include "tool/export_rows.h"

#include <charconv>
#include <cstring>

#include "codepage/cp437.h"
#include "tool/csv.h"

namespace qb {

namespace {

// True when `text` holds only printable ASCII other than the comma and the quote: a field that
// goes into the CSV as it is. Looked at eight bytes at a time, with the bit tricks that find a
// byte below, above or equal to a value in a word: byte by byte, this look took a third of
// the time of exporting 65,535 items.
bool IsPlain(std::string_view text) {
  // Ones * n puts n into each of the eight bytes; Highs keeps each byte's top bit, where the tests
  // below leave their answer.
  constexpr std::uint64_t Ones = 0x0101010101010101ULL;
  constexpr std::uint64_t Highs = 0x8080808080808080ULL;
  // The subtraction sets the top bit of a byte below n (31 - 32 gives 0xFF), and ~w drops bytes
  // that had it already, such as 200. A borrow may mark a neighbour too, but it starts only at a
  // byte truly below n, so zero or nonzero is right for the word as a whole.
  auto hasLess = [](std::uint64_t w, std::uint64_t n) { return (w - Ones * n) & ~w & Highs; };
  // With n = 126 this adds 1: 127 becomes 128 and shows its top bit, 126 does not. Bytes from 128
  // up are caught by or-ing in w itself.
  auto hasMore = [](std::uint64_t w, std::uint64_t n) {
    return ((w + Ones * (127 - n)) | w) & Highs;
  };
  // The exclusive or makes a byte equal to c zero, the one value below 1.
  auto hasByte = [&](std::uint64_t w, std::uint64_t c) { return hasLess(w ^ (Ones * c), 1); };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w = 0;
    // Copied because the text may start at any address; byte order does not matter, as every byte
    // gets the same tests.
    std::memcpy(&w, text.data() + i, sizeof w);
    if (hasLess(w, 32) | hasMore(w, 126) | hasByte(w, ',') | hasByte(w, '"')) return false;
  }
  for (; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 32 || b >= 127 || b == ',' || b == '"') return false;
  }
  return true;
}

// Appends code page 437 text as a CSV field of UTF-8.
void AppendUtf8Field(std::string& out, std::string_view cp437) {
  if (IsPlain(cp437)) {
    out += cp437;  // the common case: plain ASCII, as it is
    return;
  }
  AppendCsvField(out, codepage::cp437ToUtf8(cp437));
}

void AppendNumber(std::string& out, std::int64_t value) {
  // Room for the longest value, 20 characters with its sign; to_chars writes no terminating zero,
  // so the end pointer gives the length.
  char digits[24];
  char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Appends the ISO 8601 form of a DD/MM/YYYY date; nothing when it is not such a date.
void AppendIsoDate(std::string& out, std::string_view date) {
  // The length is checked first, so that every index up to 9 below is within the text.
  if (date.size() != 10 || date[2] != '/' || date[5] != '/') return;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (date[i] < '0' || date[i] > '9') return;
  const int day = (date[0] - '0') * 10 + (date[1] - '0');
  const int month = (date[3] - '0') * 10 + (date[4] - '0');
  if (day < 1 || day > 31 || month < 1 || month > 12) return;
  // 05/11/1998 becomes 1998-11-05. The array has no terminating zero, hence the explicit size in
  // the append.
  const char iso[10] = {date[6], date[7], date[8], date[9], '-',
                        date[3], date[4], '-',     date[0], date[1]};
  out.append(iso, sizeof iso);
}

nlohmann::ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

nlohmann::ordered_json NumberOrNull(const std::optional<std::int16_t>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string IsoDate(std::string_view date) {
  std::string iso;
  AppendIsoDate(iso, date);
  return iso;
}

// The fields must stay in the order of ItemCsvHeader, and each comma is written even beside a
// blank field, so that the columns keep their places.
void AppendItemCsv(std::string& out, std::uint64_t n, const StockRecord& r,
                   const ItemBeside& beside) {
  AppendNumber(out, static_cast<std::int64_t>(n));
  out += ',';
  AppendUtf8Field(out, r.Description.view());
  out += ',';
  AppendNumber(out, r.Quantity);
  out += ',';
  AppendUtf8Field(out, r.DateAdded.view());
  out += ',';
  AppendIsoDate(out, r.DateAdded.view());
  out += ',';
  AppendUtf8Field(out, r.LogName.view());
  out += ',';
  // The optional is tested, not its value: a minimum of 0 is written as 0, and only one not given
  // is blank.
  if (beside.levels && beside.levels->minimum) AppendNumber(out, *beside.levels->minimum);
  out += ',';
  if (beside.levels && beside.levels->orderUpTo) AppendNumber(out, *beside.levels->orderUpTo);
  out += ',';
  if (beside.levels) AppendUtf8Field(out, beside.levels->whereKept);
  out += ',';
  AppendUtf8Field(out, beside.lastCounted);
  out += CsvLineEnd;
}

std::string DescriptionCsvField(const StockRecord& r) {
  std::string field;
  AppendUtf8Field(field, r.Description.view());
  return field;
}

// The description goes in unchecked, so it must come from DescriptionCsvField; passed raw, a comma
// in it would shift the columns after it.
void AppendMovementCsv(std::string& out, std::uint64_t n, std::string_view descriptionCsv,
                       const MovementLine& m) {
  AppendNumber(out, static_cast<std::int64_t>(n));
  out += ',';
  out += descriptionCsv;
  out += ',';
  AppendUtf8Field(out, m.date);
  out += ',';
  AppendIsoDate(out, m.date);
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

nlohmann::ordered_json ItemJson(std::uint64_t n, const StockRecord& r, const ItemBeside& beside) {
  nlohmann::ordered_json item;
  item["item"] = n;
  item["description"] = codepage::cp437ToUtf8(r.Description.view());
  item["quantity"] = static_cast<std::int16_t>(r.Quantity);
  item["date_added"] = codepage::cp437ToUtf8(r.DateAdded.view());
  item["date_added_iso"] = TextOrNull(IsoDate(r.DateAdded.view()));
  item["log_name"] = codepage::cp437ToUtf8(r.LogName.view());
  // An item without levels reads from this empty set, so the lines below need no test for a null
  // pointer.
  const ItemLevels none;
  const ItemLevels& levels = beside.levels ? *beside.levels : none;
  item["minimum"] = NumberOrNull(levels.minimum);
  item["order_up_to"] = NumberOrNull(levels.orderUpTo);
  item["where_kept"] = TextOrNull(codepage::cp437ToUtf8(levels.whereKept));
  item["last_counted"] = TextOrNull(codepage::cp437ToUtf8(beside.lastCounted));
  return item;
}

nlohmann::ordered_json MovementJson(std::uint64_t n, const std::string& descriptionUtf8,
                                    const MovementLine& m) {
  nlohmann::ordered_json movement;
  movement["item"] = n;
  movement["description"] = descriptionUtf8;
  movement["date"] = codepage::cp437ToUtf8(m.date);
  movement["date_iso"] = TextOrNull(IsoDate(m.date));
  movement["remark"] = codepage::cp437ToUtf8(m.remark);
  movement["in"] = NumberOrNull(m.in);
  movement["out"] = NumberOrNull(m.out);
  movement["balance"] = m.balance;
  return movement;
}

}  // namespace qb
