// The stocktake in a real terminal: walked in the count sheet's order, stopped with Esc and
// started again with only the items not counted offered, the logs, the journal and the progress
// file checked on the disk; and the count sheet printed through a stand-in spooler.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/program_test.h"
#include "journal/journal_line.h"
#include "logs/log_writer.h"
#include "support/record_builder.h"

namespace e2e {
namespace {

using qb::test::MakeRecord;

// Only text closed by CR LF counts as a line: "a\r\nb" gives just "a", and empty text gives none.
// A last line cut short therefore shows up as a wrong line count in the size checks below.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

class StocktakeE2E : public ProgramTest {
 protected:
  void SetUp() override {
    // Register order is Stapler, Toner, Glue, which differs from the walking order, so a walk that
    // merely followed the register would fail the test.
    writeRegister({MakeRecord("AAAAAAA1.LOG", "Stapler", 10),
                   MakeRecord("AAAAAAA2.LOG", "Toner", 2), MakeRecord("AAAAAAA3.LOG", "Glue", 5)});
    // Glue has no line here, so it has no place. Compared byte by byte "Shelf 10" would sort
    // before "Shelf 2"; the tests expect the number to decide.
    folder.write("QUELBX.ITM",
                 "log name\tminimum\torder up to\twhere kept\r\n"
                 "AAAAAAA1.LOG\t\t\tShelf 10\r\nAAAAAAA2.LOG\t3\t12\tShelf 2\r\n");
    // Appends its standard input to a file one level above the script's own folder; the print test
    // reads it back as "printed".
    folder.fakeSpooler("cat >> \"$(dirname \"$0\")/../printed\"\n");
    // The folder's bin comes first in PATH, so a command there is found before the system's.
    start("PATH=\"$PWD/bin:$PATH\" ./quelbrix");
  }
  // The log's lines after the one Add wrote.
  std::string movements(const char* log, const char* description, int quantity) {
    const std::string bytes = folder.read(log);
    const std::string first = NewLog(description, quantity, "05/03/2024");
    EXPECT_EQ(bytes.substr(0, first.size()), first) << log;
    // The check above doesn't stop the test, and substr throws when it starts past the end, so the
    // start is capped for a log shorter than expected.
    return bytes.substr(std::min(first.size(), bytes.size()));
  }
};

TEST_F(StocktakeE2E, AStocktakeStoppedWithEscGoesOnWithTheItemsNotCounted) {
  // Shelf 2 before Shelf 10, the item without a place last; the quantity on hand is not shown.
  choose("M-r", "k", "0 of 3 counted");
  expect("Toner");
  expect("Shelf 2");
  // Text that is absent proves something only once the form is drawn, hence after the waits above.
  EXPECT_EQ(tmux->screen().find("On hand"), std::string::npos) << tmux->screen();
  tmux->text("3");
  tmux->keys("Enter");
  expect("1 of 3 counted");
  expect("Stapler");
  expect("Shelf 10");
  tmux->keys("Escape");
  // The files are read only after the form has closed.
  gone("1 of 3 counted");

  // On the disk: Toner counted, its progress noted.
  EXPECT_EQ(movements("AAAAAAA2.LOG", "Toner", 2), LogLine(Today(), "Count 3", 1, 0, 3) + "\r\n");
  const std::vector<std::string> stk = CrLfLines(folder.read("QUELBX.STK"));
  ASSERT_EQ(stk.size(), 2u) << folder.read("QUELBX.STK");
  EXPECT_EQ(stk[0], "log name\tbegan\tcounted");
  EXPECT_EQ(stk[1].substr(0, 13), "AAAAAAA2.LOG\t");
  // Log name and tab take 13 characters, then come two times of 25 with a tab between, 64 in all.
  // Only the length is checked, as the times vary with the clock.
  EXPECT_EQ(stk[1].size(), 13u + 25 + 1 + 25) << stk[1];

  // Again: the question, then only Stapler and Glue.
  choose("M-r", "k", "record: 1 of 3 items counted.");
  expect("Go On");
  tmux->keys("Enter");
  expect("1 of 3 counted");
  expect("Stapler");
  tmux->text("8");
  tmux->keys("Enter");
  expect("2 of 3 counted");
  expect("Glue");
  expect("no place given");
  tmux->text("5");
  tmux->keys("Tab");
  tmux->text("shelf C");
  tmux->keys("Enter");
  expect("The stocktake is finished: all 3");
  tmux->keys("Enter");
  gone("The stocktake is finished");
  quit();

  EXPECT_FALSE(std::filesystem::exists(folder.path() / "QUELBX.STK"));
  EXPECT_EQ(movements("AAAAAAA1.LOG", "Stapler", 10),
            LogLine(Today(), "Count 8", 0, 2, 8) + "\r\n");
  // The count equals the 5 on hand, yet a line is still written: 0 In, balance 5.
  EXPECT_EQ(movements("AAAAAAA3.LOG", "Glue", 5),
            qb::FormatLogLine({0, "Count 5 shelf C", Today(), 5}, qb::Direction::In) + "\r\n");
  const std::vector<std::string> journal = CrLfLines(folder.read("QUELBX.JNL"));
  // The header and one line per count, from both sittings, in the order counted. The assertion
  // also guards the indexing below.
  ASSERT_EQ(journal.size(), 4u) << folder.read("QUELBX.JNL");
  EXPECT_EQ(journal[0], qb::JournalHeaderLine());
  const struct {
    const char* item;
    int before, after;
    const char* remark;
  } expected[] = {{"AAAAAAA2.LOG", 2, 3, "Count 3"},
                  {"AAAAAAA1.LOG", 10, 8, "Count 8"},
                  {"AAAAAAA3.LOG", 5, 5, "Count 5 shelf C"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<qb::JournalEntry> e = qb::ParseJournalLine(journal[i + 1]);
    ASSERT_TRUE(e) << journal[i + 1];
    EXPECT_EQ(e->operation, "Count");
    EXPECT_EQ(e->logName, expected[i].item);
    EXPECT_EQ(e->before, expected[i].before);
    EXPECT_EQ(e->after, expected[i].after);
    EXPECT_EQ(e->remark, expected[i].remark);
  }
}

TEST_F(StocktakeE2E, TheCountSheetIsPrintedWithoutTheQuantitiesOnHand) {
  tmux->keys("M-r");
  expect("View Log...");
  tmux->keys("h");
  // The form feed is the sheet's last byte; comparing before it arrives could see half a sheet.
  ASSERT_TRUE(tmux->waitFor([&](const std::string&) {
    return folder.read("printed").find('\f') != std::string::npos;
  })) << folder.read("printed");
  // Columns of 20, 40 and 10 with single blanks make 72 characters, as does the title line: 11 +
  // 51 + a date of 10.
  const std::string rule =
      std::string(20, '\xC4') + " " + std::string(40, '\xC4') + " " + std::string(10, '\xC4');
  EXPECT_EQ(folder.read("printed"),
            "Count Sheet" + std::string(51, ' ') + Today() +
                "\r\n"
                "\r\n"
                "Where kept           Description                              Counted\r\n" +
                rule +
                "\r\n"
                "Shelf 2              Toner                                    __________\r\n"
                "Shelf 10             Stapler                                  __________\r\n"
                "                     Glue                                     __________\r\n"
                "\r\n"
                "3 items\r\n\f");
  quit();
}

}  // namespace
}  // namespace e2e
