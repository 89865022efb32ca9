// The journal's line format: each entry written as one tab-separated line a person can read, and
// read back as it was; lines that are not journal lines are told apart.

#include "journal/journal_line.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

// The cases here pin the format from both sides: expected lines are spelled out as literals, so a
// change that writer and reader share still shows up. Entry supplies fixed time, login, host, item
// and description, and leaves operation, counts and remark to the case. An absent count is
// std::nullopt, which is distinct from zero.
JournalEntry Entry(std::string operation, std::optional<int> before, std::optional<int> after,
                   std::string remark) {
  return {"2026-12-25T13:05:09+01:00",
          "anna",
          "desk3",
          std::move(operation),
          "AAAAAAA1.LOG",
          "Pencil HB",
          before,
          after,
          std::move(remark),
          {}};
}

// The last number of each time is the offset in minutes: -330 is 5 * 60 + 30 west, written -05:30.
// A zero offset is written +00:00, and a second of 60 passes through unchanged.
TEST(JournalLine, TimesAreIsoWithTheirOffset) {
  const struct {
    LocalTime time;
    const char* iso;
  } cases[] = {
      {{{25, 12, 2026}, 13, 5, 9, 60}, "2026-12-25T13:05:09+01:00"},
      {{{1, 1, 2027}, 0, 0, 0, 0}, "2027-01-01T00:00:00+00:00"},
      {{{9, 3, 2026}, 23, 59, 60, -330}, "2026-03-09T23:59:60-05:30"},
      {{{31, 7, 2026}, 7, 30, 1, 345}, "2026-07-31T07:30:01+05:45"},
  };
  for (const auto& c : cases) EXPECT_EQ(IsoTime(c.time), c.iso);
}

// Nine fields mean eight tabs, even when some are empty: Add has no count before, so two tabs
// stand together ahead of 12, and Remove with neither a count after nor a remark ends in two tabs.
TEST(JournalLine, EachOperationIsOneLineOfNineFields) {
  const struct {
    JournalEntry entry;
    const char* line;
  } cases[] = {
      {Entry("Add", std::nullopt, 12, ""),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tAdd\tAAAAAAA1.LOG\tPencil HB\t\t12\t"},
      {Entry("In", 12, 17, "Delivery"),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil HB\t12\t17\tDelivery"},
      {Entry("Out", -3, -32768, "x"),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tOut\tAAAAAAA1.LOG\tPencil HB\t-3\t-32768\tx"},
      {Entry("Count", 17, 15, "Count 15 shelf B"),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tCount\tAAAAAAA1.LOG\tPencil HB\t17\t15\t"
       "Count 15 shelf B"},
      {Entry("Remove", 15, std::nullopt, ""),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tRemove\tAAAAAAA1.LOG\tPencil HB\t15\t\t"},
      // Nothing in a field breaks its line or its columns.
      {Entry("Edit", 1, 1,
             "a\tb\rc\nd\x1a"
             "e"),
       "2026-12-25T13:05:09+01:00\tanna\tdesk3\tEdit\tAAAAAAA1.LOG\tPencil HB\t1\t1\ta b c d e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatJournalLine(c.entry), c.line);
    const std::optional<JournalEntry> back = ParseJournalLine(c.line);
    ASSERT_TRUE(back) << c.line;
    // Compared as text, not with the entry's own remark: the Edit case's control characters became
    // spaces when written and don't come back.
    EXPECT_EQ(FormatJournalLine(*back), c.line);
    EXPECT_EQ(back->before, c.entry.before) << c.line;
    EXPECT_EQ(back->after, c.entry.after) << c.line;
  }
}

TEST(JournalLine, CodePage437TextIsKeptAndDeskNamesAreConverted) {
  JournalEntry e = Entry("In", 1, 2, "");
  // The literal is split because a hex escape takes every hex digit that follows, and the "c" of
  // "cke" is one.
  e.description =
      "Bl\x94"
      "cke";  // code page 437 o with diaeresis
  const std::string line = FormatJournalLine(e);
  EXPECT_NE(line.find("Bl\x94"
                      "cke"),
            std::string::npos);
  // DeskText takes UTF-8: the two bytes C3 B6 become the single byte 94, and the three bytes of
  // the euro sign, which code page 437 lacks, become one question mark.
  EXPECT_EQ(DeskText("j\xc3\xb6rg"), "j\x94rg");
  EXPECT_EQ(DeskText("\xe2\x82\xac"), "?");
}

TEST(JournalLine, ColumnsOfANewerVersionAreKept) {
  const std::string line =
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t1\t2\tr\tbin 4\tzz";
  const std::optional<JournalEntry> e = ParseJournalLine(line);
  ASSERT_TRUE(e);
  // Fields past the ninth are held in order and written back after the remark, so rewriting an
  // entry loses none of them.
  EXPECT_EQ(e->more, (std::vector<std::string>{"bin 4", "zz"}));
  EXPECT_EQ(FormatJournalLine(*e), line);
}

// Counts must fit 16 signed bits: 32768 and -32769 are each one past the end, while -32768 is
// accepted above. A count field holding a space is refused, though an empty one reads as no count.
TEST(JournalLine, WhatIsNoJournalLineIsRefused) {
  const char* cases[] = {
      "",
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t1\t2",  // eight fields
      "\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t1\t2\t",                         // no time
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\t\tAAAAAAA1.LOG\tPencil\t1\t2\t",  // no operation
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\t\tPencil\t1\t2\t",            // no item
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t1x\t2\t",
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t1\t32768\t",
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t-32769\t1\t",
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencil\t \t1\t",
  };
  for (const char* line : cases) EXPECT_FALSE(ParseJournalLine(line)) << line;
}

}  // namespace
}  // namespace qb
