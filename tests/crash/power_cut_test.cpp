// Power cuts: the program's folder lies on an ext4 image mounted through a loop device. Right
// after each operation (the start that creates the register, Add, In, Out, Edit, Remove, Correct,
// Count, a stocktake's count) the image is copied as the disk holds it at that moment, without
// unmounting or syncing; the copy's journal is replayed (e2fsck) and its files are read back
// (debugfs). Every operation that has ended must be on the copy whole: the register and every log
// byte for byte as the program left them, an erased log gone. Mounting needs root and a loop
// device: elsewhere the test is skipped and says why.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "booking/booking_note.h"
#include "crash/flows.h"
#include "crash/loop_disk.h"
#include "journal/journal_file.h"
#include "stock/register_start.h"
#include "stock/stock_file.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// The power goes: the files as the disk holds them now, read from a copy of the image whose
// journal has been replayed. Sets `error` when the copy cannot be read.
Snapshot PowerCut(const test::LoopDisk& disk, std::string& error) {
  const fs::path copy = disk.work() / "cut.img";
  const fs::path out = disk.work() / "cut";
  fs::copy_file(disk.image(), copy, fs::copy_options::overwrite_existing);
  const std::string failed = test::ReadBackCopy(copy, out);
  if (!failed.empty()) error = failed;
  return Take(out.string());
}

// A booking's note is cleared without a sync: one that the power cut brings back must name a
// booking that is whole on the disk, its record holding the quantity after it and its two lines
// standing where the note says, so that its finishing leaves everything as it is. Such a note is
// taken out of `disk`; what is wrong with one is said.
std::string SettledNote(Snapshot& disk) {
  const auto it = disk.find(std::string(BookingNoteName));
  if (it == disk.end()) return "";
  const std::optional<BookingNote> note = ParseBookingNote(it->second);
  if (!note) return "a damaged booking note came back";
  const auto holds = [&](const std::string& name, const std::string& line, off_t at) {
    const auto file = disk.find(name);
    return file != disk.end() &&
           file->second.compare(static_cast<std::size_t>(at), line.size() + 2, line + "\r\n") == 0;
  };
  const std::string& reg = disk[std::string(StockFileName)];
  if ((note->item + 1) * RecordSize > reg.size() ||
      test::RecordAt(reg, note->item).Quantity != note->after)
    return "the booking note's record lacks its quantity";
  if (!holds(note->logName, note->logLine, note->logLineAt))
    return "the booking note's log line is not in its place";
  if (!holds("QUELBX.JNL", note->journalLine, note->journalLineAt))
    return "the booking note's journal line is not in its place";
  disk.erase(it);
  return "";
}

// What differs between the folder as the program left it and as the disk held it.
std::string Differences(const Snapshot& shown, const Snapshot& disk) {
  std::ostringstream out;
  for (const auto& [name, bytes] : shown) {
    const auto it = disk.find(name);
    if (it == disk.end())
      out << name << " (" << bytes.size() << " bytes) is missing; ";
    else if (it->second != bytes)
      out << name << " holds " << it->second.size() << " bytes instead of " << bytes.size()
          << (it->second.size() == bytes.size() ? " (others)" : "") << "; ";
  }
  for (const auto& [name, bytes] : disk)
    if (!shown.count(name)) out << name << " (" << bytes.size() << " bytes) came back; ";
  return out.str();
}

TEST(PowerCut, EveryOperationThatEndedIsOnTheDisk) {
  const test::LoopDisk disk;
  if (!disk.whyNot().empty()) GTEST_SKIP() << "power cut test skipped: " << disk.whyNot();
  RecordingReporter messages;
  ProgramDir = disk.folder() + "/";
  std::string error;
  auto expectOnDisk = [&](const std::string& what) {
    const Snapshot shown = Take(disk.folder());
    Snapshot cut = PowerCut(disk, error);
    ASSERT_EQ(error, "") << what;
    EXPECT_EQ(SettledNote(cut), "") << "after " << what;
    EXPECT_EQ(Differences(shown, cut), "") << "after " << what;
    EXPECT_EQ(messages.messages, std::vector<std::string>{}) << what;
  };

  ASSERT_EQ(StartRegister(), RegisterStart::Ready);
  expectOnDisk("the start that created the register");
  const Op ops[] = {
      {Kind::Add, 0, "Pencil", 10, 1},
      {Kind::Add, 0, "Paper", 5, 2},
      {Kind::Add, 0, "Pen", 3, 3},
      {Kind::In, 1, "Delivery", 392, 0},
      {Kind::Out, 2, "Office", 2, 0},
      {Kind::Edit, 3, "Pen, blue", 0, 0},
      {Kind::Remove, 1, "", 0, 0},
      {Kind::In, 1, "Second delivery", 7, 0},
      {Kind::Correct, 1, "", 0, 0},
      {Kind::Remove, 2, "", 0, 0},
      {Kind::Add, 0, "Ruler", 1, 4},
      {Kind::Add, 0, "Tape", 8, 5},
      // The first count of a stocktake writes QUELBX.STK anew, the second (of three items)
      // appends to it.
      {Kind::Stocktake, 0, "", 4, 0},
      {Kind::Stocktake, 0, "Box", 2, 0},
      {Kind::Count, 1, "Shelf", 6, 0},
  };
  for (const Op& op : ops) {
    EXPECT_TRUE(RunFlow(op)) << op;
    std::ostringstream what;
    what << op;
    expectOnDisk(what.str());
    if (HasFatalFailure()) break;
  }
  StockFile.close();
  // The journal on the disk: one line for each change, in the order they were made.
  std::vector<std::string> operations;
  const JournalReadStatus journal =
      ReadJournal(disk.folder() + "/QUELBX.JNL",
                  [&](const JournalEntry& e) { operations.push_back(e.operation); });
  EXPECT_TRUE(journal.readable && journal.damaged.empty() && journal.cutShort == 0);
  // The journal names a correction an Undo, and a stocktake's count a Count.
  std::vector<std::string> expected;
  for (const Op& op : ops)
    expected.emplace_back(op.kind == Kind::Correct     ? "Undo"
                          : op.kind == Kind::Stocktake ? "Count"
                                                       : KindName(op.kind));
  EXPECT_EQ(operations, expected);
}

}  // namespace
}  // namespace qb
