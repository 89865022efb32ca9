// The changes of the flows decided on what the disk holds when they are made: another desk's
// booking between a pick and its store is never lost, and a booking never lands on an item other
// than the one picked. "Another desk" is the same operations run in between, as a second copy of
// the program would run them; each holds the lock of its own.

#include "booking/booking_service.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "logs/log_writer.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::ReadBytes;
using test::RecordAt;
using Messages = std::vector<std::string>;

// A new item as Add's dialog leaves it, dated as MakeRecord dates its records.
NewItem Item(const std::string& logName, const std::string& description, std::int16_t quantity) {
  return {description, quantity, "05/03/2024", logName};
}

// What a desk saw in its picker: record n and the log name on its line.
struct Pick {
  std::uint16_t n;
  std::string logName;
};

class BookingServiceTest : public test::RegisterTest {
 protected:
  // Items 1..3 with their logs: Pencil 10, Paper 20, Pen 30.
  void MakeThreeItems() {
    items_ = {MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 20),
              MakeRecord("AAAAAAA3.LOG", "Pen", 30)};
    MakeRegister(items_);
    for (const StockRecord& r : items_) test::WriteBytes(path(r.LogName.view()), LogHeader("x"));
  }
  Pick pick(std::uint16_t n) const { return {n, items_[n - 1].LogName.get()}; }
  bool book(const Pick& p, Direction direction, std::int16_t quantity, const std::string& remark) {
    return Book({p.n, p.logName, direction, quantity, remark, "05/03/2024"}, AddOrSubtract());
  }
  StockRecord record(std::size_t n) const { return RecordAt(datBytes(), n); }
  // Every file of the folder but the lock file: name -> bytes.
  using Snapshot = std::map<std::string, std::string>;
  Snapshot snapshot() const {
    Snapshot s;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename() != LockFileName) s[e.path().filename()] = ReadBytes(e.path());
    return s;
  }
  // The movement lines of a log, after its four header lines.
  std::vector<std::string> movements(std::string_view logName) const {
    std::vector<std::string> lines;
    const std::string bytes = ReadBytes(path(logName));
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    return lines.size() > 4 ? std::vector<std::string>(lines.begin() + 4, lines.end())
                            : std::vector<std::string>{};
  }
  // Removes item n as another desk would, having picked it.
  void otherDeskRemoves(std::uint16_t n) {
    ASSERT_TRUE(ReadRecord(n));
    ASSERT_TRUE(RemovePickedItem(n, WorkRecord.LogName.get()));
  }
  std::vector<StockRecord> items_;
  RecordingReporter messages_;
};

TEST_F(BookingServiceTest, TwoDesksBookingOnTheSameItemBothCount) {
  MakeThreeItems();
  // Both desks picked Pencil while it held 10; each books In 5.
  const Pick mine = pick(1), theirs = pick(1);
  ASSERT_TRUE(book(theirs, Direction::In, 5, "theirs"));
  ASSERT_TRUE(book(mine, Direction::In, 5, "mine"));
  EXPECT_EQ(record(1).Quantity, 20);
  const std::vector<std::string> lines = movements("AAAAAAA1.LOG");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 8), "      15");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "      20");
  // An Out applies to the fresh quantity too.
  ASSERT_TRUE(book(pick(1), Direction::Out, 3, "out"));
  EXPECT_EQ(record(1).Quantity, 17);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(BookingServiceTest, AnAddAfterAnotherDesksAddTakesTheNextNumber) {
  MakeThreeItems();
  // Both dialogs showed item number 4.
  EXPECT_EQ(StoreNewItem(Item("BBBBBBB1.LOG", "Stapler", 7)), 4);
  EXPECT_EQ(StoreNewItem(Item("BBBBBBB2.LOG", "Ink", 3)), 5);
  EXPECT_EQ(record(4).Description.get(), "Stapler");
  EXPECT_EQ(record(5).Description.get(), "Ink");
  EXPECT_EQ(movements("BBBBBBB1.LOG").size(), 1u);
  EXPECT_EQ(movements("BBBBBBB2.LOG").size(), 1u);
  // A log name that another desk's item took meanwhile is drawn again.
  ASSERT_EQ(StoreNewItem(Item("BBBBBBB2.LOG", "Glue", 1)), 6);
  const std::string glueLog = record(6).LogName.get();
  EXPECT_NE(glueLog, "BBBBBBB2.LOG");
  EXPECT_TRUE(IsLogName(glueLog));
  EXPECT_EQ(movements(glueLog).size(), 1u);
  EXPECT_EQ(movements("BBBBBBB2.LOG").size(), 1u) << "Ink's log is its own";
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(BookingServiceTest, ARegisterReplacedWhileTheProgramRunsIsTheOneChanged) {
  MakeThreeItems();
  // A restore puts a copy in its place (cp QUELBX.DAT c && mv c QUELBX.DAT) while the program
  // holds the old file open; then two desks add.
  test::WriteBytes(path("copy"), datBytes());
  std::filesystem::rename(path("copy"), datPath_);
  ASSERT_TRUE(StoreNewItem(Item("BBBBBBB1.LOG", "Stapler", 7)));
  ASSERT_TRUE(StoreNewItem(Item("BBBBBBB2.LOG", "Ink", 3)));
  EXPECT_EQ(datBytes().size(), 6u * RecordSize) << "both items are in the file at the path";
  EXPECT_EQ(record(4).Description.get(), "Stapler");
  EXPECT_EQ(record(5).Description.get(), "Ink");
}

TEST_F(BookingServiceTest, AnEditKeepsAQuantityBookedMeanwhile) {
  MakeThreeItems();
  const Pick editing = pick(2);
  ASSERT_TRUE(book(pick(2), Direction::In, 5, "meanwhile"));
  ASSERT_TRUE(StoreDescription(editing.n, editing.logName, "Paper A4"));
  EXPECT_EQ(record(2).Description.get(), "Paper A4");
  EXPECT_EQ(record(2).Quantity, 25);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(BookingServiceTest, AnItemChangedAtAnotherDeskIsLeftAlone) {
  struct Case {
    const char* what;
    std::uint16_t picked;
    std::uint16_t removedThere;  // what the other desk removed after the pick
  } cases[] = {
      {"the item itself removed, the last moved into its place", 1, 1},
      {"the last item removed: the number is gone", 3, 3},
      {"another item removed: the picked last item moved away", 3, 2},
  };
  enum Change { Movement, Edit, Removal };
  for (const Case& c : cases) {
    for (Change change : {Movement, Edit, Removal}) {
      MakeThreeItems();
      const Pick mine = pick(c.picked);
      otherDeskRemoves(c.removedThere);
      messages_.messages.clear();
      const Snapshot before = snapshot();
      bool stored = true;
      switch (change) {
        case Movement:
          stored = book(mine, Direction::In, 5, "mine");
          break;
        case Edit:
          stored = StoreDescription(mine.n, mine.logName, "Renamed");
          break;
        case Removal:
          stored = RemovePickedItem(mine.n, mine.logName);
          break;
      }
      EXPECT_FALSE(stored) << c.what << ", change " << change;
      EXPECT_EQ(messages_.messages, Messages{std::string(ItemChangedText)})
          << c.what << ", change " << change;
      EXPECT_TRUE(before == snapshot()) << c.what << ", change " << change;
    }
  }
}

TEST_F(BookingServiceTest, ARemovalCutShortAtAnotherDeskIsFinishedBeforeAnyChange) {
  // Another desk was killed while it removed Paper: Pen, the last item, had been copied into
  // Paper's place, and the register was not cut yet; its note of the removal is on the disk.
  // Every desk still running lists Pen twice.
  struct Case {
    const char* what;
    std::function<bool()> change;
    bool stored;
    std::vector<std::string> items;  // description and quantity of each item afterwards
    bool penLogKept;
  } cases[] = {
      {"In on the copy",
       [this] {
         return book({3, "AAAAAAA3.LOG"}, Direction::In, 5, "x");
       },
       false,
       {"Pen 30"},
       true},
      {"In on the item",
       [this] {
         return book({2, "AAAAAAA3.LOG"}, Direction::In, 5, "x");
       },
       true,
       {"Pen 35"},
       true},
      {"Edit of the copy",
       [] { return StoreDescription(3, "AAAAAAA3.LOG", "Renamed"); },
       false,
       {"Pen 30"},
       true},
      {"Remove of the copy",
       [] { return RemovePickedItem(3, "AAAAAAA3.LOG"); },
       false,
       {"Pen 30"},
       true},
      {"Remove of the item", [] { return RemovePickedItem(2, "AAAAAAA3.LOG"); }, true, {}, false},
      {"Add",
       [] { return StoreNewItem(Item("BBBBBBB1.LOG", "Stapler", 7)).has_value(); },
       true,
       {"Pen 30", "Stapler 7"},
       true},
  };
  for (const Case& c : cases) {
    MakeThreeItems();
    MakeRegister({items_[0], items_[2], items_[2]});
    ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), {4, 2, items_[1], items_[2]}));
    messages_.messages.clear();
    EXPECT_EQ(c.change(), c.stored) << c.what;
    const Messages expected = c.stored ? Messages{} : Messages{std::string(ItemChangedText)};
    EXPECT_EQ(messages_.messages, expected) << c.what;
    const std::string bytes = datBytes();
    std::vector<std::string> items;
    for (std::size_t n = 2; n < bytes.size() / RecordSize; ++n) {
      const StockRecord r = RecordAt(bytes, n);
      items.push_back(r.Description.get() + " " + std::to_string(r.Quantity));
    }
    EXPECT_EQ(RecordAt(bytes, 1).Description.get(), "Pencil") << c.what;
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(std::filesystem::exists(path("AAAAAAA3.LOG")), c.penLogKept) << c.what;
    EXPECT_FALSE(exists("AAAAAAA2.LOG")) << c.what << ": the removal erased Paper's log";
    EXPECT_FALSE(exists(RemovalNoteName)) << c.what << ": and its note";
  }
}

TEST_F(BookingServiceTest, TwoDesksBookingAtOnceFinishTheRemovalOnce) {
  MakeThreeItems();
  // A desk stopped while it removed Pencil: Pen moved into its place, the shortening torn.
  StockRecord torn = items_[2];
  std::memset(static_cast<void*>(&torn), 0, 100);
  MakeRegister({items_[2], items_[1], torn});
  ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), {4, 1, items_[0], items_[2]}));
  StockFile.close();
  // Two desks running already book 5 on Paper at once; whoever takes the lock first finishes
  // the removal, and the other finds it done.
  std::vector<pid_t> desks;
  for (int desk = 0; desk < 2; ++desk) {
    const pid_t pid = fork();
    if (pid == 0) {
      RecordingReporter quiet;
      if (!StockFile.openOrCreate(datPath_)) _exit(1);
      _exit(book({2, "AAAAAAA2.LOG"}, Direction::In, 5, "desk") && quiet.messages.empty() ? 0 : 2);
    }
    desks.push_back(pid);
  }
  for (const pid_t pid : desks) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  StockRecord paper = items_[1];
  paper.Quantity = 30;
  EXPECT_EQ(datBytes(), test::RegisterBytes({items_[2], paper}));
  EXPECT_FALSE(exists("AAAAAAA1.LOG"));
  EXPECT_TRUE(exists("AAAAAAA3.LOG"));
  EXPECT_FALSE(exists(RemovalNoteName));
}

TEST_F(BookingServiceTest, TheItemStillListedIsChangedWhereverItIs) {
  MakeThreeItems();
  // Paper picked as item 2 stays item 2 when another desk removes Pen, the last.
  const Pick paper = pick(2);
  otherDeskRemoves(3);
  ASSERT_TRUE(book(paper, Direction::Out, 4, "after the removal"));
  EXPECT_EQ(record(2).Quantity, 16);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(BookingServiceTest, TheLimitsAreCheckedOnTheFreshData) {
  MakeThreeItems();
  const Pick mine = pick(1);  // 10 on hand when picked
  ASSERT_TRUE(book(pick(1), Direction::In, 32000, "meanwhile"));
  EXPECT_FALSE(book(mine, Direction::In, 1000, "mine"));
  EXPECT_EQ(record(1).Quantity, 32010);
  EXPECT_EQ(
      messages_.messages,
      Messages{"Quantity on hand would pass the limit of -32768 to 32767. Record discarded."});
  // A register that another desk filled while the Add dialog was open.
  messages_.messages.clear();
  ASSERT_EQ(truncate(datPath_.c_str(), 65536LL * 770), 0);
  EXPECT_FALSE(StoreNewItem(Item("BBBBBBB1.LOG", "Stapler", 7)));
  EXPECT_EQ(messages_.messages, Messages{std::string(RegisterFullText)});
  EXPECT_EQ(std::filesystem::file_size(datPath_), 65536u * 770);
  EXPECT_FALSE(exists("BBBBBBB1.LOG"));
}
TEST_F(BookingServiceTest, ACountAndAReversalAreBookedAsTheirRulesSay) {
  MakeThreeItems();
  // Pencil holds 10; another desk books In 5 while the count is typed: the count of 12 is what
  // is there, so it books the difference to the 15 on the disk.
  ASSERT_TRUE(book(pick(1), Direction::In, 5, "meanwhile"));
  ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::In, 12, "count", "06/03/2024"}, SetToCount()));
  EXPECT_EQ(record(1).Quantity, 12);
  // The reversal of that line puts back the 3 it took.
  ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::Out, 3, "undo", "07/03/2024"}, UndoLine()));
  EXPECT_EQ(record(1).Quantity, 15);
  const std::vector<std::string> lines = movements("AAAAAAA1.LOG");
  ASSERT_EQ(lines.size(), 3u);
  MovementEntryData count{3, "count", "06/03/2024", 12}, undo{3, "undo", "07/03/2024", 15};
  EXPECT_EQ(lines[1], FormatLogLine(count, Direction::Out));
  EXPECT_EQ(lines[2], FormatLogLine(undo, Direction::In));
  EXPECT_EQ(messages_.messages, Messages{});
  // A count whose difference no line can show is refused like any booking past the limits.
  ASSERT_TRUE(book(pick(1), Direction::Out, 32767, "down"));
  ASSERT_TRUE(book(pick(1), Direction::Out, 16, "to the bottom"));
  EXPECT_EQ(record(1).Quantity, -32768);
  const Snapshot before = snapshot();
  EXPECT_FALSE(
      Book({1, "AAAAAAA1.LOG", Direction::In, 32767, "count", "08/03/2024"}, SetToCount()));
  EXPECT_EQ(messages_.messages, Messages{std::string(QuantityLimitText)});
  EXPECT_TRUE(before == snapshot());
}

}  // namespace
}  // namespace qb
