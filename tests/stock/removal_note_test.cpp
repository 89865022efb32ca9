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

#include "journal/journal_file.h"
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
  // The length to - from is unsigned, so from must not be greater than to. r is a copy, which
  // leaves the caller's record whole.
  std::memset(reinterpret_cast<char*>(&r) + from, 0, to - from);
  return r;
}

// CompareRecords judges a copy by how it differs from the original: not at all is Exact, by zeros
// within one unbroken stretch is Torn, otherwise None. The stretch may cover bytes that were zero
// already, so the differing bytes need not be adjacent.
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
  // Byte 0 alone is kept here, the log name's length of 12, and that is enough to make the record
  // not a zero one.
  EXPECT_FALSE(IsZeroRecord(Zeroed(pen, 1, RecordSize)));
}

TEST(RemovalNoteTest, TheNoteReadsBackAndACutOneIsNone) {
  // The 5 counts record 0 and four items, so items 1 to 4 are valid. Item 2 goes and the last
  // item, 4, is moved into its place.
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
  // The first "\t2\t" in the text is the item column. Item 5 is refused because 5 records mean
  // items 1 to 4. The character 10 from the end lies in the moved record's hex digits, ahead of
  // the closing CR LF.
  const std::vector<std::string> damaged = {
      text + "more",
      std::string(text).replace(text.find("\t2\t"), 3, "\t0\t"),  // no item 0
      std::string(text).replace(text.find("\t2\t"), 3, "\t5\t"),  // beyond the register
      std::string(text).replace(text.size() - 10, 1, "G"),        // not a hex digit
      RemovalNoteText({5, 4, note.removed, note.moved}),          // the last record moves nothing
      std::string(text.size(), '\0'),
  };
  for (const std::string& d : damaged) EXPECT_FALSE(ParseRemovalNote(d)) << d.substr(0, 90);

  // With its journal line: the journal's size as a last column, the line on a line of its own.
  RemovalNote journaled = note;
  journaled.journal = RemovalJournal{1234,
                                     "2026-12-25T13:05:09+01:00\tanna\tdesk3\tRemove\t"
                                     "AAAAAAA2.LOG\tPaper\t2\t\t"};
  const std::string withLine = RemovalNoteText(journaled);
  EXPECT_TRUE(withLine.starts_with(
      "Records\tItem\tLog\tRemoved record\tMoved record\tJournal size\r\n5\t2\tAAAAAAA2.LOG\t"));
  EXPECT_TRUE(withLine.ends_with("\t1234\r\n" + journaled.journal->line + "\r\n"));
  const auto withLineBack = ParseRemovalNote(withLine);
  ASSERT_TRUE(withLineBack);
  EXPECT_EQ(withLineBack->journal, journaled.journal);
  EXPECT_FALSE(back->journal) << "a note without a line, as copies without a journal wrote it";
  // The cut just after the first row is the telling one: it resembles a complete note of the
  // shorter form, but the sixth column in header and row shows that a journal line should follow.
  for (std::size_t cut = 0; cut < withLine.size(); ++cut)
    ASSERT_FALSE(ParseRemovalNote(withLine.substr(0, cut))) << cut;
  // Taking off the line and its CR LF leaves a text ending in "\t1234\r\n"; one more CR LF then
  // makes an empty journal line.
  const std::string noLine =
      withLine.substr(0, withLine.size() - journaled.journal->line.size() - 2);
  EXPECT_FALSE(ParseRemovalNote(noLine + "\r\n")) << "an empty journal line";
  EXPECT_FALSE(ParseRemovalNote(text.substr(0, text.size() - 2) + "\t1234\r\nline\r\n"))
      << "a journal column under the first line of a note without one";
}

class FinishTest : public test::RegisterTest {
 protected:
  // Tests here count journal lines, so a journal already in the folder must go first. The result
  // of std::remove is ignored, as a missing file is fine.
  FinishTest() { std::remove(path("QUELBX.JNL").c_str()); }
  // The journal's entries.
  std::vector<JournalEntry> journal() const {
    std::vector<JournalEntry> entries;
    const JournalReadStatus s =
        ReadJournal(path("QUELBX.JNL"), [&](const JournalEntry& e) { entries.push_back(e); });
    EXPECT_TRUE(s.damaged.empty());
    EXPECT_EQ(s.cutShort, 0u);
    return entries;
  }
  // The register and logs of items 1 to 4 with a note of the removal of item `n`, the register
  // then as `records` (record 0 and items) and `logs` say.
  void leave(std::uint16_t n, const std::vector<StockRecord>& records) {
    MakeFourItems();
    // Item numbers start at 1 and items_ at 0, so n = 2 names items_[1]. The last item, items_[3],
    // is noted as the moved record unless it is itself the one removed.
    const RemovalNote note{5, n, items_[n - 1],
                           n == 4 ? std::nullopt : std::optional<StockRecord>(items_[3])};
    // A failed ASSERT leaves only this helper, not the test that called it. The register is
    // written last, over the full one from MakeFourItems, so that it holds the stage under test.
    ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), note));
    MakeRegister(records);
  }
  RecordingReporter messages_;
};

// Each row is a state that a desk could have left while removing item 2 or item 4. From each, the
// finish must reach the same register bytes, with the removed log, the note and the item's rows in
// the side files gone and the other items' logs kept.
TEST_F(FinishTest, EveryStageOfAStoppedRemovalIsFinishedToTheRemovalDone) {
  MakeFourItems();
  const StockRecord pencil = items_[0], paper = items_[1], pen = items_[2], eraser = items_[3];
  StockRecord half = paper;  // the move's write half on the disk
  // The first 400 bytes become eraser's and the rest stay paper's, so slot 2 matches neither
  // record. The note still holds both of them whole.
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
    // Journal lines would add up over the cases, and the check below expects exactly one, so each
    // case starts without a journal.
    std::remove(path("QUELBX.JNL").c_str());
    const std::string removedLog = items_[c.n - 1].LogName.get();
    if (c.logErased) std::remove(path(removedLog).c_str());
    const std::string levelsHeader = "log name\tminimum\torder up to\twhere kept\r\n";
    const std::string pencilLevels = "AAAAAAA1.LOG\t1\t5\t\r\n";
    // The removed item's row must go and Pencil's must stay. The removed row stands first here and
    // last in the stocktake file, so both positions are covered.
    test::WriteBytes(path("QUELBX.ITM"),
                     levelsHeader + removedLog + "\t2\t\tBox\r\n" + pencilLevels);
    const std::string stocktakeHeader = "log name\tbegan\tcounted\r\n";
    const std::string pencilCount =
        "AAAAAAA1.LOG\t2026-12-25T09:00:00+01:00\t2026-12-25T09:10:00+01:00\r\n";
    test::WriteBytes(path("QUELBX.STK"),
                     stocktakeHeader + pencilCount + removedLog +
                         "\t2026-12-25T09:00:00+01:00\t2026-12-25T09:20:00+01:00\r\n");
    const std::string done =
        c.n == 4 ? RegisterBytes({pencil, paper, pen}) : RegisterBytes({pencil, eraser, pen});
    // The second pass finds no note and must leave the result as it is; a finish that moved or cut
    // again would lose an item.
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
    EXPECT_EQ(test::ReadBytes(path("QUELBX.ITM")), levelsHeader + pencilLevels)
        << c.what << ": its levels go with it";
    EXPECT_EQ(test::ReadBytes(path("QUELBX.STK")), stocktakeHeader + pencilCount)
        << c.what << ": and its stocktake count";
    // A note without a journal line: one line made at the finishing desk, saying so.
    const std::vector<JournalEntry> lines = journal();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].operation, "Remove");
    EXPECT_EQ(lines[0].logName, removedLog);
    EXPECT_EQ(lines[0].description, items_[c.n - 1].Description.get());
    EXPECT_EQ(lines[0].before, items_[c.n - 1].Quantity);
    // A removal has a quantity before it but none after it, so this field is empty rather than 0.
    EXPECT_EQ(lines[0].after, std::nullopt);
    EXPECT_EQ(lines[0].remark, "finished after it was cut short");
  }
}

// Nine journal states are each run with three register stages, 27 runs in total. The finish must
// leave the noted line in the journal once, keep what stood before it and replace a half-written
// remnant.
TEST_F(FinishTest, TheJournalHoldsTheNotedLineOnceWhereverTheDeskStopped) {
  MakeFourItems();
  const StockRecord pencil = items_[0], paper = items_[1], pen = items_[2], eraser = items_[3];
  const std::string header = JournalHeaderLine() + "\r\n";
  const std::string earlier =
      "2026-12-25T13:00:00+01:00\tbob\tdesk1\tIn\tAAAAAAA1.LOG\tPencil\t0\t1\t\r\n";
  const std::string line =
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tRemove\tAAAAAAA2.LOG\tPaper\t2\t\t";
  // The note records before.size(), so tail is what lies beyond that point. A remnant there, such
  // as the line's first 40 characters, gives way to the whole line, while a complete line is kept
  // and not repeated.
  const struct {
    const char* what;
    std::string before;  // the journal when the line was made ready
    std::string tail;    // what the desk's write left after it
  } journals[] = {
      {"not written", header + earlier, ""},
      {"written", header + earlier, line + "\r\n"},
      {"cut short in the line", header + earlier, line.substr(0, 40)},
      {"cut short before its LF", header + earlier, line + "\r"},
      {"zeroed by a power cut", header + earlier, std::string(30, '\0')},
      {"after a line cut short, not written", header + "2026-12-25T13:0", ""},
      {"after a line cut short, half written", header + "2026-12-25T13:0",
       "\r\n" + line.substr(0, 9)},
      {"into a journal that was missing, not written", "", ""},
      {"into a journal that was missing, cut short", "", header.substr(0, 8)},
  };
  const struct {
    const char* what;
    std::vector<StockRecord> records;
  } stages[] = {
      {"the register not changed yet", {pencil, paper, pen, eraser}},
      {"moved, not cut", {pencil, eraser, pen, eraser}},
      {"cut", {pencil, eraser, pen}},
  };
  for (const auto& j : journals) {
    for (const auto& stage : stages) {
      SCOPED_TRACE(std::string(j.what) + ", " + stage.what);
      MakeFourItems();
      std::remove(path("QUELBX.JNL").c_str());
      RemovalNote note{5, 2, paper, eraser};
      note.journal = RemovalJournal{j.before.size(), line};
      ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), note));
      MakeRegister(stage.records);
      // With both parts empty no file is written, so the finish meets a missing journal rather
      // than an empty one.
      if (!j.before.empty() || !j.tail.empty())
        test::WriteBytes(path("QUELBX.JNL"), j.before + j.tail);
      // An empty start gets the header, a start ending in CR LF is kept, and one cut short gets a
      // CR LF first. So "2026-12-25T13:0" stays as a line of its own and the noted line is not
      // joined to it.
      const std::string expected = (j.before.empty()             ? header
                                    : j.before.ends_with("\r\n") ? j.before
                                                                 : j.before + "\r\n") +
                                   line + "\r\n";
      for (int time = 1; time <= 2; ++time) {
        EXPECT_TRUE(FinishInterruptedRemoval()) << "time " << time;
        EXPECT_EQ(test::ReadBytes(path("QUELBX.JNL")), expected) << "time " << time;
        EXPECT_EQ(datBytes(), RegisterBytes({pencil, eraser, pen}));
        EXPECT_FALSE(exists(RemovalNoteName));
      }
      EXPECT_EQ(messages_.messages, Messages{});
    }
  }
  // Lines a copy wrote after it meanwhile: the desk's line among them is not written again; a
  // journal without it gets it at its end.
  for (const bool among : {true, false}) {
    SCOPED_TRACE(among ? "among them" : "not among them");
    leave(2, {pencil, eraser, pen});
    RemovalNote note{5, 2, paper, eraser};
    note.journal = RemovalJournal{(header + earlier).size(), line};
    ASSERT_TRUE(WriteRemovalNote(RemovalNotePath(), note));
    // The second earlier line also lies beyond the noted size, but it is whole and must stay. The
    // noted line therefore has to be looked for among the later lines, and added after them if it
    // is not there.
    const std::string journal =
        header + earlier + (among ? line + "\r\n" : std::string()) + earlier;
    test::WriteBytes(path("QUELBX.JNL"), journal);
    EXPECT_TRUE(FinishInterruptedRemoval());
    EXPECT_EQ(test::ReadBytes(path("QUELBX.JNL")), journal + (among ? "" : line + "\r\n"));
  }
}

// The note is what lets a later try write the line, so it may go only once the journal has it. The
// second finish runs outside the block, with the fault gone, and adds one line.
TEST_F(FinishTest, AJournalThatCannotTakeTheLineLeavesTheNoteForTheNextTry) {
  MakeFourItems();
  leave(2, {items_[0], items_[3], items_[2]});
  {
    FaultyOs faulty(os());
    ScopedOs use(faulty);
    faulty.failOnPath(OsCall::Open, "QUELBX.JNL", 0, EACCES);
    EXPECT_FALSE(FinishInterruptedRemoval());
  }
  EXPECT_EQ(messages_.messages, Messages{"Could not access journal file"});
  EXPECT_TRUE(exists(RemovalNoteName));
  EXPECT_FALSE(exists("QUELBX.JNL"));
  EXPECT_TRUE(FinishInterruptedRemoval());
  EXPECT_FALSE(exists(RemovalNoteName));
  EXPECT_EQ(journal().size(), 1u);
}

TEST_F(FinishTest, ANoteThatNoLongerFitsTheRegisterChangesNothing) {
  MakeFourItems();
  const StockRecord pencil = items_[0], paper = items_[1], pen = items_[2], eraser = items_[3];
  StockRecord booked = eraser;  // booked on since, by a copy that keeps no note
  booked.Quantity = 40;
  const StockRecord stapler = MakeRecord("AAAAAAA5.LOG", "Stapler", 5);
  // Both the count and the contents must match the note. With Stapler added after the cut there
  // are 5 records again, as noted, but the last is no copy of eraser. With the moved item booked
  // on there are 4, as after a finished cut, but slot 2 is no longer the eraser that was noted.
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
  // Four records with eraser in slot 2 look like a removal already cut, but record 3 carries the
  // removed log's name, so the log must not be erased.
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
    // A single call in the list means the register is not even opened: the failed open of the note
    // settles it.
    EXPECT_EQ(faulty.calls(), std::vector<OsCall>{OsCall::Open}) << "one open, which fails";
  }
  // The register is changed only after the note is whole, so a cut note means there is nothing to
  // finish, and clearing it is enough.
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
    // The first write is the register's, as the message below shows. It fails before the log or
    // the note is removed, so the retry still has both and can start again from the note.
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
