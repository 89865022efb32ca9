// Crash consistency: every write point of Add, In, Out, Edit, Remove, Correct, Count and a
// stocktake's count is a place where the process may die. A sweep of random operations runs each
// operation once to its end, then once per write point in a child process that is killed with
// SIGKILL at that point, and checks the folder as the next start of the program finds it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "booking/booking_note.h"
#include "booking/booking_rules.h"
#include "crash/flows.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "stock/item_list.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/register_start.h"
#include "stock/stock_file.h"
#include "stocktake/stocktake_progress.h"
#include "support/faulty_os.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

void Restore(const std::string& dir, const Snapshot& s) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  for (const auto& [name, bytes] : s) test::WriteBytes(dir + "/" + name, bytes);
}

std::optional<std::string> Lookup(const Snapshot& s, const std::string& name) {
  auto it = s.find(name);
  if (it == s.end()) return std::nullopt;
  return it->second;
}

// Runs `op` in a child that starts the register as the program does and, when killAt > 0,
// dies by SIGKILL right after the killAt-th write point. Returns the number of write points
// when the child ran to its end, or -1 when it was killed.
int RunInChild(const std::string& dir, const Op& op, int killAt) {
  const pid_t pid = fork();
  if (pid == 0) {
    RecordingReporter quiet;
    FaultyOs faulty(os());
    faulty.setDate({5, 3, 2024});
    faulty.setTime({{5, 3, 2024}, 9, 30, 0, 60});
    faulty.setClock(op.clock);
    ScopedOs use(faulty);
    ProgramDir = dir + "/";
    if (StartRegister() != RegisterStart::Ready) _exit(250);
    int points = 0;
    faulty.setWritePointHook([&](OsCall) {
      if (++points == killAt) kill(getpid(), SIGKILL);
    });
    RunFlow(op);
    _exit(points < 240 ? points : 240);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) >= 240) return -2;
  return WEXITSTATUS(status);
}

// The items of a register file, by log name (their identity).
std::multiset<std::string> ItemsOf(const std::string& reg) {
  std::multiset<std::string> names;
  for (std::size_t n = 1; (n + 1) * RecordSize <= reg.size(); ++n)
    names.insert(test::RecordAt(reg, n).LogName.get());
  return names;
}

// Whether `log` is the log `after` without the movement line that `op` appended (remarks may
// hold CR bytes, so the line is cut by its known length: date, gaps and columns around the padded
// remark), and without the CR LF that went before the line when the text it followed did not end
// in LF (from `after` alone that CR LF cannot be told from one of the text's own).
bool IsWithoutNewLine(const std::string& log, const std::string& after, const Op& op) {
  // A correction's remark is made by the flow, and holds no CR or LF: its line is the last one.
  // A count's remark is "Count", the quantity and the text entered.
  const std::size_t lastLine =
      after.size() < 3 ? std::string::npos : after.rfind("\r\n", after.size() - 3);
  const bool count = op.kind == Kind::Count || op.kind == Kind::Stocktake;
  const std::size_t remark = count ? CountRemark(op.quantity, op.text).size() : op.text.size();
  const std::size_t line = op.kind != Kind::Correct ? 50 + std::max<std::size_t>(25, remark) + 2
                           : lastLine == std::string::npos ? after.size()
                                                           : after.size() - lastLine - 2;
  if (after.size() < line) return false;
  const std::string kept = after.substr(0, after.size() - line);
  if (log == kept) return true;
  return kept.size() > 2 && kept.ends_with("\r\n") && kept[kept.size() - 3] != '\n' &&
         log == kept.substr(0, kept.size() - 2);
}

// The balance of the last movement line of `log` (whose movement lines end in CR LF, the balance
// right-aligned in the last 8 columns); nothing when it ends in no such line.
std::optional<int> LastBalance(const std::optional<std::string>& log) {
  if (!log || log->size() < 10 || !log->ends_with("\r\n")) return std::nullopt;
  const std::string field = log->substr(log->size() - 10, 8);
  const std::size_t digits = field.find_first_not_of(' ');
  if (digits == std::string::npos) return std::nullopt;
  return std::stoi(field.substr(digits));
}

// The journal's Count lines for `logName` in `journal`'s bytes.
int CountLines(const std::optional<std::string>& journal, const std::string& logName) {
  int lines = 0;
  std::size_t at = 0;
  for (std::size_t end = 0; journal && (end = journal->find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    const auto e = ParseJournalLine(std::string_view(*journal).substr(at, end - at));
    if (e && e->operation == JournalCount && e->logName == logName) ++lines;
  }
  return lines;
}

// The log name of the item a count or a stocktake's count booked (run to its end from `before`
// to `after`): the picked item's for a count; for a stocktake the one whose log changed, since
// the walk chose it. Empty when nothing was booked.
std::string CountedItem(const Op& op, const Snapshot& before, const Snapshot& after) {
  if (op.kind == Kind::Count)
    return test::RecordAt(before.at(std::string(StockFileName)), op.item).LogName.get();
  for (const auto& [name, bytes] : after)
    if (name.ends_with(".LOG") && Lookup(before, name) != bytes) return name;
  return {};
}

// What is wrong, if anything, with the folder `got` that a count cut short left: either no count
// or exactly one, the counted item's quantity the balance its log ends with, at most one journal
// line for it, and QUELBX.STK readable (the folder's ProgramDir), holding at most the one item
// more than before.
std::string CountProblem(const Op& op, const Snapshot& before, const Snapshot& after,
                         const Snapshot& got, int& aheadOfLog) {
  const std::string item = CountedItem(op, before, after);
  // A stocktake that books nothing may still erase the progress of one finished elsewhere.
  if (item.empty())
    return got == before || got == after ? "" : "a flow that booked nothing changed the folder";
  const std::string& reg = got.at(std::string(StockFileName));
  std::optional<int> quantity;
  for (std::size_t n = 1; (n + 1) * RecordSize <= reg.size(); ++n)
    if (const StockRecord r = test::RecordAt(reg, n); r.LogName.get() == item)
      quantity = r.Quantity;
  if (!quantity) return item + " is no longer in the register";
  const std::string jnl(JournalFileName);
  const std::string stk(StocktakeFileName);
  if (LastBalance(Lookup(got, item)) != quantity) {
    // The one moment where they differ: the record stored, its log line not yet in (the booking
    // service writes the record first, so that no log shows a movement the register lacks); the
    // start completes such a booking from its note, so the sweep expects none of these. The
    // log is then without the line (as before, or cut at the Ctrl+Z of its tail), and the journal
    // and QUELBX.STK are as before.
    if (reg == after.at(std::string(StockFileName)) && Lookup(got, item) != Lookup(after, item) &&
        Lookup(got, jnl) == Lookup(before, jnl) && Lookup(got, stk) == Lookup(before, stk)) {
      ++aheadOfLog;
      return {};
    }
    return item + "'s quantity is not the balance its log ends with";
  }
  const int lines = CountLines(Lookup(got, jnl), item) - CountLines(Lookup(before, jnl), item);
  if (lines < 0 || lines > 1) return std::to_string(lines) + " new Count lines for " + item;
  RecordingReporter messages;
  // What the stocktake held before, from its bytes alone.
  SideTable was("", StocktakeSchema());
  if (const auto b = Lookup(before, std::string(StocktakeFileName))) was.parse(*b);
  const StocktakeProgress held = ProgressIn(was);
  const std::optional<StocktakeProgress> now = ReadStocktakeProgress(true);
  if (!now || !messages.messages.empty()) return "QUELBX.STK cannot be read whole";
  for (const std::string& name : now->counted)
    if (name != item && (now->began != held.began || !held.counted.contains(name)))
      return "QUELBX.STK gained " + name + " besides " + item;
  return {};
}

struct Figures {
  int operations = 0;
  int crashPoints = 0;
  int recordsLost = 0;
  int duplicates = 0;
  int repairedAtStart = 0;
  int removalsCut = 0;         // crash points of removals, their journal checked
  int changesWithoutLine = 0;  // crash points that left another change without its journal line
  int countCuts = 0;           // crash points of counts and stocktake counts, checked as counts
  int aheadOfLog = 0;  // of those, the ones cut with the record stored and its log line not in
  int failures = 0;
  int correctionCuts = 0;
  int bookingsFinished = 0;
  int stocktakeLinesDropped = 0;  // removals of an item counted in the stocktake on record
};

bool IsBooking(Kind k) {
  return k == Kind::In || k == Kind::Out || k == Kind::Correct || k == Kind::Count ||
         k == Kind::Stocktake;
}

class CrashSweep {
 public:
  explicit CrashSweep(std::uint64_t seed) : seed_(seed), rng_(seed) {
    dat_ = std::string(StockFileName);
  }

  Figures run(int operations) {
    for (int i = 0; i < operations && figures_.failures == 0; ++i) step(i);
    return figures_;
  }

 private:
  std::string randomText(std::size_t maxLength) {
    std::size_t n = std::uniform_int_distribution<std::size_t>(0, maxLength)(rng_);
    if (rng_() % 16 == 0) n = 255;  // the longest a field holds
    std::string t(n, ' ');
    for (char& c : t) c = static_cast<char>(rng_() & 0xFF);
    return t;
  }

  Op nextOp(std::uint64_t items, int index) {
    Op op;
    op.clock = seed_ * 1000003u + static_cast<std::uint64_t>(index);
    const int r = static_cast<int>(rng_() % 100);
    if (items == 0 || (items < 25 && r < 25)) {
      op.kind = Kind::Add;
    } else {
      op.kind = r < 40   ? Kind::In
                : r < 60 ? Kind::Out
                : r < 70 ? Kind::Edit
                : r < 80 ? Kind::Correct
                         : Kind::Remove;
      if (items > 25 && r < 25) op.kind = Kind::Remove;
      if (op.kind != Kind::Remove && rng_() % 4 == 0)
        op.kind = rng_() % 2 ? Kind::Count : Kind::Stocktake;
      op.item = static_cast<std::uint16_t>(1 + rng_() % items);
    }
    op.text = randomText(80);
    // A count's remark is "Count" and the quantity before the text entered: kept short, it stays
    // within the 255 characters a log line's remark holds.
    if (op.kind == Kind::Count || op.kind == Kind::Stocktake)
      op.text.resize(std::min<std::size_t>(op.text.size(), 40));
    op.quantity = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-999, 9999)(rng_));
    return op;
  }

  void fail(const Op& op, int point, const std::string& what) {
    ++figures_.failures;
    ADD_FAILURE() << "seed " << seed_ << ", operation " << figures_.operations << " (" << op
                  << "), crash after write point " << point << ": " << what;
  }

  // The folder as the next start finds it, checked against the states before and after.
  void check(const Op& op, int point, const Snapshot& before, const Snapshot& after) {
    const Snapshot raw = Take(dir_);
    {
      RecordingReporter messages;
      ProgramDir = dir_ + "/";
      if (StartRegister() != RegisterStart::Ready) return fail(op, point, "register opens");
      if (!FinishBookingAtStart()) return fail(op, point, "the booking left is finished");
      const auto list = BuildItemList();
      const std::uint64_t count = *StockFile.recordCount();
      StockFile.close();
      if (!messages.messages.empty()) return fail(op, point, "reads: " + messages.messages[0]);
      const std::size_t listed = list ? list->size() : 0;
      if (listed != (count > 1 ? count - 1 : 0)) return fail(op, point, "every item listed");
    }
    const Snapshot got = Take(dir_);
    if (got.at(dat_) != raw.at(dat_)) ++figures_.repairedAtStart;

    const std::string& reg = got.at(dat_);
    const std::multiset<std::string> items = ItemsOf(reg);
    std::set<std::string> seen;
    for (const std::string& name : items) {
      if (!seen.insert(name).second) ++figures_.duplicates;
      if (!IsLogName(name)) return fail(op, point, "log name " + name + " is a log name");
    }
    std::multiset<std::string> expectedKept = ItemsOf(before.at(dat_));
    if (op.kind == Kind::Remove) {
      const StockRecord removed = test::RecordAt(before.at(dat_), op.item);
      if (reg != before.at(dat_)) expectedKept.erase(expectedKept.find(removed.LogName.get()));
    }
    for (const std::string& name : seen)
      if (expectedKept.count(name)) expectedKept.erase(name);
    figures_.recordsLost += static_cast<int>(expectedKept.size());

    const bool regBefore = reg == before.at(dat_);
    if (!regBefore && reg != after.at(dat_))
      return fail(op, point, "register equals the one before or the one after");
    if (reg.size() % RecordSize != 0) return fail(op, point, "no partial record");
    // A removal's journal line comes with it, once, whatever moment the desk stopped at: the
    // journal as before while the item is there, as after (its line, byte for byte) once it is
    // gone.
    if (op.kind == Kind::Remove) {
      const std::string jnl(JournalFileName);
      if (Lookup(got, jnl) != Lookup(regBefore ? before : after, jnl))
        return fail(op, point,
                    std::string("the journal is as ") + (regBefore ? "before" : "after") +
                        " while the register is");
      ++figures_.removalsCut;
    } else if (!regBefore && Lookup(got, std::string(JournalFileName)) ==
                                 Lookup(before, std::string(JournalFileName))) {
      // Any other change writes its journal line as its last step: cut just before it, the
      // change stands without its line. Counted, to be seen.
      ++figures_.changesWithoutLine;
    }
    std::set<std::string> names;
    for (const auto* s : {&before, &after, &got})
      for (const auto& [name, bytes] : *s) names.insert(name);
    for (const std::string& name : names) {
      if (name == dat_ || name == LockFileName) continue;
      // The temporary file of a side file rewritten whole, left by a crash before its rename
      // (the side file is then as before): the next rewrite makes it afresh.
      if (name.ends_with("$") && !Lookup(before, name) && !Lookup(after, name)) continue;
      // A stocktake's progress may stand between before and after (its count noted, the
      // finished stocktake not yet erased): it is checked as a count below.
      if (op.kind == Kind::Stocktake && name == StocktakeFileName) continue;
      const auto b = Lookup(before, name), a = Lookup(after, name), g = Lookup(got, name);
      // Nothing reaches a log before its movement is in the register (which an operation that
      // stores the record as it was, an Edit to the same description, leaves as it was).
      if (regBefore && reg != after.at(dat_) && g != b)
        return fail(op, point, name + " unchanged while the record is");
      // Between before and after: a new log's bare header, or an old log already cut at the
      // Ctrl+Z of its tail but still without the new line.
      const bool allowed = g == b || g == a || (a && g && IsWithoutNewLine(*g, *a, op));
      if (!allowed) return fail(op, point, name + " is as before, after, or without the line");
      // A correction's line is in the log only with the balance it names in the register.
      if (op.kind == Kind::Correct && name.ends_with(".LOG") && a != b && g == a &&
          reg != after.at(dat_))
        return fail(op, point, name + " holds the correction the register lacks");
    }
    if (op.kind == Kind::Correct) ++figures_.correctionCuts;
    if (op.kind == Kind::Count || op.kind == Kind::Stocktake) {
      if (const std::string problem = CountProblem(op, before, after, got, figures_.aheadOfLog);
          !problem.empty())
        return fail(op, point, problem);
      ++figures_.countCuts;
    }
    if (IsBooking(op.kind)) {
      // A booking is whole or not there: the record, its log line and its journal line all as
      // before, or all as after, once the start has finished what the note left.
      Snapshot kept = got, was = before, done = after;
      // A stocktake's count adds to QUELBX.STK after its booking (rewritten whole, through a
      // temporary file): that is checked as a count.
      for (Snapshot* s : {&kept, &was, &done}) {
        s->erase(std::string(LockFileName));
        if (op.kind == Kind::Stocktake)
          std::erase_if(*s, [](const auto& file) {
            return file.first == StocktakeFileName || file.first.ends_with("$");
          });
      }
      if (kept != was && kept != done)
        return fail(op, point, "the booking is whole or not there at all");
      if (got != raw) ++figures_.bookingsFinished;
    }
  }

  void step(int index) {
    const Snapshot before = Take(dir_);
    const std::string& reg = before.count(dat_) ? before.at(dat_) : std::string();
    const std::uint64_t records = reg.size() / RecordSize;
    const Op op = nextOp(records > 1 ? records - 1 : 0, index);
    ++figures_.operations;
    Snapshot start = before;
    if (!start.count(dat_)) start[dat_] = "";  // the first start creates it
    const int points = RunInChild(dir_, op, 0);
    if (points < 0) return fail(op, 0, "runs to its end");
    const Snapshot after = Take(dir_);
    // A removed item's stocktake line goes with it, or the check would report it as an orphan.
    if (op.kind == Kind::Remove && after.at(dat_) != reg) {
      const std::string line = "\n" + test::RecordAt(reg, op.item).LogName.get() + "\t";
      const std::string stk(StocktakeFileName);
      if (Lookup(after, stk).value_or("").find(line) != std::string::npos)
        return fail(op, 0, "drops the removed item's line of " + stk);
      if (Lookup(before, stk).value_or("").find(line) != std::string::npos)
        ++figures_.stocktakeLinesDropped;
    }
    for (int k = 1; k <= points && figures_.failures == 0; ++k) {
      Restore(dir_, start);
      if (RunInChild(dir_, op, k) != -1) return fail(op, k, "is killed there");
      ++figures_.crashPoints;
      check(op, k, start, after);
    }
    Restore(dir_, after);
  }

  std::uint64_t seed_;
  std::mt19937_64 rng_;
  // A memory file system where there is one: thousands of synced writes stay quick.
  test::TempFolder folder_{"qb_crash", test::TempFolder::Place::Memory};
  const std::string dir_ = folder_.path().string();
  std::string dat_;
  Figures figures_;
};

std::uint64_t SeedFromEnvironment(std::uint64_t fallback) {
  const char* s = std::getenv("QB_CRASH_SEED");
  return s && *s ? std::strtoull(s, nullptr, 10) : fallback;
}

void Sweep(int operations) {
  const std::uint64_t seed = SeedFromEnvironment(20240305);
  CrashSweep sweep(seed);
  const Figures f = sweep.run(operations);
  std::cout << "crash sweep: seed " << seed << ", " << f.operations << " operations, "
            << f.crashPoints << " crash points, " << f.recordsLost << " records lost, "
            << f.duplicates << " duplicated, " << f.repairedAtStart
            << " interrupted removals finished at start, " << f.correctionCuts
            << " cuts in corrections, " << f.removalsCut
            << " removals cut with their journal line checked, " << f.changesWithoutLine
            << " other changes cut before their journal line, " << f.countCuts
            << " cuts in counts checked (" << f.aheadOfLog
            << " with the record stored before its log line), " << f.bookingsFinished
            << " booking notes settled at start, " << f.stocktakeLinesDropped
            << " removals of an item counted in a stocktake\n";
  EXPECT_EQ(f.failures, 0) << "seed " << seed;
  EXPECT_EQ(f.recordsLost, 0) << "seed " << seed;
  EXPECT_EQ(f.duplicates, 0) << "seed " << seed;
  EXPECT_EQ(f.operations, operations);
  EXPECT_GT(f.crashPoints, operations * 2);
  EXPECT_GT(f.repairedAtStart, 0) << "no removal was cut between its move and its truncation";
  EXPECT_GT(f.correctionCuts, 0) << "no correction was cut";
  EXPECT_GT(f.removalsCut, 0) << "no removal was cut";
  EXPECT_GT(f.countCuts, 0) << "no count was cut";
  EXPECT_GT(f.bookingsFinished, 0) << "no booking was cut between its record and its lines";
  EXPECT_EQ(f.aheadOfLog, 0) << "a count left its record without its log line";
}

TEST(CrashSweep, EveryWritePointOfAShortRandomRun) {
  Sweep(80);
}

// The long mode (CTest label "long"): a thousand operations.
TEST(CrashSweep, DISABLED_LongEveryWritePointOfAThousandOperations) {
  Sweep(1000);
}

}  // namespace
}  // namespace qb
