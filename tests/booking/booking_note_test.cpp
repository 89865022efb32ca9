// A booking's note and the finishing of a booking that a desk left part way: the note reads back
// whole or not at all; from the folder as a stop at each of a booking's write points leaves it,
// and from what a power cut may leave of its appends, one finish gives the booking whole (the
// record, one log line, one journal line) or nothing; a note that no longer fits the register,
// or a damaged one, changes nothing.

#include "booking/booking_note.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "booking/booking_rules.h"
#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;
using test::ReadBytes;
using test::WriteBytes;
using Snapshot = std::map<std::string, std::string>;

TEST(BookingNoteTest, TheNoteReadsBackAndACutOneIsNone) {
  // A remark may hold any byte, a tab and a CR LF among them.
  const BookingNote note{2,
                         "AAAAAAA2.LOG",
                         10,
                         -5,
                         904,
                         906,
                         std::nullopt,
                         61,
                         "05/03/2024    a\tb\r\nc",
                         "2024-03-05T09:30:00+01:00\tanna"};
  const std::string text = BookingNoteText(note);
  EXPECT_TRUE(
      text.starts_with("Item\tLog\tBefore\tAfter\tLog size\tLog line at\tJournal "
                       "size\tJournal line at\tLog line\tJournal line\r\n"
                       "2\tAAAAAAA2.LOG\t10\t-5\t904\t906\t\t61\t30352F"))
      << text;
  const auto back = ParseBookingNote(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->item, 2);
  EXPECT_EQ(back->logName, "AAAAAAA2.LOG");
  EXPECT_EQ(back->before, 10);
  EXPECT_EQ(back->after, -5);
  EXPECT_EQ(back->logSize, 904);
  EXPECT_EQ(back->logLineAt, 906);
  EXPECT_EQ(back->journalSize, std::nullopt);
  EXPECT_EQ(back->journalLineAt, 61);
  EXPECT_EQ(back->logLine, note.logLine);
  EXPECT_EQ(back->journalLine, note.journalLine);
  // Written part way when a crash came: no note, since the record changes only after it.
  for (std::size_t cut = 0; cut < text.size(); ++cut)
    ASSERT_FALSE(ParseBookingNote(text.substr(0, cut))) << cut;
  const struct {
    const char* what;
    std::string from, to;
  } damaged[] = {
      {"no log name", "AAAAAAA2.LOG", "../etc.LOG"},
      {"item 0", "\r\n2\t", "\r\n0\t"},
      {"a quantity out of range", "\t-5\t", "\t40000\t"},
      {"odd hex", "\t30352F", "\t30352"},
  };
  for (const auto& d : damaged) {
    std::string t = text;
    t.replace(t.find(d.from), d.from.size(), d.to);
    EXPECT_FALSE(ParseBookingNote(t)) << d.what;
  }
}

class BookingFinishTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    ProgramDir = dir_ + "/";
    MakeFourItems();
  }
  Snapshot take() const {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      // An empty note is no note.
      if (name == LockFileName || (name == BookingNoteName && e.file_size() == 0)) continue;
      s[name] = ReadBytes(e.path().string());
    }
    return s;
  }
  void restore(const Snapshot& s) {
    StockFile.close();
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    for (const auto& [name, bytes] : s) WriteBytes(path(name), bytes);
    StockFile.openOrCreate(datPath_);
  }
  // Books `b`, keeping the folder as it stands after each of the booking's write points: what a
  // desk stopped there leaves.
  std::vector<Snapshot> bookKeepingEachPoint(const Booking& b, const BookingRule& rule) {
    std::vector<Snapshot> points;
    FaultyOs faulty(os());
    faulty.setWritePointHook([&](OsCall) { points.push_back(take()); });
    ScopedOs use(faulty);
    EXPECT_TRUE(Book(b, rule));
    return points;
  }
  // Finishes what the folder holds, as the next change does.
  bool finish() {
    const ExclusiveLock lock;
    return lock && FinishInterruptedBooking();
  }
  RecordingReporter messages_;
};

TEST_F(BookingFinishTest, AStopAtEveryWritePointEndsInTheWholeBookingOrNone) {
  const AddOrSubtract move;
  const SetToCount count;
  const struct {
    const char* what;
    Booking booking;
    const BookingRule* rule;
    bool logExists;
    bool journalExists;
  } cases[] = {
      {"In", {1, "AAAAAAA1.LOG", Direction::In, 5, "x", "05/03/2024"}, &move, true, true},
      {"Out on a log to be made, and no journal yet",
       {2, "AAAAAAA2.LOG", Direction::Out, 7, "y", "05/03/2024"},
       &move,
       false,
       false},
      {"a count that finds the book right",
       {3, "AAAAAAA3.LOG", Direction::In, 3, "", "05/03/2024"},
       &count,
       true,
       true},
  };
  for (const auto& c : cases) {
    SetUp();
    if (!c.logExists) fs::remove(path(c.booking.logName));
    if (c.journalExists) WriteBytes(JournalPath(), JournalHeaderLine() + "\r\n");
    const Snapshot before = take();
    const std::vector<Snapshot> points = bookKeepingEachPoint(c.booking, *c.rule);
    const Snapshot after = take();
    ASSERT_NE(before, after) << c.what;
    ASSERT_GE(points.size(), 5u) << c.what;
    int whole = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      restore(points[k]);
      ASSERT_TRUE(finish()) << c.what << ", stopped after write point " << k + 1;
      const Snapshot got = take();
      EXPECT_TRUE(got == before || got == after)
          << c.what << ", stopped after write point " << k + 1;
      whole += got == after ? 1 : 0;
      // Finishing again changes nothing: no line twice.
      ASSERT_TRUE(finish());
      EXPECT_EQ(take(), got) << c.what << ", finished twice after write point " << k + 1;
    }
    EXPECT_GT(whole, 1) << c.what << ": stops after the record are completed";
    EXPECT_EQ(messages_.messages, std::vector<std::string>{}) << c.what;
  }
}

TEST_F(BookingFinishTest, WhatAPowerCutLeavesOfAnAppendIsCompletedToTheWholeBooking) {
  const AddOrSubtract move;
  // A Ctrl+Z tail within the log's last 128 bytes, a second one before it: the line goes where
  // the booking cut, not at the earlier one.
  WriteBytes(path("AAAAAAA1.LOG"),
             "head\r\n" + std::string(40, 'a') + "\x1a" + std::string(60, 'b') + "\x1a" + "zz");
  WriteBytes(JournalPath(), JournalHeaderLine() + "\r\n");
  const Snapshot before = take();
  const std::vector<Snapshot> points =
      bookKeepingEachPoint({1, "AAAAAAA1.LOG", Direction::In, 5, "x", "05/03/2024"}, move);
  const Snapshot after = take();
  // The state just after the record's sync: the note and the new record, the lines not yet in.
  Snapshot recorded;
  for (const Snapshot& p : points)
    if (p.count(std::string(BookingNoteName)) && p.at("QUELBX.DAT") == after.at("QUELBX.DAT") &&
        p.at("AAAAAAA1.LOG") == before.at("AAAAAAA1.LOG")) {
      recorded = p;
      break;
    }
  ASSERT_FALSE(recorded.empty());
  const std::string logAfter = after.at("AAAAAAA1.LOG");
  const std::string jnlAfter = after.at("QUELBX.JNL");
  const std::string logCut = before.at("AAAAAAA1.LOG").substr(0, 6 + 40 + 1 + 60);
  const struct {
    const char* what;
    std::string log;
    std::string journal;
  } cases[] = {
      {"the log cut at its Ctrl+Z, the line not in", logCut, before.at("QUELBX.JNL")},
      {"the log line cut short", logAfter.substr(0, logAfter.size() - 9), before.at("QUELBX.JNL")},
      {"the log line's tail zeroed", logAfter.substr(0, logAfter.size() - 9) + std::string(9, '\0'),
       before.at("QUELBX.JNL")},
      {"the journal line cut short", logAfter, jnlAfter.substr(0, jnlAfter.size() - 20)},
      {"the journal line zeroed", logAfter,
       before.at("QUELBX.JNL") +
           std::string(jnlAfter.size() - before.at("QUELBX.JNL").size(), '\0')},
      {"both lines in, the note not yet cleared", logAfter, jnlAfter},
  };
  for (const auto& c : cases) {
    Snapshot s = recorded;
    s["AAAAAAA1.LOG"] = c.log;
    s["QUELBX.JNL"] = c.journal;
    restore(s);
    ASSERT_TRUE(finish()) << c.what;
    EXPECT_EQ(take(), after) << c.what;
  }
  EXPECT_EQ(messages_.messages, std::vector<std::string>{});
}

TEST_F(BookingFinishTest, ANoteThatNoLongerFitsOrIsDamagedChangesNothing) {
  const AddOrSubtract move;
  const std::vector<Snapshot> points =
      bookKeepingEachPoint({1, "AAAAAAA1.LOG", Direction::In, 5, "x", "05/03/2024"}, move);
  const Snapshot after = take();
  std::string note;
  for (const Snapshot& p : points)
    if (p.count(std::string(BookingNoteName))) note = p.at(std::string(BookingNoteName));
  ASSERT_TRUE(ParseBookingNote(note));
  const StockRecord pencil = MakeRecord("AAAAAAA1.LOG", "Pencil", 1);
  const struct {
    const char* what;
    std::string noteText;
    StockRecord first;  // item 1 as the folder holds it
    std::vector<std::string> messages;
  } cases[] = {
      {"another desk's copy that keeps no note booked since",
       note,
       MakeRecord("AAAAAAA1.LOG", "Pencil", 9),
       {}},
      {"another item in its place", note, MakeRecord("AAAAAAA9.LOG", "Ruler", 6), {}},
      {"damaged",
       note.substr(0, note.size() - 1) + "X",
       pencil,
       {"The booking note " + dir_ + "/QUELBX.BKG is damaged and was dropped."}},
  };
  for (const auto& c : cases) {
    SetUp();
    messages_.messages.clear();
    items_[0] = c.first;
    MakeRegister(items_);
    const std::string log = after.at("AAAAAAA1.LOG");
    WriteBytes(path("AAAAAAA1.LOG"), "log");
    WriteBytes(path(BookingNoteName), c.noteText);
    Snapshot expected = take();
    expected.erase(std::string(BookingNoteName));
    ASSERT_TRUE(finish()) << c.what;
    EXPECT_EQ(take(), expected) << c.what << ": nothing changed, the note cleared";
    EXPECT_EQ(messages_.messages, c.messages) << c.what;
  }
}

}  // namespace
}  // namespace qb
