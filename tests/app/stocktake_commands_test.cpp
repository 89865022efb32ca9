// The stocktake's walk: each count booked at once as a count, the walk stopped and gone on with
// the items not counted since it began (a count made elsewhere in the meantime counting too),
// begun anew, and following the register as items are removed and added.

#include "app/stocktake_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/log_writer.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "stocktake/stocktake_progress.h"
#include "support/faulty_os.h"
#include "support/journal_entries.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using test::MakeRecord;
using Action = StocktakeAnswer::Action;

// Plays RunStocktake against a scripted storekeeper on a register of three items, under a clock
// the tests set, and then reads back the register, the logs, the journal and the progress file
// QUELBX.STK. Answers are used up one for each item shown, and the storekeeper stops when none is
// left, which is how a test leaves a stocktake half done for a second run to take up. Other desks
// are played by booking or removing directly, between two runs or while an item is shown.
StocktakeAnswer Count(std::int16_t n, std::string remark = {}) {
  return {Action::Book, {n, std::move(remark)}};
}
const StocktakeAnswer Skip{Action::Skip, {}};
// Stands for a quantity the dialog refused: it uses up an answer, books nothing, and the walk
// shows the same item once more.
const StocktakeAnswer Again{Action::Again, {}};

// A storekeeper who gives `answers` in turn (then stops) and answers the question with `resume`;
// `meanwhile(i)` runs while item i of the walk is shown.
class Storekeeper final : public StocktakeDialogs {
 public:
  std::vector<StocktakeAnswer> answers;
  StocktakeResume resume = StocktakeResume::GoOn;
  // May be left empty; it is then not called.
  std::function<void(std::size_t)> meanwhile;
  std::vector<std::string> asked, told;
  std::vector<StocktakeShown> shown;

  StocktakeResume askResume(const std::string& text) override {
    asked.push_back(text);
    return resume;
  }
  // Notes the item first, so the first one has index 0 for both the hook and the answers. The hook
  // runs before the answer is returned, so its change falls between the showing of an item and the
  // booking of its count. With two answers, a third item shown gets Stop.
  StocktakeAnswer enterCount(const StocktakeShown& s) override {
    shown.push_back(s);
    if (meanwhile) meanwhile(shown.size() - 1);
    return shown.size() <= answers.size() ? answers[shown.size() - 1]
                                          : StocktakeAnswer{Action::Stop, {}};
  }
  void inform(const std::string& text) override { told.push_back(text); }
};

// What the walk showed: "description place n/m" an item.
std::vector<std::string> Walked(const Storekeeper& s) {
  // An item without a place leaves two blanks in a row, as in "Ink  2/3".
  std::vector<std::string> out;
  for (const StocktakeShown& x : s.shown)
    out.push_back(x.description + " " + x.whereKept + " " + std::to_string(x.counted) + "/" +
                  std::to_string(x.total));
  return out;
}

class StocktakeCommandsTest : public test::RegisterTest {
 protected:
  // The clock and the desk are set before the files are made, so each test starts at 13:05 as the
  // same user at the same desk.
  StocktakeCommandsTest() : faulty_(os()), scoped_(faulty_) {
    at(13, 5);
    faulty_.setDesk({"anna", "desk3"});
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 3),
                  MakeRecord("AAAAAAA3.LOG", "Ink", -2)});
    for (const auto& [log, name] :
         {std::pair{"AAAAAAA1.LOG", "Pencil"}, {"AAAAAAA2.LOG", "Paper"}, {"AAAAAAA3.LOG", "Ink"}})
      test::WriteBytes(path(log), LogHeader(name));
    // Ink has no line here and so no place, which puts it last in the walk although the other two
    // are ordered by shelf.
    test::WriteBytes(path("QUELBX.ITM"),
                     "log name\tminimum\torder up to\twhere kept\r\n"
                     "AAAAAAA1.LOG\t\t\tShelf 2\r\nAAAAAAA2.LOG\t\t\tShelf 1\r\n");
  }
  // Date and time are set separately and have to name the same day. The 60 is the offset from UTC
  // in minutes, seen as +01:00 in the progress file.
  void at(int hour, int minute) {
    faulty_.setDate({25, 12, 2026});
    faulty_.setTime({{25, 12, 2026}, hour, minute, 0, 60});
  }
  std::int16_t quantity(std::uint16_t n) const { return test::RecordAt(datBytes(), n).Quantity; }
  // The log's last line.
  std::string lastLine(const char* log) const {
    // Takes what lies between the last two line ends, so the log needs at least two of them. For
    // "A\r\nBB\r\n" they are at 1 and 5, and the 5 - 1 - 2 = 2 bytes from 3 on are "BB".
    const std::string bytes = test::ReadBytes(path(log));
    const std::size_t end = bytes.rfind("\r\n");
    const std::size_t start = bytes.rfind("\r\n", end - 1);
    return bytes.substr(start + 2, end - start - 2);
  }
  std::vector<JournalEntry> journal() const { return test::JournalEntries(path("QUELBX.JNL")); }
  // Declared before scoped_, which refers to it, so that it is built first and destroyed last.
  FaultyOs faulty_;
  ScopedOs scoped_;
  RecordingReporter messages_;
};

TEST_F(StocktakeCommandsTest, AStoppedStocktakeGoesOnWithTheItemsNotCounted) {
  Storekeeper first;
  first.answers = {Count(4, "box torn")};
  // The result is the number of items this run booked, not the total of the stocktake.
  EXPECT_EQ(RunStocktake(first), 1u);
  // By place, the items without one last; the book quantity is never shown.
  EXPECT_EQ(Walked(first), (std::vector<std::string>{"Paper Shelf 1 0/3", "Pencil Shelf 2 1/3"}));
  EXPECT_TRUE(first.asked.empty());
  EXPECT_TRUE(first.told.empty());
  EXPECT_EQ(quantity(2), 4);
  // A count is logged as the movement that leads to it: the book said 3 and 4 were found, so the
  // line carries 1 in and the new stock of 4.
  EXPECT_EQ(lastLine("AAAAAAA2.LOG"),
            FormatLogLine({1, "Count 4 box torn", "25/12/2026", 4}, Direction::In));
  // Only counted items have a line. Both stamps are equal because the clock stood still during the
  // first run.
  EXPECT_EQ(test::ReadBytes(path("QUELBX.STK")),
            "log name\tbegan\tcounted\r\n"
            "AAAAAAA2.LOG\t2026-12-25T13:05:00+01:00\t2026-12-25T13:05:00+01:00\r\n");

  at(14, 30);
  Storekeeper second;
  // Again and Count(10) both go to Pencil, Count(0) to Ink.
  second.answers = {Again, Count(10), Count(0)};
  EXPECT_EQ(RunStocktake(second), 2u);
  EXPECT_EQ(second.asked, (std::vector<std::string>{
                              "A stocktake begun 25/12/2026 13:05 is on record: 1 of 3 items "
                              "counted. Go on with the 2 not counted, or begin a new one?"}));
  // A refused quantity shows the item again.
  EXPECT_EQ(Walked(second),
            (std::vector<std::string>{"Pencil Shelf 2 1/3", "Pencil Shelf 2 1/3", "Ink  2/3"}));
  EXPECT_EQ(second.told,
            (std::vector<std::string>{"The stocktake is finished: all 3 items are counted."}));
  // The progress file goes once the last item is counted, so the next stocktake starts without a
  // question.
  EXPECT_FALSE(exists("QUELBX.STK"));
  EXPECT_EQ(quantity(1), 10);
  EXPECT_EQ(quantity(3), 0);
  // A count that finds the book right still gets its log line, with a movement of 0.
  EXPECT_EQ(lastLine("AAAAAAA1.LOG"),
            FormatLogLine({0, "Count 10", "25/12/2026", 10}, Direction::In));
  // From -2 up to 0 is a movement of 2 in.
  EXPECT_EQ(lastLine("AAAAAAA3.LOG"),
            FormatLogLine({2, "Count 0", "25/12/2026", 0}, Direction::In));
  const std::vector<JournalEntry> entries = journal();
  ASSERT_EQ(entries.size(), 3u);
  for (const JournalEntry& e : entries) EXPECT_EQ(e.operation, "Count");
  EXPECT_EQ(entries[0].logName, "AAAAAAA2.LOG");
  EXPECT_EQ(entries[0].before, 3);
  EXPECT_EQ(entries[0].after, 4);
  EXPECT_EQ(entries[2].logName, "AAAAAAA3.LOG");
  EXPECT_EQ(entries[2].before, -2);
  EXPECT_EQ(entries[2].after, 0);
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(StocktakeCommandsTest, ACountElsewhereCountsAndTheWalkFollowsTheRegister) {
  Storekeeper first;
  first.answers = {Count(3)};
  RunStocktake(first);
  // Since then: Ink counted by the Count command, Pencil removed (Ink moves into its number),
  // Clips added.
  at(13, 20);
  // Booked with the count rule but without noting it in the stocktake; being later than the start
  // at 13:05 is enough for it to count. It has to come before the removal, while Ink is still
  // number 3.
  ASSERT_TRUE(Book({3, "AAAAAAA3.LOG", Direction::In, 1, "Count 1", "25/12/2026"}, SetToCount()));
  ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  ASSERT_TRUE(StoreNewItem({"Clips", 6, "25/12/2026", "AAAAAAA4.LOG"}));

  Storekeeper second;
  second.answers = {Count(5)};
  RunStocktake(second);
  // The register again holds three items, Ink, Paper and Clips, of which the first two are
  // counted.
  EXPECT_EQ(second.asked, (std::vector<std::string>{
                              "A stocktake begun 25/12/2026 13:05 is on record: 2 of 3 items "
                              "counted. Go on with the 1 not counted, or begin a new one?"}));
  EXPECT_EQ(Walked(second), (std::vector<std::string>{"Clips  2/3"}));
  EXPECT_EQ(second.told,
            (std::vector<std::string>{"The stocktake is finished: all 3 items are counted."}));
  // Clips took the number 3 that the removal had freed.
  EXPECT_EQ(quantity(3), 5);
  EXPECT_FALSE(exists("QUELBX.STK"));
}

TEST_F(StocktakeCommandsTest, ANewStocktakeBeginsAgainAndSkippedItemsAreLeftToCount) {
  Storekeeper first;
  first.answers = {Count(3)};
  RunStocktake(first);
  at(15, 0);
  Storekeeper second;
  second.resume = StocktakeResume::New;
  second.answers = {Skip, Count(12), Skip};
  EXPECT_EQ(RunStocktake(second), 1u);
  // The earlier count of Paper no longer holds, so the walk starts at 0 of 3. A skipped item does
  // not raise the figure, and only Pencil has been counted when Ink comes up.
  EXPECT_EQ(Walked(second),
            (std::vector<std::string>{"Paper Shelf 1 0/3", "Pencil Shelf 2 0/3", "Ink  1/3"}));
  EXPECT_EQ(second.told, (std::vector<std::string>{
                             "1 of 3 items are counted. The stocktake goes on with the other 2 "
                             "when it is given again."}));
  // Paper's line from the first stocktake is gone, and the new start is 15:00.
  EXPECT_EQ(test::ReadBytes(path("QUELBX.STK")),
            "log name\tbegan\tcounted\r\n"
            "AAAAAAA1.LOG\t2026-12-25T15:00:00+01:00\t2026-12-25T15:00:00+01:00\r\n");

  // Cancelled at the question: nothing is shown and nothing changes.
  Storekeeper third;
  third.resume = StocktakeResume::Cancel;
  EXPECT_EQ(RunStocktake(third), 0u);
  EXPECT_EQ(third.asked.size(), 1u);
  EXPECT_TRUE(third.shown.empty());
  EXPECT_TRUE(exists("QUELBX.STK"));
}

TEST_F(StocktakeCommandsTest, AnItemCountedAtAnotherDeskInTheSameStocktakeIsPassedOver) {
  Storekeeper walker;
  walker.answers = {Count(3), Count(7)};
  // While Paper is shown, another desk on the same stocktake counts Pencil.
  walker.meanwhile = [](std::size_t i) {
    // Acts only at the first item; the hook is called again for Ink.
    if (i != 0) return;
    // Held over both steps, so that no other desk sees the booking without its note;
    // NoteCountedLocked expects the lock to be held already.
    const ExclusiveLock lock;
    ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::In, 9, "Count 9", "25/12/2026"}, SetToCount()));
    // The first stamp is the start of the walker's stocktake, which makes this a count in the same
    // one.
    ASSERT_TRUE(NoteCountedLocked("2026-12-25T13:05:00+01:00", "AAAAAAA1.LOG",
                                  "2026-12-25T13:05:00+01:00"));
  };
  // Paper and Ink; Pencil was booked by the other desk and is left out of this run's result,
  // though it does count in the 2/3 shown with Ink.
  EXPECT_EQ(RunStocktake(walker), 2u);
  EXPECT_EQ(Walked(walker), (std::vector<std::string>{"Paper Shelf 1 0/3", "Ink  2/3"}));
  EXPECT_EQ(quantity(1), 9);
  EXPECT_EQ(quantity(3), 7);
  EXPECT_FALSE(exists("QUELBX.STK"));
}

TEST_F(StocktakeCommandsTest, AnItemRemovedMeanwhileDropsOutAndOneMovedIsCountedWhereItIsNow) {
  Storekeeper walker;
  walker.answers = {Count(3), Count(1), Count(6)};
  // While Paper is shown, another desk removes Pencil: Ink moves from number 3 into number 1.
  walker.meanwhile = [](std::size_t i) {
    if (i == 0) {
      ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
    }
  };
  EXPECT_EQ(RunStocktake(walker), 2u);
  // Pencil is still shown because the removal came after the walk had begun. Its count is refused,
  // and with it gone the total falls from 3 to 2.
  EXPECT_EQ(Walked(walker),
            (std::vector<std::string>{"Paper Shelf 1 0/3", "Pencil Shelf 2 1/3", "Ink  1/2"}));
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{std::string(ItemChangedText)}));
  // Ink was number 3 when the walk began; its count of 6 reaches the record that now holds its log
  // name.
  EXPECT_EQ(test::RecordAt(datBytes(), 1).LogName.get(), "AAAAAAA3.LOG");
  EXPECT_EQ(quantity(1), 6);
  EXPECT_EQ(walker.told,
            (std::vector<std::string>{"The stocktake is finished: all 2 items are counted."}));
}

TEST_F(StocktakeCommandsTest, AStocktakeCountedToTheEndElsewhereIsFinishedWhenGivenAgain) {
  Storekeeper first;
  first.answers = {Count(3)};
  RunStocktake(first);
  at(13, 30);
  ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::In, 10, "Count 10", "25/12/2026"}, SetToCount()));
  // With these two and Paper from the first run nothing is left to count, so the second run only
  // closes the stocktake: no question, no item, and a result of 0.
  ASSERT_TRUE(Book({3, "AAAAAAA3.LOG", Direction::In, 0, "Count 0", "25/12/2026"}, SetToCount()));
  Storekeeper second;
  EXPECT_EQ(RunStocktake(second), 0u);
  EXPECT_TRUE(second.asked.empty());
  EXPECT_TRUE(second.shown.empty());
  EXPECT_EQ(second.told, (std::vector<std::string>{"The stocktake begun 25/12/2026 13:05 is "
                                                   "finished: all 3 items are counted."}));
  EXPECT_FALSE(exists("QUELBX.STK"));
}

TEST_F(StocktakeCommandsTest, ACountThatCannotBeBookedShowsTheItemAgain) {
  // The journal cannot take a line: it is a folder.
  std::filesystem::create_directory(path("QUELBX.JNL"));
  Storekeeper walker;
  walker.answers = {Count(3), Skip};
  EXPECT_EQ(RunStocktake(walker), 0u);
  // The failed booking leaves Paper uncounted, so it comes up again at 0/3; Skip then leads on to
  // Pencil, where the answers end.
  EXPECT_EQ(Walked(walker), (std::vector<std::string>{"Paper Shelf 1 0/3", "Paper Shelf 1 0/3",
                                                      "Pencil Shelf 2 0/3"}));
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{std::string(JournalFailedText)}));
  EXPECT_EQ(quantity(2), 3);
  // Nothing was counted, so there is no stocktake on record to go on with.
  EXPECT_FALSE(exists("QUELBX.STK"));
}

TEST_F(StocktakeCommandsTest, AnEmptyRegisterHasNothingToCount) {
  // Replaces the three items made by the fixture.
  MakeRegister({});
  Storekeeper s;
  EXPECT_EQ(RunStocktake(s), 0u);
  EXPECT_EQ(messages_.messages, (std::vector<std::string>{"No stationery found"}));
  EXPECT_TRUE(s.shown.empty());
}

}  // namespace
}  // namespace qb
