// A removal's note and the finishing of a removal that a desk left part way: from every stage a
// stopped removal can leave, one finish gives the register of the removal done, once; a note that
// no longer fits the register changes nothing; and without a note nothing is read.

#include "stock/removal_note.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "stock/record_copy.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using test::MakeRecord;
using test::RecordBytes;
using test::RegisterBytes;
using Messages = std::vector<std::string>;

// `r` with bytes [from, to) zeroed, as a power cut during a shortening leaves the last record.
StockRecord Zeroed(StockRecord r, std::size_t from, std::size_t to) {
  std::memset(reinterpret_cast<char*>(&r) + from, 0, to - from);
  return r;
}

TEST(RecordCopyTest, ATornCopyIsTheOriginalButForOneZeroedStretch) {
  const StockRecord pen = MakeRecord("AAAAAAA3.LOG", "Pen", 3);
  StockRecord changed = pen;
  changed.Quantity = 4;
  // Log name bytes 2 and 3 kept between two zeroed stretches.
  const StockRecord twoStretches = Zeroed(Zeroed(pen, 0, 2), 4, 10);
  const struct {
    const char* what;
    StockRecord copy;
    RecordCopy expected;
  } cases[] = {
      {"the same bytes", pen, RecordCopy::Exact},
      {"zeroed from the start", Zeroed(pen, 0, 254), RecordCopy::Torn},
      {"zeroed in the middle, over zeros of its own too", Zeroed(pen, 5, 600), RecordCopy::Torn},
      {"zeroed to the end", Zeroed(pen, 300, RecordSize), RecordCopy::Torn},
      {"zeroed whole", StockRecord{}, RecordCopy::Torn},
      {"two zeroed stretches with kept bytes between", twoStretches, RecordCopy::None},
      {"another byte", changed, RecordCopy::None},
      {"another item", MakeRecord("AAAAAAA4.LOG", "Pen", 3), RecordCopy::None},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareRecords(c.copy, pen), c.expected) << c.what;
  EXPECT_TRUE(IsZeroRecord(StockRecord{}));
  EXPECT_FALSE(IsZeroRecord(Zeroed(pen, 1, RecordSize)));
}

TEST(RemovalNoteTest, TheNoteReadsBackAndACutOneIsNone) {
  const RemovalNote note{5, 2, MakeRecord("AAAAAAA2.LOG", "Paper", 2),
                         MakeRecord("AAAAAAA4.LOG", "eraser", 4)};
  const std::string text = RemovalNoteText(note);
  EXPECT_TRUE(
      text.starts_with("Records\tItem\tLog\tRemoved record\tMoved record\r\n5\t2\t"
                       "AAAAAAA2.LOG\t0C41414141414141322E4C4F47"))
      << text.substr(0, 80);
  const auto back = ParseRemovalNote(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->records, 5u);
  EXPECT_EQ(back->item, 2u);
  EXPECT_EQ(RecordBytes(back->removed), RecordBytes(note.removed));
  ASSERT_TRUE(back->moved);
  EXPECT_EQ(RecordBytes(*back->moved), RecordBytes(*note.moved));
  // Written part way when a crash came: no note, since the register is changed only after it.
  for (std::size_t cut = 0; cut < text.size(); ++cut)
    ASSERT_FALSE(ParseRemovalNote(text.substr(0, cut))) << cut;
  const RemovalNote last{5, 4, MakeRecord("AAAAAAA4.LOG", "eraser", 4), std::nullopt};
  const auto lastBack = ParseRemovalNote(RemovalNoteText(last));
  ASSERT_TRUE(lastBack);
  EXPECT_FALSE(lastBack->moved);
  const std::vector<std::string> damaged = {
      text + "more",
      std::string(text).replace(text.find("\t2\t"), 3, "\t0\t"),  // no item 0
      std::string(text).replace(text.find("\t2\t"), 3, "\t5\t"),  // beyond the register
      std::string(text).replace(text.size() - 10, 1, "G"),        // not a hex digit
      RemovalNoteText({5, 4, note.removed, note.moved}),          // the last record moves nothing
      std::string(text.size(), '\0'),
  };
  for (const std::string& d : damaged) EXPECT_FALSE(ParseRemovalNote(d)) << d.substr(0, 90);
}

class FinishTest : public test::RegisterTest {
 protected:
  // The register and logs of items 1 to 4 with a note of the removal of item `n`, the register
  // then as `records` (record 0 and items) and `logs` say.
  void leave(std::uint16_t n, const std::vector<StockRecord>& records) {
    MakeFourItems();
    const RemovalNote note{5, n, items_[n - 1],
                           n == 4 ? std::nullopt : std::optional<StockRecord>(items_[3])};
    ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), note));
    MakeRegister(records);
  }
  RecordingReporter messages_;
};

TEST_F(FinishTest, EveryStageOfAStoppedRemovalIsFinishedToTheRemovalDone) {
  MakeFourItems();
  const StockRecord pencil = items_[0], paper = items_[1], pen = items_[2], eraser = items_[3];
  StockRecord half = paper;  // the move's write half on the disk
  std::memcpy(static_cast<void*>(&half), &eraser, 400);
  const struct {
    const char* what;
    std::uint16_t n;
    std::vector<StockRecord> records;
    bool logErased;
  } cases[] = {
      {"noted, nothing changed yet", 2, {pencil, paper, pen, eraser}, false},
      {"moved in part", 2, {pencil, half, pen, eraser}, false},
      {"moved, not cut", 2, {pencil, eraser, pen, eraser}, false},
      {"moved, the cut torn in part", 2, {pencil, eraser, pen, Zeroed(eraser, 0, 254)}, false},
      {"moved, the cut torn whole", 2, {pencil, eraser, pen, StockRecord{}}, false},
      {"cut, the log still there", 2, {pencil, eraser, pen}, false},
      {"cut, the log erased, the note left", 2, {pencil, eraser, pen}, true},
      {"the last item noted", 4, {pencil, paper, pen, eraser}, false},
      {"the last item's cut torn", 4, {pencil, paper, pen, Zeroed(eraser, 0, 700)}, false},
      {"the last item's cut torn whole", 4, {pencil, paper, pen, StockRecord{}}, false},
      {"the last item cut", 4, {pencil, paper, pen}, false},
  };
  for (const auto& c : cases) {
    leave(c.n, c.records);
    const std::string removedLog = items_[c.n - 1].LogName.get();
    if (c.logErased) std::remove(path(removedLog).c_str());
    const std::string done =
        c.n == 4 ? RegisterBytes({pencil, paper, pen}) : RegisterBytes({pencil, eraser, pen});
    for (int time = 1; time <= 2; ++time) {
      EXPECT_TRUE(FinishInterruptedRemoval()) << c.what;
      EXPECT_EQ(datBytes(), done) << c.what << ", time " << time;
      EXPECT_FALSE(exists(removedLog)) << c.what;
      EXPECT_FALSE(exists(RemovalNoteName)) << c.what;
    }
    for (const StockRecord& r : items_)
      if (r.LogName.view() != removedLog) {
        EXPECT_TRUE(exists(r.LogName.view())) << c.what;
      }
    EXPECT_EQ(messages_.messages, Messages{}) << c.what;
  }
}

TEST_F(FinishTest, ANoteThatNoLongerFitsTheRegisterChangesNothing) {
  MakeFourItems();
  const StockRecord pencil = items_[0], paper = items_[1], pen = items_[2], eraser = items_[3];
  StockRecord booked = eraser;  // booked on since, by a copy that keeps no note
  booked.Quantity = 40;
  const StockRecord stapler = MakeRecord("AAAAAAA5.LOG", "Stapler", 5);
  const struct {
    const char* what;
    std::uint16_t n;
    std::vector<StockRecord> records;
  } cases[] = {
      {"cut, then the moved item booked on", 2, {pencil, booked, pen}},
      {"cut, then an item added", 2, {pencil, eraser, pen, stapler}},
      {"the last record no copy of the moved one", 2, {pencil, paper, pen, booked}},
      {"cut twice since", 2, {pencil, eraser}},
      {"the last item cut, another added", 4, {pencil, paper, pen, stapler}},
  };
  for (const auto& c : cases) {
    leave(c.n, c.records);
    const std::string before = datBytes();
    EXPECT_TRUE(FinishInterruptedRemoval()) << c.what;
    EXPECT_EQ(datBytes(), before) << c.what;
    EXPECT_TRUE(exists(items_[c.n - 1].LogName.view())) << c.what << ": the log is kept";
    EXPECT_FALSE(exists(RemovalNoteName)) << c.what << ": the note is cleared";
  }
  // A log that a record still names is nobody's to erase.
  leave(2, {pencil, eraser, MakeRecord("AAAAAAA2.LOG", "Paper again", 7)});
  EXPECT_TRUE(FinishInterruptedRemoval());
  EXPECT_TRUE(exists("AAAAAAA2.LOG"));
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(FinishTest, WithoutANoteNothingIsReadAndADamagedNoteIsCleared) {
  MakeFourItems();
  const std::string before = datBytes();
  {
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    EXPECT_TRUE(FinishInterruptedRemoval());
    EXPECT_EQ(faulty.calls(), std::vector<OsCall>{OsCall::Open}) << "one open, which fails";
  }
  test::WriteBytes(path(RemovalNoteName), "Records\tItem\tLog\tRemo");  // cut while written
  EXPECT_TRUE(FinishInterruptedRemoval());
  EXPECT_FALSE(exists(RemovalNoteName));
  EXPECT_EQ(datBytes(), before);
  EXPECT_EQ(messages_.messages, Messages{});
}

TEST_F(FinishTest, AFailedStepLeavesTheRemovalForTheNextTry) {
  MakeFourItems();
  leave(2, items_);
  const std::string before = datBytes();
  {
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    faulty.failOn(OsCall::Write, 1, EIO);
    EXPECT_FALSE(FinishInterruptedRemoval());
  }
  EXPECT_EQ(messages_.messages, Messages{"Error writing database file"});
  EXPECT_TRUE(exists(RemovalNoteName));
  EXPECT_TRUE(exists("AAAAAAA2.LOG"));
  EXPECT_TRUE(FinishInterruptedRemoval());
  EXPECT_EQ(datBytes(), RegisterBytes({items_[0], items_[3], items_[2]}));
  EXPECT_FALSE(exists("AAAAAAA2.LOG"));
}

}  // namespace
}  // namespace qb
