/*
 * Checks the small text functions that lay out and date a log, mostly with tables of input and
 * expected text. The date test sets the system's date through a replaced Os, so its result does
 * not depend on the day it runs.
 */
#include "logs/text_helpers.h"

#include <gtest/gtest.h>

#include "support/faulty_os.h"
#include "sys/os.h"

namespace qb {
namespace {

// The width is a minimum: a longer text comes back whole.
TEST(PadRight, Table) {
  const struct {
    std::string text;
    std::size_t width;
    std::string expected;
  } cases[] = {{"In", 2, "In"},
               {"", 4, "    "},
               {std::string(30, 'x'), 25, std::string(30, 'x')},
               {"Date", 10, "Date      "}};
  for (const auto& c : cases) EXPECT_EQ(PadRight(c.text, c.width), c.expected) << c.text;
}

// The blanks are 36 less half the length, rounded down, and not below zero: 5 letters give 36 - 2
// = 34.
TEST(CenterText, BlanksInFrontForWidth75) {
  const struct {
    std::size_t length;
    std::size_t blanks;
  } cases[] = {{0, 36}, {5, 34}, {6, 33}, {71, 1}, {72, 0}, {73, 0}, {74, 0}, {75, 0}, {80, 0}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'a');
    EXPECT_EQ(CenterText(text, 75), std::string(c.blanks, ' ') + text) << c.length;
  }
}

// Blanks are spaces alone, so a tab at the front stays.
TEST(TrimBlanks, Table) {
  const struct {
    std::string text, expected;
  } cases[] = {{"  Blue pen  ", "Blue pen"}, {"    ", ""}, {"", ""}, {"\tx ", "\tx"}, {"12", "12"}};
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.expected) << '"' << c.text << '"';
}

// Pads to two digits but does not cut: 2024 keeps all four.
TEST(TwoDigits, Table) {
  const struct {
    std::uint16_t n;
    const char* expected;
  } cases[] = {{0, "00"}, {7, "07"}, {12, "12"}, {100, "100"}, {2024, "2024"}};
  for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.n), c.expected) << c.n;
}

TEST(TodayText, IsDayMonthYear) {
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.setDate({5, 3, 2024});
  EXPECT_EQ(TodayText(), "05/03/2024");
  faulty.setDate({1, 1, 2004});
  EXPECT_EQ(TodayText(), "01/01/2004");
  faulty.setDate({31, 12, 1999});
  EXPECT_EQ(TodayText(), "31/12/1999");
}

}  // namespace
}  // namespace qb
