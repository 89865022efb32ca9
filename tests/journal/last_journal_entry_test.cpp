// The last entry of an item and operation, found from the journal's end backwards: the same entry
// that a read of the whole journal from its start finds last, whatever stands between (damaged
// lines, lines of another item that name this one, lines longer than what is read at a time, a
// line end split between two reads), and never the line cut short at the end.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "support/temp_folder.h"

namespace qb {
namespace {

const char* const Items[] = {"AAAAAAA1.LOG", "AAAAAAA2.LOG", "AAAAAAA3.LOG"};
const char* const Operations[] = {"Count", "In", "Levels"};

std::string Line(std::string_view operation, std::string_view item, int after,
                 std::string description = "Pencil", std::string remark = "r") {
  return FormatJournalLine({"2026-12-25T13:05:09+01:00",
                            "anna",
                            "desk3",
                            std::string(operation),
                            std::string(item),
                            std::move(description),
                            after - 1,
                            after,
                            std::move(remark),
                            {}});
}

class LastJournalEntryTest : public ::testing::Test {
 protected:
  std::string path() const { return folder_.file("QUELBX.JNL"); }
  // What a read from the start finds last.
  std::optional<JournalEntry> readingForward(std::string_view item, std::string_view op) const {
    std::optional<JournalEntry> last;
    ReadJournal(path(), [&](const JournalEntry& e) {
      if (e.logName == item && e.operation == op) last = e;
    });
    return last;
  }
  void expectAsReadForward(const std::string& what) const {
    for (const char* item : Items) {
      for (const char* op : Operations) {
        const std::optional<JournalEntry> got = LastJournalEntry(path(), item, op);
        const std::optional<JournalEntry> want = readingForward(item, op);
        ASSERT_EQ(got.has_value(), want.has_value()) << what << ": " << item << " " << op;
        if (got) {
          EXPECT_EQ(FormatJournalLine(*got), FormatJournalLine(*want))
              << what << ": " << item << " " << op;
        }
      }
    }
  }
  test::TempFolder folder_{"qb_last_entry"};
};

TEST_F(LastJournalEntryTest, FindsWhatAReadFromTheStartFindsLast) {
  std::mt19937 gen(18);
  for (int journal = 0; journal < 40; ++journal) {
    std::string bytes = journal % 3 ? JournalHeaderLine() + "\r\n" : "";
    const int lines = 1 + static_cast<int>(gen() % 60);
    for (int i = 0; i < lines; ++i) {
      const char* item = Items[gen() % 3];
      const char* op = Operations[gen() % 3];
      switch (gen() % 8) {
        case 0:  // damaged: not a journal line, though it holds the fields looked for
          bytes += std::string("\t") + op + "\t" + item + "\tno more";
          break;
        case 1:  // another item's line that names this one in its remark
          bytes += Line(op, Items[0], i, "x", std::string(op) + " " + item);
          break;
        case 2: {  // longer than a read at a time, and with a CR and an LF alone inside
          std::string line = Line(op, item, i, std::string(40000 + gen() % 60000, 'p'));
          line.insert(line.find("pp"), "\rx\n");
          bytes += line;
          break;
        }
        case 3:
          break;  // an empty line
        default:
          bytes += Line(op, item, i);
      }
      bytes += "\r\n";
    }
    // Now and then a line cut short at the end, one that the lookup must not take.
    if (gen() % 2) bytes += Line(Operations[gen() % 3], Items[gen() % 3], 999, "x", "cut short");
    folder_.write("QUELBX.JNL", bytes);
    expectAsReadForward("journal " + std::to_string(journal));
  }
}

TEST_F(LastJournalEntryTest, ALineEndSplitBetweenTwoReadsParts) {
  // The entry's CR LF lands on each side of the boundary of the last read (64 KiB from the end):
  // the lines after it fill the rest.
  for (std::size_t filler = 65525; filler < 65545; ++filler) {
    const std::string entry = Line("Count", "AAAAAAA1.LOG", 37);
    std::string last = Line("In", "AAAAAAA2.LOG", 5, "");
    last.insert(last.find("\t4\t"), std::string(filler - last.size(), 'p'));
    folder_.write("QUELBX.JNL", JournalHeaderLine() + "\r\n" + entry + "\r\n" + last + "\r\n");
    const std::optional<JournalEntry> e = LastJournalEntry(path(), "AAAAAAA1.LOG", "Count");
    ASSERT_TRUE(e) << filler;
    EXPECT_EQ(e->after, 37) << filler;
    expectAsReadForward("filler " + std::to_string(filler));
  }
}

TEST_F(LastJournalEntryTest, NothingInAMissingEmptyOrHeaderOnlyJournal) {
  EXPECT_FALSE(LastJournalEntry(path(), "AAAAAAA1.LOG", "Count"));
  for (const std::string& bytes : {std::string(), JournalHeaderLine() + "\r\n", std::string("\r\n"),
                                   Line("Count", "AAAAAAA1.LOG", 3)}) {
    folder_.write("QUELBX.JNL", bytes);
    EXPECT_FALSE(LastJournalEntry(path(), "AAAAAAA1.LOG", "Count")) << bytes;
  }
}

}  // namespace
}  // namespace qb
