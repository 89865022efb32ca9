// A movement line read back: every line the log writer makes, and what is not such a line.

#include "logs/movement_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "logs/log_writer.h"
#include "logs/movement_entry.h"

namespace qb {
namespace {

TEST(MovementLineTest, ReadsBackEveryLineTheWriterMakes) {
  struct Case {
    std::string remark;
    std::int16_t quantity, balance;
    Direction direction;
  } cases[] = {
      {"Pencils HB", 10, 10, Direction::In},
      {"", 0, 0, Direction::In},
      {"Sent to the print room", 3, 7, Direction::Out},
      {"Too many out", 12, -5, Direction::Out},
      {"Extremes", -32768, 32767, Direction::In},
      {"Extremes", 32767, -32768, Direction::Out},
      {"A remark of thirty characters.", 4, 14, Direction::In},  // shifts the later columns
      {std::string(80, 'x'), 1, 2, Direction::Out},
      {"1234567890123456789012345", 5, 5, Direction::In},  // exactly 25
  };
  for (const Case& c : cases) {
    MovementEntry = {c.quantity, c.remark, "05/03/2024", c.balance};
    const std::string line = FormatLogLine(MovementEntry, c.direction);
    const auto m = ParseMovementLine(line);
    ASSERT_TRUE(m) << line;
    EXPECT_EQ(m->date, "05/03/2024");
    EXPECT_EQ(m->remark, c.remark) << line;
    EXPECT_EQ(m->in, c.direction == Direction::In ? std::optional<std::int16_t>(c.quantity)
                                                  : std::nullopt);
    EXPECT_EQ(m->out, c.direction == Direction::In ? std::nullopt
                                                   : std::optional<std::int16_t>(c.quantity));
    EXPECT_EQ(m->balance, c.balance) << line;
  }
}

TEST(MovementLineTest, TheBlanksThatPadTheRemarkAreNotPartOfIt) {
  MovementEntry = {1, "Pens  ", "05/03/2024", 1};
  EXPECT_EQ(ParseMovementLine(FormatLogLine(MovementEntry, Direction::In))->remark, "Pens");
}

TEST(MovementLineTest, RefusesWhatIsNoMovementLine) {
  MovementEntry = {10, "Pens", "05/03/2024", 10};
  const std::string good = FormatLogLine(MovementEntry, Direction::In);
  // Columns (0-based): In 43-50, Out 55-62, Balance 67-74.
  ASSERT_EQ(good.substr(43, 8), "      10");
  // The good line with `text` written over its columns from `at`.
  auto with = [&](std::size_t at, std::string_view text) {
    std::string line = good;
    line.replace(at, text.size(), text);
    return line;
  };
  const std::string cases[] = {
      "",
      LogTitleLine("Pens"),
      LogHeadingLine(),
      LogRuleLine(),
      good.substr(0, good.size() - 1),  // cut short
      good + " ",                       // one column too far
      with(55, "       3"),             // both In and Out filled
      with(43, "        "),             // neither filled
      with(67, "        "),             // no balance
      with(67, "     1x0"),             // letters
      with(67, "   32768"),             // too big
      with(67, "       -"),             // a minus alone
      with(10, "x"),                    // no gap after the date
  };
  for (const std::string& line : cases) EXPECT_EQ(ParseMovementLine(line), std::nullopt) << line;
  EXPECT_TRUE(ParseMovementLine(good));
  EXPECT_EQ(ParseMovementLine(with(67, "  -32768"))->balance, -32768);
}

}  // namespace
}  // namespace qb
