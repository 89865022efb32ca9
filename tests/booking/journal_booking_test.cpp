// Every change through the booking service adds exactly one journal line, with who made it,
// when, and the quantity before and after; a change whose line cannot be written is not made,
// and one whose line fails to go in at the end is taken back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "booking/booking_note.h"
#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "logs/log_writer.h"
#include "stock/register_lock.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::ReadBytes;
using Messages = std::vector<std::string>;

class JournalBookingTest : public test::RegisterTest {
 protected:
  // faulty_ wraps the OS in use before the test, and scoped_ then puts faulty_ in its place, so
  // the bookings run on a fixed clock and desk and can be made to fail.
  JournalBookingTest() : faulty_(os()), scoped_(faulty_) {
    // The last value is the offset from UTC in minutes: 60 appears as +01:00 in the journal's
    // time, "2026-12-25T13:05:09+01:00".
    faulty_.setTime({{25, 12, 2026}, 13, 5, 9, 60});
    faulty_.setDesk({"anna", "desk3"});
  }
  // Pencil 10, Paper 20, Pen 30, each with its log.
  void MakeThreeItems() {
    items_ = {MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 20),
              MakeRecord("AAAAAAA3.LOG", "Pen", 30)};
    MakeRegister(items_);
    for (const StockRecord& r : items_) test::WriteBytes(path(r.LogName.view()), LogHeader("x"));
  }
  // Reads the journal back through the program's own reader. An unreadable file or a damaged line
  // fails the test here, though the entries read so far are still returned.
  std::vector<JournalEntry> journal() const {
    std::vector<JournalEntry> entries;
    const JournalReadStatus s =
        ReadJournal(path("QUELBX.JNL"), [&](const JournalEntry& e) { entries.push_back(e); });
    EXPECT_TRUE(s.readable && s.damaged.empty());
    return entries;
  }
  using Snapshot = std::map<std::string, std::string>;
  // Takes the journal, the register, the logs and any removal note together, so one comparison
  // shows that a refused change left none of them different. Folders are passed over, which
  // matters where a test puts one in the journal's place.
  Snapshot snapshot() const {
    Snapshot s;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      // The booking note stays between bookings, empty: an empty note is no note.
      if (e.path().filename() != LockFileName && e.is_regular_file() &&
          !(e.path().filename() == BookingNoteName && e.file_size() == 0))
        s[e.path().filename()] = ReadBytes(e.path());
    return s;
  }
  // Must stay declared before scoped_: members are built in this order and destroyed in reverse,
  // so the wrapper exists for as long as scoped_ refers to it.
  FaultyOs faulty_;
  ScopedOs scoped_;
  RecordingReporter messages_;
};

TEST_F(JournalBookingTest, EachChangeWritesOneLineWithTheQuantityBeforeAndAfter) {
  const SetToCount count;
  const AddOrSubtract move;
  const struct {
    const char* operation;
    std::function<bool()> change;
    const char* logName;
    const char* description;
    // Empty means that there is no quantity on that side: an Add has none before, a Remove none
    // after. An Edit has the same quantity on both sides.
    std::optional<int> before, after;
    const char* remark;
  } cases[] = {
      {"In",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "Delivery", "25/12/2026"}, move);
       },
       "AAAAAAA1.LOG", "Pencil", 10, 15, "Delivery"},
      {"Out",
       [&] {
         return Book({2, "AAAAAAA2.LOG", Direction::Out, 25, "Office", "25/12/2026"}, move);
       },
       "AAAAAAA2.LOG", "Paper", 20, -5, "Office"},
      {"Count",
       [&] {
         // The journal takes the quantities around the change, not the number moved: a count of 28
         // on 30 gives 30 and 28, although the direction entered is In.
         return Book({3, "AAAAAAA3.LOG", Direction::In, 28, CountRemark(28, "shelf"), "25/12/2026"},
                     count);
       },
       "AAAAAAA3.LOG", "Pen", 30, 28, "Count 28 shelf"},
      {"Count",
       [&] {
         // A count that finds what is there moves nothing, yet it still gets its line, with 30
         // before and after.
         return Book({3, "AAAAAAA3.LOG", Direction::In, 30, CountRemark(30, ""), "25/12/2026"},
                     count);
       },
       "AAAAAAA3.LOG", "Pen", 30, 30, "Count 30"},
      {"Add",
       [&] {
         return StoreNewItem({"Stapler", 7, "25/12/2026", "BBBBBBB1.LOG"}).has_value();
       },
       "BBBBBBB1.LOG", "Stapler", std::nullopt, 7, ""},
      {"Edit", [&] { return StoreDescription(2, "AAAAAAA2.LOG", "Paper A4"); }, "AAAAAAA2.LOG",
       "Paper A4", 20, 20, "Formerly: Paper"},
      // A Remove keeps the item's last description and quantity.
      {"Remove", [&] { return RemovePickedItem(1, "AAAAAAA1.LOG"); }, "AAAAAAA1.LOG", "Pencil", 10,
       std::nullopt, ""},
  };
  for (const auto& c : cases) {
    MakeThreeItems();
    // Without this the lines of the cases before would add up, and the check for exactly one line
    // would fail from the second case on.
    std::filesystem::remove(path("QUELBX.JNL"));
    ASSERT_TRUE(c.change()) << c.operation;
    const std::vector<JournalEntry> lines = journal();
    ASSERT_EQ(lines.size(), 1u) << c.operation;
    const JournalEntry& e = lines[0];
    EXPECT_EQ(e.time, "2026-12-25T13:05:09+01:00");
    EXPECT_EQ(e.login, "anna");
    EXPECT_EQ(e.host, "desk3");
    EXPECT_EQ(e.operation, c.operation);
    EXPECT_EQ(e.logName, c.logName) << c.operation;
    EXPECT_EQ(e.description, c.description) << c.operation;
    EXPECT_EQ(e.before, c.before) << c.operation;
    EXPECT_EQ(e.after, c.after) << c.operation;
    EXPECT_EQ(e.remark, c.remark) << c.operation;
  }
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(JournalBookingTest, ASecondChangeAddsOneLineInOneWriteAndOneSync) {
  MakeThreeItems();
  const AddOrSubtract move;
  ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::In, 5, "a", "25/12/2026"}, move));
  // The first booking may have had to make the journal. Forgetting its calls leaves only those of
  // a booking on a journal that is already there.
  faulty_.clearCalls();
  ASSERT_TRUE(Book({1, "AAAAAAA1.LOG", Direction::In, 5, "b", "25/12/2026"}, move));
  const std::vector<std::string>& synced = faulty_.synced();
  EXPECT_EQ(std::count(synced.begin(), synced.end(), path("QUELBX.JNL")), 1);
  EXPECT_EQ(journal().size(), 2u);
}

// Each of the five kinds of change meets each broken journal. The change must return false, give
// the journal's message and no other, and leave every regular file as it was.
TEST_F(JournalBookingTest, AChangeWhoseLineCannotBeWrittenIsNotMade) {
  const AddOrSubtract move;
  const struct {
    const char* what;
    std::function<void()> breakJournal;
  } journals[] = {
      {"a folder in its place", [&] { std::filesystem::create_directory(path("QUELBX.JNL")); }},
      {"one that cannot be opened",
       [&] {
         test::WriteBytes(path("QUELBX.JNL"), JournalHeaderLine() + "\r\n");
         faulty_.failOnPath(OsCall::Open, "QUELBX.JNL", 0, EACCES);
       }},
  };
  const struct {
    const char* what;
    std::function<bool()> change;
  } changes[] = {
      {"In",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "x", "25/12/2026"}, move);
       }},
      {"Add",
       [&] {
         return StoreNewItem({"Stapler", 7, "25/12/2026", "BBBBBBB1.LOG"}).has_value();
       }},
      {"Edit", [&] { return StoreDescription(2, "AAAAAAA2.LOG", "Paper A4"); }},
      {"Remove", [&] { return RemovePickedItem(1, "AAAAAAA1.LOG"); }},
      {"Levels",
       [&] {
         return StoreItemLevels(3, "AAAAAAA3.LOG", {1, 5, "Box"});
       }},
  };
  for (const auto& j : journals) {
    for (const auto& c : changes) {
      MakeThreeItems();
      // The round before may have left a folder or a file under this name; remove_all takes away
      // either.
      std::filesystem::remove_all(path("QUELBX.JNL"));
      faulty_.clearFaults();
      j.breakJournal();
      messages_.messages.clear();
      // Taken after the journal is broken, so that the header written by the second way of
      // breaking it counts as the state to be kept.
      const Snapshot before = snapshot();
      EXPECT_FALSE(c.change()) << j.what << ", " << c.what;
      EXPECT_EQ(messages_.messages, Messages{std::string(JournalFailedText)})
          << j.what << ", " << c.what;
      EXPECT_TRUE(before == snapshot()) << j.what << ", " << c.what;
      faulty_.clearFaults();
    }
  }
}

TEST_F(JournalBookingTest, AChangeWhoseLineFailsAtTheEndIsTakenBack) {
  const AddOrSubtract move;
  const struct {
    const char* what;
    std::function<bool()> change;
    // When false, the booking itself makes the log. Taking it back must then remove the whole file
    // and not just its line, since the snapshot holds no such log.
    bool logExists;
  } changes[] = {
      {"In",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "x", "25/12/2026"}, move);
       },
       true},
      {"In on an item whose log is made by it",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "x", "25/12/2026"}, move);
       },
       false},
      {"Add",
       [&] {
         return StoreNewItem({"Stapler", 7, "25/12/2026", "BBBBBBB1.LOG"}).has_value();
       },
       true},
      {"Edit", [&] { return StoreDescription(2, "AAAAAAA2.LOG", "Paper A4"); }, true},
  };
  for (const auto& c : changes) {
    // A journal with a line already: the failing line is cut off again.
    const auto prepare = [&] {
      // Runs once before the dry run and once before the failing run. Both must start from the
      // same bytes, or the number of writes counted in the first would not fit the second.
      MakeThreeItems();
      for (const char* left : {"QUELBX.JNL", "BBBBBBB1.LOG"}) std::filesystem::remove(path(left));
      // Storing the description the item already has leaves the item as it is but puts a line into
      // the journal.
      ASSERT_TRUE(StoreDescription(3, "AAAAAAA3.LOG", "Pen"));
      if (!c.logExists) std::filesystem::remove(path("AAAAAAA1.LOG"));
    };
    prepare();
    // Compared with the folder after the second prepare(), not the first. That works because the
    // fixed clock and desk give the journal line of prepare() the same bytes both times.
    const Snapshot before = snapshot();
    // The journal's write is the change's last.
    int writes = 0;
    faulty_.setWritePointHook([&](OsCall call) {
      if (call == OsCall::Write) ++writes;
    });
    ASSERT_TRUE(c.change()) << c.what << ": a dry run counts its writes";
    // The hook has to go before prepare() runs again: the writes made there would raise the count,
    // and the fault below would be set for a write that never comes.
    faulty_.setWritePointHook({});
    prepare();
    messages_.messages.clear();
    // The count of the dry run is also the number of its last write, so everything before the
    // journal's line succeeds and has to be undone.
    faulty_.failOn(OsCall::Write, writes, EIO);
    EXPECT_FALSE(c.change()) << c.what;
    faulty_.clearFaults();
    EXPECT_EQ(messages_.messages, Messages{std::string(JournalFailedText)}) << c.what;
    EXPECT_TRUE(before == snapshot()) << c.what;
  }
}

// The first two faults strike while the line goes in, before the register is touched. The last two
// strike after it, so the line already written must be taken out again and the message is the
// removal's own.
TEST_F(JournalBookingTest, ARemovalWhoseLineFailsIsNotMadeAndOneThatFailsLaterTakesItsLineBack) {
  const struct {
    const char* what;
    OsCall call;
    const char* path;  // the file whose call fails
    Messages messages;
  } faults[] = {
      {"the journal's write", OsCall::Write, "QUELBX.JNL", {std::string(JournalFailedText)}},
      {"the journal's sync", OsCall::Fsync, "QUELBX.JNL", {std::string(JournalFailedText)}},
      {"the register's write, after the line went in",
       OsCall::Write,
       "QUELBX.DAT",
       {"Error deleting record"}},
      {"the register's cut, after the line went in",
       OsCall::Ftruncate,
       "QUELBX.DAT",
       {"Error deleting record"}},
  };
  // With the journal missing at the start, taking the line back means that the file itself must be
  // gone: one left with only its header would differ from the snapshot.
  for (const bool journalThere : {true, false}) {
    for (const auto& f : faults) {
      SCOPED_TRACE(std::string(f.what) + (journalThere ? "" : ", the journal missing"));
      MakeThreeItems();
      std::filesystem::remove(path("QUELBX.JNL"));
      if (journalThere) {
        ASSERT_TRUE(StoreDescription(3, "AAAAAAA3.LOG", "Pen"));
      }
      const Snapshot before = snapshot();
      messages_.messages.clear();
      // Set only after the preparation, whose own edit writes to the same journal and register.
      faulty_.failOnPath(f.call, f.path, 1, EIO);
      EXPECT_FALSE(RemovePickedItem(1, "AAAAAAA1.LOG"));
      faulty_.clearFaults();
      EXPECT_EQ(messages_.messages, f.messages);
      EXPECT_TRUE(before == snapshot()) << "the register, its logs, the journal as they were, "
                                           "and no note left";
    }
  }
  // And once the journal takes it, the removal is made with its line.
  MakeThreeItems();
  std::filesystem::remove(path("QUELBX.JNL"));
  messages_.messages.clear();
  EXPECT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  EXPECT_EQ(messages_.messages, Messages{});
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0].operation, "Remove");
  EXPECT_FALSE(exists("QUELBX.RMV"));
}

TEST_F(JournalBookingTest, ARemovalsLineGoesInAfterItsNoteAndBeforeTheRegisterChanges) {
  MakeThreeItems();
  std::filesystem::remove(path("QUELBX.JNL"));
  // Drops the syncs made so far, so that the first one found for a file belongs to the removal.
  faulty_.clearCalls();
  ASSERT_TRUE(RemovePickedItem(1, "AAAAAAA1.LOG"));
  const std::vector<std::string>& synced = faulty_.synced();
  // Gives the position of the first sync of a file. One that was never synced gets the length of
  // the list, which puts it after all the others.
  const auto at = [&](const std::string& name) {
    return std::find(synced.begin(), synced.end(), path(name)) - synced.begin();
  };
  // The note has to be on the disk first, so that a removal cut short can be finished from it, and
  // the line has to be there before the register changes.
  EXPECT_LT(at("QUELBX.RMV"), at("QUELBX.JNL"));
  EXPECT_LT(at("QUELBX.JNL"), at("QUELBX.DAT"));
  // The journal was removed above, so this single sync covers the making of the file as well as
  // its line.
  EXPECT_EQ(std::count(synced.begin(), synced.end(), path("QUELBX.JNL")), 1)
      << "one sync of the journal";
}

}  // namespace
}  // namespace qb
