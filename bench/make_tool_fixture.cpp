// Writes a register of N items with a log of L movement lines each into a folder, as the program
// writes them, for timing the companion command beside cat (bench/tool_vs_cat.sh).
//   make_tool_fixture DIR ITEMS LINES

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "stock/stock_record.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"

namespace {

// A log name of eight characters from the item number: its digits in base 36.
std::string LogNameOf(unsigned n) {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name(8, '0');
  for (int i = 7; i >= 0 && n > 0; --i, n /= 36) name[static_cast<std::size_t>(i)] = digits[n % 36];
  return name + ".LOG";
}

void WriteFixture(const std::string& dir, unsigned items, unsigned lines) {
  std::vector<qb::StockRecord> records;
  records.reserve(items);
  for (unsigned n = 1; n <= items; ++n) {
    // Descriptions of the usual length, some with a comma, a quote or a character beyond ASCII,
    // so that the export quotes and converts as it would for a real register.
    std::string description = "Item " + std::to_string(n) + " of the stationery cupboard";
    if (n % 7 == 0) description += ", boxed";
    if (n % 11 == 0) description += " \"special\"";
    if (n % 13 == 0) description += " caf\x82";
    std::int16_t balance = 0;
    std::string log = qb::LogHeader(description);
    for (unsigned l = 0; l < lines; ++l) {
      const bool in = l == 0 || l % 3 != 0;
      const std::int16_t quantity = static_cast<std::int16_t>(1 + (n + l) % 20);
      balance = static_cast<std::int16_t>(in ? balance + quantity : balance - quantity);
      qb::MovementEntry = {quantity, l == 0 ? description : "Movement " + std::to_string(l),
                           "05/03/2024", balance};
      log += qb::FormatLogLine(qb::MovementEntry, in ? qb::Direction::In : qb::Direction::Out) +
             "\r\n";
    }
    const std::string name = LogNameOf(n);
    qb::test::WriteBytes(dir + name, log);
    records.push_back(qb::test::MakeRecord(name, description, balance, "05/03/2024"));
  }
  qb::test::WriteBytes(dir + "QUELBX.DAT", qb::test::RegisterBytes(records));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_tool_fixture DIR ITEMS LINES\n");
    return 2;
  }
  try {
    WriteFixture(std::string(argv[1]) + "/",
                 static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)),
                 static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_tool_fixture: %s\n", e.what());
    return 1;
  }
  return 0;
}
