// What the journal costs a change on the disk: every kind of change writes its line to QUELBX.JNL
// in one write and syncs it once, and adds no other write or sync to the change's own (the
// register's, the log's, QUELBX.ITM's); only the change that makes the journal syncs the folder
// once more, for the new file's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "logs/log_writer.h"
#include "stock/item_levels.h"
#include "support/faulty_os.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using test::MakeRecord;

class JournalWritesTest : public test::RegisterTest {
 protected:
  JournalWritesTest() : faulty_(os()), scoped_(faulty_) {}

  // Pencil 10 and Paper 20 with their logs; the journal holds one line already when `journal`.
  void MakeTwoItems(bool journal) {
    MakeRegister(
        {MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Paper", 20)});
    for (const char* log : {"AAAAAAA1.LOG", "AAAAAAA2.LOG"})
      test::WriteBytes(path(log), LogHeader("x"));
    std::filesystem::remove(path("QUELBX.JNL"));
    if (journal) {
      ASSERT_TRUE(
          Book({2, "AAAAAAA2.LOG", Direction::In, 1, "first", "25/12/2026"}, AddOrSubtract()));
    }
  }
  long count(const std::vector<std::string>& paths, const std::string& p) const {
    return std::count(paths.begin(), paths.end(), p);
  }

  FaultyOs faulty_;
  ScopedOs scoped_;
  RecordingReporter messages_;
};

TEST_F(JournalWritesTest, EveryChangeAddsOneWriteAndOneSyncOfTheJournal) {
  const AddOrSubtract move;
  const struct {
    const char* change;
    std::function<bool()> make;
  } cases[] = {
      {"In",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 5, "a", "25/12/2026"}, move);
       }},
      {"Out",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::Out, 5, "a", "25/12/2026"}, move);
       }},
      {"Count",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 7, CountRemark(7, ""), "25/12/2026"},
                     SetToCount());
       }},
      {"Undo",
       [&] {
         return Book({1, "AAAAAAA1.LOG", Direction::In, 3, "Undo", "25/12/2026"}, UndoLine());
       }},
      {"Add",
       [&] {
         return StoreNewItem({"Pen", 4, "25/12/2026", "BBBBBBB1.LOG"}).has_value();
       }},
      {"Edit", [&] { return StoreDescription(1, "AAAAAAA1.LOG", "Pencil HB"); }},
      {"Remove", [&] { return RemovePickedItem(1, "AAAAAAA1.LOG"); }},
      {"Levels",
       [&] {
         return StoreItemLevels(1, "AAAAAAA1.LOG", {5, 20, "Shelf 2"});
       }},
  };
  const std::string journal = path("QUELBX.JNL");
  for (const auto& c : cases) {
    // The journal there: one write and one sync of it, and no sync of the folder for it.
    MakeTwoItems(true);
    faulty_.clearCalls();
    ASSERT_TRUE(c.make()) << c.change;
    EXPECT_EQ(count(faulty_.written(), journal), 1) << c.change;
    EXPECT_EQ(count(faulty_.synced(), journal), 1) << c.change;
    const std::vector<std::string> synced = faulty_.synced();
    const std::vector<std::string> written = faulty_.written();
    const long allSyncs = static_cast<long>(synced.size());
    const long folderSyncs = count(synced, dir_) + count(synced, ProgramDir);

    // The journal made by the change: the same, and one more sync, of the folder.
    MakeTwoItems(false);
    faulty_.clearCalls();
    ASSERT_TRUE(c.make()) << c.change;
    EXPECT_EQ(count(faulty_.written(), journal), 1) << c.change;
    EXPECT_EQ(count(faulty_.synced(), journal), 1) << c.change;
    EXPECT_EQ(static_cast<long>(faulty_.synced().size()), allSyncs + 1) << c.change;
    EXPECT_EQ(count(faulty_.synced(), dir_) + count(faulty_.synced(), ProgramDir), folderSyncs + 1)
        << c.change;
    // Everything else is the change's own, as many calls either way.
    EXPECT_EQ(faulty_.written().size(), written.size()) << c.change;
  }
  EXPECT_EQ(messages_.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace qb
