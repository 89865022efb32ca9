// Logs made of movement lines (with any dates, also days that are none, going backwards),
// lines written by hand, bare line feeds, lone carriage returns and Ctrl+Z, all chosen by the
// input, read by the report engine in blocks of any size: the movements report over any period
// and the consumption by month agree with a plain reference over the lines as the line reader
// gives them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "logs/log_writer.h"
#include "logs/movement_line.h"
#include "logs/text_line_reader.h"
#include "stock_reports/consumption_report.h"
#include "stock_reports/log_scan.h"
#include "stock_reports/movements_report.h"

namespace {

// Takes the input a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  unsigned next() { return at_ < size_ ? data_[at_++] : 0U; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string Two(unsigned n) {
  return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10);
}

// A date text from the input: mostly days of 2025 and 2026, sometimes no day at all.
std::string DateOf(Bytes& in) {
  const unsigned day = in.next() % 32;    // 0 and some 29..31 are no days
  const unsigned month = in.next() % 13;  // 0 is none
  const unsigned year = 2025 + in.next() % 2;
  return Two(day) + "/" + Two(month) + "/" + std::to_string(year);
}

qb::ReportDate PeriodEnd(Bytes& in) {
  return {2025 + static_cast<int>(in.next() % 2), 1 + static_cast<int>(in.next() % 12),
          1 + static_cast<int>(in.next() % 28)};
}

// Counts the lines as the reference sees them.
struct Reference : qb::MovementSink {
  explicit Reference(const qb::ReportPeriod& p) : period(p) {}
  void movement(const qb::ReportDate& date, const qb::MovementLine& line) override {
    if (period.holds(date)) {
      ++inPeriod;
      in += line.in.value_or(0);
      out += line.out.value_or(0);
      closing = line.balance;
    }
  }
  qb::ReportPeriod period;
  std::uint64_t inPeriod = 0;
  std::int64_t in = 0, out = 0, closing = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const qb::ReportPeriod period{PeriodEnd(in), PeriodEnd(in)};
  const std::size_t block = 1 + in.next() % 97;
  std::string log = in.next() % 2 ? qb::LogHeader("Item") : std::string();
  std::int16_t balance = 0;
  while (in.more() && log.size() < 20000) {
    const unsigned op = in.next() % 8;
    if (op <= 3) {
      const auto quantity = static_cast<std::int16_t>(in.next() * 7 - 500);
      const bool goodsIn = op % 2 == 0;
      balance = static_cast<std::int16_t>(goodsIn ? balance + quantity : balance - quantity);
      log += qb::FormatLogLine({quantity, std::string(in.next() % 40, 'r'), DateOf(in), balance},
                               goodsIn ? qb::Direction::In : qb::Direction::Out);
      log += "\r\n";
    } else if (op == 4) {
      log += "written by hand " + std::to_string(in.next()) + "\r\n";
    } else if (op == 5) {
      log += in.next() % 2 ? "\n" : "\r";
    } else if (op == 6) {
      log += '\x1A';
    } else {
      log += static_cast<char>(in.next());
    }
  }

  // The reference: the reader's lines, whole, each parsed as the engine parses it.
  const std::vector<std::string> lines = qb::SplitTextLines(log);
  Reference reference(period);
  std::uint64_t skipped = 0;
  std::uint64_t movements = 0;
  std::int64_t outInPeriod = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto m = qb::ParseMovementLine(lines[i]);
    const auto date = m ? qb::ParseReportDate(m->date) : std::nullopt;
    if (!date) {
      if (i >= qb::LogHeaderLines || m) ++skipped;
      continue;
    }
    ++movements;
    reference.movement(*date, *m);
    if (m->out && period.holds(*date)) outInPeriod += *m->out;
  }

  bool stopped = false;
  qb::TextLineReader reader(log, block);
  qb::MovementTally tally(period);
  FUZZ_CHECK(qb::ScanMovements(reader, tally, {}, stopped) == skipped);
  FUZZ_CHECK(!stopped);
  const qb::MovementFigures f = tally.figures();
  FUZZ_CHECK(f.movements == reference.inPeriod);
  FUZZ_CHECK(f.in == reference.in);
  FUZZ_CHECK(f.out == reference.out);
  if (reference.inPeriod > 0) FUZZ_CHECK(f.closing == reference.closing);
  if (reference.inPeriod > 0) FUZZ_CHECK(tally.listed());
  (void)movements;

  const std::vector<qb::ReportMonth> months = qb::MonthsOf(period);
  qb::TextLineReader again(log, block);
  qb::ConsumptionTally consumption(period, months);
  FUZZ_CHECK(qb::ScanMovements(again, consumption, {}, stopped) == skipped);
  std::int64_t sum = 0;
  for (const std::int64_t value : consumption.byMonth()) sum += value;
  FUZZ_CHECK(sum == outInPeriod);
  return 0;
}
