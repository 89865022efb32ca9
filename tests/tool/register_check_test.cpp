// The rules of check, over facts made up in the test: a clean register, each problem on its own,
// what --repair may mend, and how often a log is read.

#include "tool/register_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qb {
namespace {

// Compares the problems found in a register, its side files and its journal with the expected
// ones, order included. Fixture holds made-up facts, a folder listing and the result of reading
// each log; check() hands them to CheckRegister with a callback that answers from the map and
// counts the reads. A test builds items that agree with their logs, then breaks something and
// looks at what comes back. The side file and journal checks take a parsed table or a read status
// instead of a listing. Record is the size in bytes of one record, from which item() works out the
// register's size.
constexpr std::uint64_t Record = 770;

// A folder and a register made up for one case.
struct Fixture {
  RegisterFacts facts;
  std::vector<std::string> names;        // the folder's files
  std::map<std::string, LogFacts> logs;  // what reading each one gives
  std::map<std::string, int> reads;      // how often each was read

  // Adds item n with its log, whose last balance equals the quantity.
  Fixture& item(const std::string& log, std::int16_t quantity) {
    facts.items.push_back({log, quantity});
    // One record more than there are items, for record 0: two items make 3 * 770 = 2310 bytes. The
    // size is worked out anew at each call, so a test that adds stray bytes must do so after its
    // last item().
    facts.size = (facts.items.size() + 1) * Record;
    // A name already known keeps its first balance and is listed once, so two items can share one
    // log.
    if (logs.count(log) == 0) {
      names.push_back(log);
      // The first value is an errno, 0 for a read that worked; the second is the last balance,
      // nullopt when there is none.
      logs[log] = {0, quantity};
    }
    return *this;
  }
  std::vector<Problem> check() {
    return CheckRegister(facts, names, [this](const std::string& name) {
      ++reads[name];
      // at() throws for a name without an entry, so a check that reads a log the case did not
      // provide fails the test.
      return logs.at(name);
    });
  }
};

std::vector<std::string> Texts(const std::vector<Problem>& problems) {
  std::vector<std::string> texts;
  for (const Problem& p : problems) texts.push_back(p.text);
  return texts;
}

TEST(RegisterCheckTest, ACleanRegisterHasNoProblem) {
  Fixture f;
  f.item("AAAAAAAA.LOG", 10).item("BBBBBBBB.LOG", -5).item("CCCCCCCC.LOG", 0);
  f.names.push_back("QUELBX.DAT");
  f.names.push_back("QUELBX.PAL");
  f.names.push_back("notes.txt");
  EXPECT_EQ(Texts(f.check()), std::vector<std::string>{});
  // Empty registers too: 0 bytes, and record 0 alone.
  for (const std::uint64_t size : {std::uint64_t{0}, Record}) {
    Fixture empty;
    empty.facts.size = size;
    EXPECT_TRUE(empty.check().empty()) << size;
  }
}

TEST(RegisterCheckTest, NamesEachProblemWithItsItem) {
  struct Case {
    const char* what;
    // Changes a fixture that already holds item 1 (AAAAAAAA.LOG, 10) and item 2 (BBBBBBBB.LOG,
    // -5); items[1] is therefore item 2.
    std::function<void(Fixture&)> make;
    std::vector<std::string> texts;
    std::vector<ProblemKind> kinds;
  } cases[] = {
      {"partial record",
       [](Fixture& f) { f.facts.size += 100; },
       {"QUELBX.DAT: ends in a partial record of 100 bytes"},
       {ProblemKind::PartialRecord}},
      {"shared log",
       [](Fixture& f) { f.item("AAAAAAAA.LOG", 10); },
       {"item 3: log AAAAAAAA.LOG is also the log of item 1"},
       {ProblemKind::SharedLog}},
      {"bad log names",
       [](Fixture& f) {
         // Both files stay in the folder, but no item names them any longer: the two bad names
         // bring two orphans as well, four problems in all.
         f.facts.items[0].logName = "aaaaaaaa.log";
         f.facts.items[1].logName = "../etc.LOG";
       },
       {"item 1: \"aaaaaaaa.log\" is not a log name (eight characters 0-9 or A-Z and .LOG)",
        "item 2: \"../etc.LOG\" is not a log name (eight characters 0-9 or A-Z and .LOG)",
        "log AAAAAAAA.LOG belongs to no item", "log BBBBBBBB.LOG belongs to no item"},
       {ProblemKind::BadLogName, ProblemKind::BadLogName, ProblemKind::OrphanLog,
        ProblemKind::OrphanLog}},
      {"missing log",
       [](Fixture& f) { f.names.erase(f.names.begin() + 1); },
       {"item 2: log BBBBBBBB.LOG is missing"},
       {ProblemKind::MissingLog}},
      {"lower-case log",
       [](Fixture& f) {
         // The entry under the new name has the same balance, -5, so the letter case is the only
         // thing wrong.
         f.names[1] = "bbbbbbbb.log";
         f.logs["bbbbbbbb.log"] = {0, -5};
       },
       {"item 2: log BBBBBBBB.LOG is there only as bbbbbbbb.log"},
       {ProblemKind::OtherCaseLog}},
      {"orphan logs, in any case",
       [](Fixture& f) {
         // The expected order puts yyyyyyyy.log before ZZZZZZZZ.LOG, though it is added later and
         // a comparison by bytes would put capitals first.
         f.names.push_back("ZZZZZZZZ.LOG");
         f.names.push_back("yyyyyyyy.log");
         f.names.push_back("short.LOG");  // no log name in any case: not a log
       },
       {"log yyyyyyyy.log belongs to no item", "log ZZZZZZZZ.LOG belongs to no item"},
       {ProblemKind::OrphanLog, ProblemKind::OrphanLog}},
      {"quantity that differs",
       [](Fixture& f) { f.facts.items[1].quantity = 7; },
       {"item 2: quantity 7 differs from the last balance -5 in log BBBBBBBB.LOG"},
       {ProblemKind::QuantityDiffers}},
      {"log without movement lines",
       [](Fixture& f) {
         f.logs["BBBBBBBB.LOG"] = {0, std::nullopt};
       },
       {"item 2: log BBBBBBBB.LOG holds no movement line"},
       {ProblemKind::NoMovementLine}},
      {"log that cannot be read",
       [](Fixture& f) {
         f.logs["BBBBBBBB.LOG"] = {EIO, std::nullopt};
       },
       {"item 2: log BBBBBBBB.LOG cannot be read: Input/output error"},
       {ProblemKind::UnreadableLog}},
      {"log that is a symbolic link, which no log read follows",
       [](Fixture& f) {
         // ELOOP is what opening a symbolic link with O_NOFOLLOW gives. It gets a wording of its
         // own, but the same kind as the failed read above.
         f.logs["BBBBBBBB.LOG"] = {ELOOP, std::nullopt};
       },
       {"item 2: log BBBBBBBB.LOG is a symbolic link, which is not followed; it is left for a "
        "person"},
       {ProblemKind::UnreadableLog}},
      {"log under another case that is a symbolic link: left, not mended",
       [](Fixture& f) {
         f.names.erase(std::find(f.names.begin(), f.names.end(), "BBBBBBBB.LOG"));
         // logs gets no entry for this name, so reading the log under it would throw.
         f.names.push_back("bbbbbbbb.log");
         f.facts.linkedNames.insert("bbbbbbbb.log");
       },
       {"item 2: log BBBBBBBB.LOG is there only as bbbbbbbb.log, a symbolic link or no plain "
        "file, which is left for a person"},
       {ProblemKind::OtherCaseLog}},
      {"leftover copy of an interrupted removal",
       [](Fixture& f) {
         // The same items as in the shared log case. leftoverCopyOf, which counts from 1, turns
         // the finding into LeftoverCopy, and no SharedLog is added to it.
         f.item("AAAAAAAA.LOG", 10);
         f.facts.leftoverCopyOf = 1;
       },
       {"item 3: a copy of item 1 left by a removal that was interrupted"},
       {ProblemKind::LeftoverCopy}},
      {"torn copy of an interrupted removal",
       [](Fixture& f) {
         f.item("", 10);
         f.facts.leftoverCopyOf = 1;
         // This flag changes the wording, not the kind.
         f.facts.leftoverTorn = true;
       },
       {"item 3: a torn copy of item 1 left by a removal that was interrupted"},
       {ProblemKind::LeftoverCopy}},
      {"removal recorded in its note",
       [](Fixture& f) {
         // The note about item 1 must not hide another fault: items 2 and 3 share a log, and that
         // is still named, after the note.
         f.item("BBBBBBBB.LOG", -5);
         f.facts.pendingRemoval = RegisterFacts::PendingRemoval{1, "AAAAAAAA.LOG"};
       },
       {"QUELBX.RMV: the removal of item 1 (log AAAAAAAA.LOG) was interrupted; the next change "
        "finishes it",
        "item 3: log BBBBBBBB.LOG is also the log of item 2"},
       {ProblemKind::PendingRemoval, ProblemKind::SharedLog}},
      {"booking recorded in its note",
       [](Fixture& f) {
         f.facts.pendingBooking = RegisterFacts::PendingBooking{2, "BBBBBBBB.LOG"};
       },
       {"QUELBX.BKG: the booking on item 2 (log BBBBBBBB.LOG) was interrupted; the next change "
        "finishes it"},
       {ProblemKind::PendingBooking}},
  };
  for (const Case& c : cases) {
    // Each case gets a new fixture, with its items in place before make runs, because the changes
    // index into them.
    Fixture f;
    f.item("AAAAAAAA.LOG", 10).item("BBBBBBBB.LOG", -5);
    c.make(f);
    const std::vector<Problem> problems = f.check();
    EXPECT_EQ(Texts(problems), c.texts) << c.what;
    std::vector<ProblemKind> kinds;
    for (const Problem& p : problems) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
}

TEST(RegisterCheckTest, MoreItemsThanNumbersReachIsNamedOnce) {
  Fixture f;
  // Filled directly, not by item(), so size, names and logs have to be set by hand to match: 65536
  // items and record 0 make 65537 records.
  f.facts.items.assign(65536, {"AAAAAAAA.LOG", 1});
  f.facts.size = 65537 * Record;
  f.names = {"AAAAAAAA.LOG"};
  f.logs["AAAAAAAA.LOG"] = {0, 1};
  const std::vector<Problem> problems = f.check();
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0].text,
            "QUELBX.DAT: holds 65536 items, more than the 65535 that item numbers reach");
  EXPECT_EQ(f.reads["AAAAAAAA.LOG"], 1) << "a log is read once, however many items share it";
  // 65535 items are as many as numbers reach.
  f.facts.items.resize(65535);
  f.facts.size = 65536 * Record;
  // The items still share one log, so problems remain and at(0) has one to return; it just may not
  // be TooManyItems.
  EXPECT_NE(f.check().at(0).kind, ProblemKind::TooManyItems);
}

TEST(RegisterCheckTest, OnlyWhatIsSafeIsMendable) {
  Fixture f;
  // Item 4 names the log of item 1 and adds no file, so names holds three entries, and names[1]
  // and names[2] are the logs of items 2 and 3.
  f.item("AAAAAAAA.LOG", 10)
      .item("BBBBBBBB.LOG", 3)
      .item("CCCCCCCC.LOG", 4)
      .item("AAAAAAAA.LOG", 10);
  f.facts.size += 5;            // partial record: mendable
  f.facts.leftoverCopyOf = 1;   // item 4 copies item 1: mendable
  f.names[1] = "bbbbbbbb.log";  // one other form of the name: mendable, renamed
  f.logs["bbbbbbbb.log"] = {0, 3};
  f.names[2] = "cccccccc.log";  // two other forms: left for a person
  f.names.push_back("Cccccccc.Log");
  f.logs["cccccccc.log"] = {0, 4};
  f.logs["Cccccccc.Log"] = {0, 4};
  f.facts.items[0].quantity = 9;  // a quantity that differs: left for a person
  const std::vector<Problem> problems = f.check();
  ASSERT_EQ(problems.size(), 5u) << testing::PrintToString(Texts(problems));
  EXPECT_EQ(problems[0].kind, ProblemKind::PartialRecord);
  EXPECT_TRUE(problems[0].mendable);
  EXPECT_EQ(problems[1].kind, ProblemKind::QuantityDiffers);
  EXPECT_FALSE(problems[1].mendable);
  EXPECT_EQ(problems[2].kind, ProblemKind::OtherCaseLog);
  EXPECT_TRUE(problems[2].mendable);
  // For a log in another letter case, file is the form found in the folder and target the one the
  // item asks for.
  EXPECT_EQ(problems[2].file, "bbbbbbbb.log");
  EXPECT_EQ(problems[2].target, "BBBBBBBB.LOG");
  EXPECT_EQ(problems[3].text,
            "item 3: log CCCCCCCC.LOG is there only as Cccccccc.Log, cccccccc.log");
  // With two candidates for one log there is no single file to rename.
  EXPECT_FALSE(problems[3].mendable);
  EXPECT_EQ(problems[4].kind, ProblemKind::LeftoverCopy);
  EXPECT_TRUE(problems[4].mendable);
}

TEST(RegisterCheckTest, SideFileLinesAreNamedByPathAndLineAndOnlyRepeatsAndOrphansAreMendable) {
  Fixture f;
  f.item("AAAAAAAA.LOG", 1).item("BBBBBBBB.LOG", 2);
  SideTableSchema schema;
  schema.columns = {"log name", "value"};
  // Refuses a line by its value alone. The table as a whole still parses, as the ASSERT below
  // requires.
  schema.readable = [](const std::vector<std::string>& fields) { return fields[1] != "bad"; };
  SideTable table("/d/QUELBX.XYZ", schema);
  ASSERT_TRUE(
      table.parse("log name\tvalue\r\n"
                  "AAAAAAAA.LOG\t1\r\n"
                  "ZZZZZZZZ.LOG\t2\r\n"
                  "BBBBBBBB.LOG\tbad\r\n"
                  "AAAAAAAA.LOG\t3\r\n"
                  "BBBBBBBB.LOG\t4\r\n"));
  const std::vector<Problem> problems = CheckSideTable(table, f.facts);
  EXPECT_EQ(Texts(problems), (std::vector<std::string>{
                                 "/d/QUELBX.XYZ, line 4: the line cannot be read",
                                 "/d/QUELBX.XYZ, line 5: AAAAAAAA.LOG is on line 2 already",
                                 "/d/QUELBX.XYZ, line 3: ZZZZZZZZ.LOG belongs to no item",
                             }));
  const struct {
    ProblemKind kind;
    bool mendable;
    std::string target;
    std::size_t line;
  } expected[] = {{ProblemKind::SideFileLine, false, "", 4},
                  {ProblemKind::SideFileRepeat, true, "AAAAAAAA.LOG", 5},
                  {ProblemKind::SideFileOrphan, true, "ZZZZZZZZ.LOG", 3}};
  ASSERT_EQ(problems.size(), std::size(expected));
  for (std::size_t i = 0; i < problems.size(); ++i) {
    SCOPED_TRACE(problems[i].text);
    EXPECT_EQ(problems[i].kind, expected[i].kind);
    EXPECT_EQ(problems[i].mendable, expected[i].mendable);
    EXPECT_EQ(problems[i].target, expected[i].target);
    EXPECT_EQ(problems[i].line, expected[i].line);
    EXPECT_EQ(problems[i].file, "/d/QUELBX.XYZ");
  }
  // The line read after the unreadable one of its key is a row: BBBBBBBB.LOG has its line.
  EXPECT_EQ(table.lineOf("BBBBBBBB.LOG"), 6u);
}

TEST(RegisterCheckTest, JournalLinesThatCannotBeReadAreNamedAndNoneIsMendable) {
  const struct {
    const char* what;
    // Whether the journal could be read, the numbers of its damaged lines, and the number of a
    // torn last line, 0 for none.
    JournalReadStatus read;
    std::vector<std::string> texts;
  } cases[] = {
      {"a clean journal", {true, {}, 0}, {}},
      {"damaged lines and a torn last one",
       {true, {3, 7}, 9},
       {"/d/QUELBX.JNL, line 3: the line cannot be read",
        "/d/QUELBX.JNL, line 7: the line cannot be read",
        "/d/QUELBX.JNL, line 9: the last line has no line end (cut short while it was written)"}},
      {"a journal that cannot be read", {false, {}, 0}, {"/d/QUELBX.JNL: cannot be read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Problem> problems = CheckJournal("/d/QUELBX.JNL", c.read);
    EXPECT_EQ(Texts(problems), c.texts);
    for (const Problem& p : problems) EXPECT_FALSE(p.mendable) << p.text;
  }
}

}  // namespace
}  // namespace qb
