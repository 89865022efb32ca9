// What a log tells for correcting its movements: the movement lines with the first and the
// corrected ones marked, the correction's remark read back, and the rows that list them.

#include "logs/log_corrections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/log_writer.h"
#include "logs/text_line_reader.h"

namespace qb {
namespace {

// Builds one movement line as it stands in a log, CR LF included. The balance is passed in and not
// worked out, so a case must give figures that follow on from the line before.
std::string Line(const char* date, const std::string& remark, Direction d, std::int16_t q,
                 std::int16_t balance) {
  // The entry's fields go in the order quantity, remark, date, balance, which differs from this
  // helper's parameters.
  return FormatLogLine({q, remark, date, balance}, d) + "\r\n";
}

// What the flags of each movement line come to: F first, C corrected, . neither.
std::string Marks(const std::string& log) {
  TextLineReader reader(log);
  std::string marks;
  // A line that is no movement adds no mark, so the length of the result also tells how many
  // movements were read.
  for (const LoggedMovement& m : ReadLoggedMovements(reader))
    marks += m.corrected ? 'C' : (m.first ? 'F' : '.');
  return marks;
}

// The quantities form one story: 10 in gives 10, 50 out by mistake gives -40, and the correction
// puts 50 back in for 10 again.
TEST(LogCorrectionsTest, MarksTheFirstLineAndTheLinesThatACorrectionNames) {
  const std::string header = LogHeader("Pen");
  const std::string created = Line("01/12/2026", "", Direction::In, 10, 10);
  const std::string out50 = Line("25/12/2026", "", Direction::Out, 50, -40);
  const std::string fix50 =
      Line("25/12/2026", "Correction of 25/12/2026 Out 50", Direction::In, 50, 10);
  struct Case {
    const char* name;
    std::string log, marks;
  };
  // A correction takes the nearest earlier match that is not yet corrected. With two alike lines,
  // the first correction marks the later one (F.C..), and a second one passes over it to the
  // earlier (FCC..). The last case gives C alone because Marks asks for corrected before first.
  const Case cases[] = {
      {"header and hand-written lines skipped", header + "counted by hand\r\n" + created, "F"},
      {"nothing corrected", header + created + out50, "F."},
      {"a correction names its line", header + created + out50 + fix50, "FC."},
      {"two alike, one corrected: the later is", header + created + out50 + out50 + fix50, "F.C."},
      {"two alike, both corrected", header + created + out50 + out50 + fix50 + fix50, "FCC.."},
      {"a correction naming no earlier line marks nothing", header + created + fix50 + out50,
       "F.."},
      {"other dates and directions are other lines",
       header + created + out50 +
           Line("25/12/2026", "Correction of 24/12/2026 Out 50", Direction::In, 50, 10) +
           Line("25/12/2026", "Correction of 25/12/2026 In 51", Direction::Out, 50, 10),
       "F..."},
      {"the creation line can be named too",
       header + created +
           Line("02/12/2026", "Correction of 01/12/2026 In 10", Direction::Out, 10, 0),
       "C."},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.log), c.marks) << c.name;
}

// The remark is the link between a correction and its line, so what CorrectionRemark writes must
// be what LineNamedBy reads. The movement's own remark and its balance take no part in it.
TEST(LogCorrectionsTest, TheRemarkNamesTheLineAndReadsBack) {
  const LoggedMovement out{"25/12/2026", "typed 50", Direction::Out, 50, -40};
  EXPECT_EQ(CorrectionRemark(out), "Correction of 25/12/2026 Out 50");
  // The smallest 16-bit quantity: its minus sign and all five digits must survive the way there
  // and back.
  const LoggedMovement in{"01/01/2027", "", Direction::In, -32768, 0};
  EXPECT_EQ(CorrectionRemark(in), "Correction of 01/01/2027 In -32768");
  for (const LoggedMovement& m : {out, in}) {
    const std::string remark = CorrectionRemark(m);
    const auto named = LineNamedBy(remark);
    // Stops here if nothing was read, since the lines below dereference the result.
    ASSERT_TRUE(named) << remark;
    EXPECT_EQ(named->date, m.date);
    EXPECT_EQ(named->direction, m.direction);
    EXPECT_EQ(named->quantity, m.quantity);
  }
  // Near misses: an unknown direction, a missing quantity, text after the number, a number beyond
  // 16 bits and a small first letter. Reading one of these as a correction would mark a line that
  // nobody corrected.
  for (const char* remark : {"", "Correction of", "Correction of 25/12/2026 Up 5",
                             "Correction of 25/12/2026 In", "Correction of 25/12/2026 In 5x",
                             "Correction of 25/12/2026 In 99999", "correction of 25/12/2026 In 5"})
    EXPECT_FALSE(LineNamedBy(remark)) << remark;
}

TEST(LogCorrectionsTest, RowsLineUpUnderTheHeading) {
  EXPECT_EQ(CorrectionHeading(), "Date       Remark                    In    Out Balance");
  LoggedMovement m{"25/12/2026", "A remark longer than twenty-two", Direction::Out, 50, -40};
  // The long remark is cut so that the numbers stay right-aligned under Out and Balance. The row
  // ends in two blanks because this line has no note to show.
  EXPECT_EQ(CorrectionRowText(m), "25/12/2026 A remark longer than             50     -40  ");
  m.corrected = true;
  EXPECT_EQ(CorrectionRowText(m),
            "25/12/2026 A remark longer than             50     -40  corrected");
  // The last value sets the flag for the first line. The empty remark still takes its full width,
  // which keeps 10 under In.
  const LoggedMovement first{"01/12/2026", "", Direction::In, 10, 10, true};
  EXPECT_EQ(CorrectionRowText(first),
            "01/12/2026                           10             10  first line");
}

}  // namespace
}  // namespace qb
