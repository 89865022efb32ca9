// A movement line read back: every line the log writer makes, and what is not such a line.

#include "logs/movement_line.h"

#include <gtest/gtest.h>

#include <string>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"

namespace qb {
namespace {

TEST(MovementLineTest, ReadsBackEveryLineTheWriterMakes) {
  struct Case {
    std::string remark;
    std::int16_t quantity, balance;
    int direction;
  } cases[] = {
      {"Pencils HB", 10, 10, In},
      {"", 0, 0, In},
      {"Sent to the print room", 3, 7, Out},
      {"Too many out", 12, -5, Out},
      {"Extremes", -32768, 32767, In},
      {"Extremes", 32767, -32768, Out},
      {"A remark of thirty characters.", 4, 14, In},  // shifts the later columns
      {std::string(80, 'x'), 1, 2, Out},
      {"1234567890123456789012345", 5, 5, In},  // exactly 25
  };
  for (const Case& c : cases) {
    MovementEntry = {c.quantity, c.remark, "05/03/2024", c.balance};
    const std::string line = FormatLogLine(c.direction);
    const auto m = ParseMovementLine(line);
    ASSERT_TRUE(m) << line;
    EXPECT_EQ(m->date, "05/03/2024");
    EXPECT_EQ(m->remark, c.remark) << line;
    EXPECT_EQ(m->in, c.direction == In ? std::optional<std::int16_t>(c.quantity) : std::nullopt);
    EXPECT_EQ(m->out, c.direction == In ? std::nullopt : std::optional<std::int16_t>(c.quantity));
    EXPECT_EQ(m->balance, c.balance) << line;
  }
}

TEST(MovementLineTest, TheBlanksThatPadTheRemarkAreNotPartOfIt) {
  MovementEntry = {1, "Pens  ", "05/03/2024", 1};
  EXPECT_EQ(ParseMovementLine(FormatLogLine(In))->remark, "Pens");
}

TEST(MovementLineTest, RefusesWhatIsNoMovementLine) {
  MovementEntry = {10, "Pens", "05/03/2024", 10};
  const std::string good = FormatLogLine(In);
  // Columns (0-based): In 43-50, Out 55-62, Balance 67-74.
  ASSERT_EQ(good.substr(43, 8), "      10");
  std::string bothFilled = good;
  bothFilled.replace(55, 8, "       3");
  std::string noneFilled = good;
  noneFilled.replace(43, 8, "        ");
  std::string noBalance = good;
  noBalance.replace(67, 8, "        ");
  std::string letters = good;
  letters.replace(67, 8, "     1x0");
  std::string tooBig = good;
  tooBig.replace(67, 8, "   32768");
  std::string minusAlone = good;
  minusAlone.replace(67, 8, "       -");
  std::string noGap = good;
  noGap[10] = 'x';
  const std::string cases[] = {
      "",
      LogTitleLine("Pens"),
      LogHeadingLine(),
      LogRuleLine(),
      good.substr(0, good.size() - 1),  // cut short
      good + " ",                       // one column too far
      bothFilled,
      noneFilled,
      noBalance,
      letters,
      tooBig,
      minusAlone,
      noGap,
  };
  for (const std::string& line : cases) EXPECT_EQ(ParseMovementLine(line), std::nullopt) << line;
  EXPECT_TRUE(ParseMovementLine(good));
  std::string negativeBalance = good;
  negativeBalance.replace(67, 8, "  -32768");
  EXPECT_EQ(ParseMovementLine(negativeBalance)->balance, -32768);
}

}  // namespace
}  // namespace qb
