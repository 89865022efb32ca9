// An import that fails part way, on a disk that fills or a step that fails, leaves the register
// and every file of its folder as they were before it began.

#include "tool/import_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "stock/stock_file.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/posix_os.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

class ImportCommandTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    MakeFourItems();
    StockFile.close();
    // The lock file is made by the first lock; a folder that has one is the same after it.
    std::ofstream(path("QUELBX.LCK")).flush();
    std::string csv = "description,quantity\r\n";
    for (int i = 1; i <= 5; ++i)
      csv += "Imported " + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    csvFolder_.write("items.csv", csv);
  }
  // Every file of the program folder and its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(ProgramDir))
      out[e.path().filename().string()] = test::ReadBytes(e.path().string());
    return out;
  }
  int import() {
    Output out(devNull_);
    const int code = ImportCommand(csvFolder_.file("items.csv"), out);
    StockFile.close();
    return code;
  }
  // Imports once over `real` with the writes counted into `writes`, then puts the folder back as
  // it was (`before`): the files the import made removed and those of `changed` written back.
  void dryRun(PosixOs& real, const std::map<std::string, std::string>& before,
              const std::vector<std::string>& changed, int& writes) {
    {
      FaultyOs counting(real);
      counting.setWritePointHook([&](OsCall call) { writes += call == OsCall::Write; });
      ScopedOs scoped(counting);
      ASSERT_EQ(import(), ExitDone);
    }
    for (const auto& e : fs::directory_iterator(ProgramDir))
      if (!before.contains(e.path().filename().string())) fs::remove(e.path());
    for (const std::string& name : changed) test::WriteBytes(path(name), before.at(name));
    ASSERT_EQ(files(), before);
  }
  void TearDown() override {
    ::close(devNull_);
    RegisterTest::TearDown();
  }

  test::TempFolder csvFolder_{"qb_import_csv"};
  int devNull_ = ::open("/dev/null", O_WRONLY);
  RecordingReporter messages_{RecordingReporter::Text::Utf8};
};

TEST_F(ImportCommandTest, AFailureAtAnyStepLeavesTheFolderAsItWas) {
  struct Case {
    const char* what;
    OsCall call;
    const char* pathPart;  // for an open
    int nth;
    int error;
    std::string message;
  } cases[] = {
      {"the first log cannot be made", OsCall::Open, ".LOG", 1, ENOSPC, "Could not create "},
      {"the fourth log cannot be made", OsCall::Open, ".LOG", 4, ENOSPC, "Could not create "},
      {"a log's lines do not fit", OsCall::Write, "", 3, ENOSPC, "Could not write "},
      {"the logs do not reach the disk", OsCall::Syncfs, "", 1, EIO, "Could not sync "},
      {"the records do not fit", OsCall::Write, "", 6, ENOSPC, "Could not write "},
      {"the records do not reach the disk", OsCall::Fsync, "", 1, EIO, "Could not write "},
  };
  const std::map<std::string, std::string> before = files();
  PosixOs real;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyOs faulty(real);
    faulty.failOnPath(c.call, c.pathPart, c.nth, c.error);
    messages_.messages.clear();
    {
      ScopedOs scoped(faulty);
      EXPECT_EQ(import(), ExitCannot);
    }
    EXPECT_EQ(files(), before);
    ASSERT_EQ(messages_.messages.size(), 2u) << testing::PrintToString(messages_.messages);
    EXPECT_EQ(messages_.messages[0].rfind(c.message, 0), 0u) << messages_.messages[0];
    EXPECT_NE(messages_.messages[0].find(std::strerror(c.error)), std::string::npos);
    EXPECT_EQ(messages_.messages[1], csvFolder_.file("items.csv") + ": nothing was imported");
  }
  // And with nothing failing, the five items follow the four, each with its log and its line
  // in the journal.
  EXPECT_EQ(import(), ExitDone);
  EXPECT_EQ(datBytes().size(), 10 * RecordSize);
  EXPECT_EQ(files().size(), before.size() + 6);
  std::vector<JournalEntry> journal;
  ReadJournal(path("QUELBX.JNL"), [&](const JournalEntry& e) { journal.push_back(e); });
  ASSERT_EQ(journal.size(), 5u);
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const StockRecord r = test::RecordAt(datBytes(), 5 + i);
    EXPECT_EQ(journal[i].operation, "Import");
    EXPECT_EQ(journal[i].logName, r.LogName.get());
    EXPECT_EQ(journal[i].description, "Imported " + std::to_string(i + 1));
    EXPECT_EQ(journal[i].before, std::nullopt);
    EXPECT_EQ(journal[i].after, static_cast<int>(i + 1));
  }
}

TEST_F(ImportCommandTest, AJournalThatCannotTakeTheLinesImportsNothing) {
  const std::map<std::string, std::string> before = files();
  PosixOs real;
  // A dry run counts the writes: the journal's is the last but the output's.
  int writes = 0;
  ASSERT_NO_FATAL_FAILURE(dryRun(real, before, {"QUELBX.DAT"}, writes));
  for (const bool refusedFirst : {true, false}) {
    SCOPED_TRACE(refusedFirst ? "refused before the records" : "failed after them");
    FaultyOs faulty(real);
    if (refusedFirst) {
      test::WriteBytes(path("QUELBX.JNL"), JournalHeaderLine() + "\r\n");
      faulty.failOnPath(OsCall::Open, "QUELBX.JNL", 0, EACCES);
    } else {
      faulty.failOn(OsCall::Write, writes - 1, EIO);
    }
    const std::map<std::string, std::string> start = files();
    messages_.messages.clear();
    {
      ScopedOs scoped(faulty);
      EXPECT_EQ(import(), ExitCannot);
    }
    EXPECT_EQ(files(), start);
    EXPECT_EQ(messages_.messages,
              (std::vector<std::string>{std::string(JournalFailedText),
                                        csvFolder_.file("items.csv") + ": nothing was imported"}));
    fs::remove(path("QUELBX.JNL"));
  }
  EXPECT_EQ(files(), before);
}

// The disk itself full: a small tmpfs with room for the register and a few logs.
TEST_F(ImportCommandTest, AFullDiskLeavesTheFolderAsItWas) {
  const std::string mount = dir_ + "/disk";
  fs::create_directory(mount);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=32k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                 << "); the same steps fail through FaultyOs above";
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.is_regular_file()) fs::copy_file(e.path(), mount / e.path().filename());
  ProgramDir = mount + "/";
  std::string csv = "description,quantity\n";
  for (int i = 1; i <= 100; ++i) csv += "Item " + std::to_string(i) + ",19998\n";
  csvFolder_.write("items.csv", csv);
  const std::map<std::string, std::string> before = files();
  EXPECT_EQ(import(), ExitCannot);
  EXPECT_EQ(files(), before);
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_NE(messages_.messages[0].find(std::strerror(ENOSPC)), std::string::npos)
      << messages_.messages[0];
  ::umount2(mount.c_str(), MNT_DETACH);
}

TEST_F(ImportCommandTest, TheLevelsGoInWithTheItemsOrNotAtAll) {
  // The levels file holds a line of an item there already; two of the three new items have levels.
  test::WriteBytes(path("QUELBX.ITM"),
                   "log name\tminimum\torder up to\twhere kept\r\nAAAAAAA1.LOG\t1\t\tDrawer\r\n");
  csvFolder_.write("items.csv",
                   "description,quantity,minimum,order_up_to,where_kept\r\n"
                   "Folders,4,2,10,Shelf 3\r\n"
                   "Clips,9,,,\r\n"
                   "Labels,1,,5,\r\n");
  const std::map<std::string, std::string> before = files();
  PosixOs real;
  // A dry run counts the writes: the journal's is the last but the output's.
  int writes = 0;
  ASSERT_NO_FATAL_FAILURE(dryRun(real, before, {"QUELBX.DAT", "QUELBX.ITM"}, writes));
  struct Case {
    const char* what;
    std::function<void(FaultyOs&)> fault;
    std::string message;
  } cases[] = {
      {"the levels file cannot be rewritten",
       [](FaultyOs& f) { f.failOnPath(OsCall::Open, "QUELBX.IT$", 1, ENOSPC); },
       "Could not write " + path("QUELBX.ITM")},
      {"the journal fails after the levels went in",
       [&](FaultyOs& f) { f.failOn(OsCall::Write, writes - 1, EIO); },
       std::string(JournalFailedText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyOs faulty(real);
    c.fault(faulty);
    messages_.messages.clear();
    {
      ScopedOs scoped(faulty);
      EXPECT_EQ(import(), ExitCannot);
    }
    EXPECT_EQ(files(), before);
    ASSERT_FALSE(messages_.messages.empty());
    EXPECT_EQ(messages_.messages.front().rfind(c.message, 0), 0u) << messages_.messages.front();
    EXPECT_EQ(messages_.messages.back(), csvFolder_.file("items.csv") + ": nothing was imported");
  }
  // Imported, each new item's levels go by its log name, beside the line that was there, and on
  // the journal after its Import line as the Levels command writes them.
  ASSERT_EQ(import(), ExitDone);
  const std::string folders = test::RecordAt(datBytes(), 5).LogName.get();
  const std::string labels = test::RecordAt(datBytes(), 7).LogName.get();
  EXPECT_EQ(test::ReadBytes(path("QUELBX.ITM")),
            before.at("QUELBX.ITM") + folders + "\t2\t10\tShelf 3\r\n" + labels + "\t\t5\t\r\n");
  std::vector<std::string> journal;
  ReadJournal(path("QUELBX.JNL"), [&](const JournalEntry& e) {
    journal.push_back(e.operation + " " + e.description + " " +
                      (e.before ? std::to_string(*e.before) : "-") + " " +
                      std::to_string(e.after.value_or(0)) + " " + e.remark);
  });
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "Import Folders - 4 ",
                "Levels Folders 4 4 minimum 2, order up to 10, kept Shelf 3 (was no levels)",
                "Import Clips - 9 ",
                "Import Labels - 1 ",
                "Levels Labels 1 1 order up to 5 (was no levels)",
            }));
}

}  // namespace
}  // namespace qb
