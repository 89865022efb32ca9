/*
 * Turns facts about the register, its logs, side tables and journal into lists of problems. For
 * the register, a Checker indexes the folder's names, tests the register as a whole, then walks
 * the items, resolving each log name to a file and comparing the quantity with that log's last
 * balance. The walk also records which files the items claim, and whatever log is left unclaimed
 * becomes an orphan, so the orphan pass depends on the walk before it. Side tables and the journal
 * have their own functions, which work from results already read.
 */
#include "tool/register_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "booking/booking_note.h"
#include "booking/booking_service.h"
#include "codepage/cp437.h"
#include "stock/log_name.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "stock/stock_record.h"

namespace qb {

namespace {

// Only the ASCII letters a-z change, without regard to the locale; other bytes, such as code page
// 437 letters, pass through untouched.
std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ItemText(std::uint64_t n) {
  return "item " + std::to_string(n) + ": ";
}

}  // namespace

bool LooksLikeLogName(std::string_view name) {
  return IsLogName(Upper(name));
}

namespace {

// The rules over one register and its folder, applied in the order the problems are listed.
class Checker {
 public:
  // Keeps references to `facts` and `readLog`, so both must outlive the Checker; the names are
  // copied into a set. Names without the form of a log name stay out of byUpper_ and so can never
  // be reported as orphans.
  Checker(const RegisterFacts& facts, const std::vector<std::string>& names,
          const LogFactsReader& readLog)
      : facts_(facts), present_(names.begin(), names.end()), readLog_(readLog) {
    for (const std::string& name : names)
      if (LooksLikeLogName(name)) byUpper_[Upper(name)].push_back(name);
    // Sorted so that the messages do not depend on the order in which the folder was listed.
    for (auto& [upper, found] : byUpper_) std::sort(found.begin(), found.end());
  }

  // Good for one call only: the problems are moved out at the end, and claimed_ and firstOwner_
  // are filled along the way.
  std::vector<Problem> run() {
    registerProblems();
    for (std::uint64_t n = 1; n <= facts_.items.size(); ++n) item(n);
    orphans();
    return std::move(problems_);
  }

 private:
  void add(Problem p) { problems_.push_back(std::move(p)); }

  void registerProblems() {
    const std::string dat(StockFileName);
    // The log name is converted for the message alone; `target` keeps the bytes as stored, to
    // match the file's real name.
    if (const auto& pending = facts_.pendingRemoval) {
      std::string shown;
      codepage::appendCp437AsUtf8(shown, pending->logName);
      add({ProblemKind::PendingRemoval, pending->item,
           std::string(RemovalNoteName) + ": the removal of item " + std::to_string(pending->item) +
               " (log " + shown + ") was interrupted; the next change finishes it",
           true, std::string(RemovalNoteName), pending->logName});
    }
    if (const auto& pending = facts_.pendingBooking) {
      // Not for --repair: the next change or start finishes it, with its log and journal lines.
      add({ProblemKind::PendingBooking, pending->item,
           std::string(BookingNoteName) + ": the booking on item " + std::to_string(pending->item) +
               " (log " + pending->logName + ") was interrupted; the next change finishes it",
           false, std::string(BookingNoteName)});
    }
    if (const std::uint64_t rest = facts_.size % RecordSize; rest != 0)
      add({ProblemKind::PartialRecord, 0,
           dat + ": ends in a partial record of " + std::to_string(rest) + " bytes", true});
    if (facts_.items.size() > MaxItems)
      add({ProblemKind::TooManyItems, 0,
           dat + ": holds " + std::to_string(facts_.items.size()) + " items, more than the " +
               std::to_string(MaxItems) + " that item numbers reach"});
  }

  void item(std::uint64_t n) {
    const RegisterFacts::Item& item = facts_.items[n - 1];
    const std::string& name = item.logName;
    // Returns before the log is looked at: the copy carries the log name of the item it was copied
    // from and would otherwise be reported as sharing that log too.
    if (facts_.leftoverCopyOf && n == facts_.items.size()) {
      add({ProblemKind::LeftoverCopy, n,
           ItemText(n) + (facts_.leftoverTorn ? "a torn copy of item " : "a copy of item ") +
               std::to_string(*facts_.leftoverCopyOf) + " left by a removal that was interrupted",
           true});
      return;
    }
    // A malformed name is not looked up, so it claims no file and gives no missing-log problem on
    // top of this one.
    if (!IsLogName(name)) {
      std::string shown;
      codepage::appendCp437AsUtf8(shown, name);
      add({ProblemKind::BadLogName, n,
           ItemText(n) + "\"" + shown +
               "\" is not a log name (eight characters 0-9 or A-Z and .LOG)"});
      return;
    }
    // emplace keeps the first owner, so when items 3, 5 and 8 name one log, 5 and 8 are each
    // reported against item 3. The check then goes on, since each item's quantity is still
    // compared with that log.
    if (const auto [it, first] = firstOwner_.emplace(name, n); !first)
      add({ProblemKind::SharedLog, n,
           ItemText(n) + "log " + name + " is also the log of item " + std::to_string(it->second)});
    const std::optional<std::string> file = logFile(n, name);
    if (file) balance(n, item.quantity, *file);
  }

  // The name the log of item n is found under, naming what is wrong on the way; nothing when
  // it cannot be told.
  std::optional<std::string> logFile(std::uint64_t n, const std::string& name) {
    // An exact match wins and claims only itself: with ABCD1234.LOG and abcd1234.log both present,
    // the item gets the first and the second is later listed as an orphan.
    if (present_.contains(name)) {
      claimed_.insert(name);
      return name;
    }
    // The name has passed IsLogName, so it is already in the upper-case form that byUpper_ uses as
    // its key.
    const auto variants = byUpper_.find(name);
    if (variants == byUpper_.end()) {
      add({ProblemKind::MissingLog, n, ItemText(n) + "log " + name + " is missing"});
      return std::nullopt;
    }
    const std::vector<std::string>& found = variants->second;
    std::string list;
    for (const std::string& f : found) {
      list += (list.empty() ? "" : ", ") + f;
      // Each variant is claimed, even when none can be chosen, so that the same files are not
      // listed again as orphans.
      claimed_.insert(f);
    }
    const bool one = found.size() == 1;
    // A link is neither followed, nor copied into a backup, nor renamed.
    if (one && facts_.linkedNames.contains(found.front())) {
      add({ProblemKind::OtherCaseLog, n,
           ItemText(n) + "log " + name + " is there only as " + list +
               ", a symbolic link or no plain file, which is left for a person",
           false, found.front(), name});
      return std::nullopt;
    }
    // With exactly one variant the rename has a single source, so the problem is mendable and the
    // balance is still checked under the name found. With two or more nothing says which is the
    // item's log: `file` stays empty and the balance check is skipped.
    add({ProblemKind::OtherCaseLog, n, ItemText(n) + "log " + name + " is there only as " + list,
         one, one ? found.front() : "", name});
    if (!one) return std::nullopt;
    return found.front();
  }

  // Results are cached by file name, failures included, so items that share a log cause one read,
  // and an unreadable log is reported for each of them.
  void balance(std::uint64_t n, std::int16_t quantity, const std::string& file) {
    auto it = read_.find(file);
    if (it == read_.end()) it = read_.emplace(file, readLog_(file)).first;
    if (std::optional<Problem> p = BalanceProblem(n, quantity, file, it->second))
      add(std::move(*p));
  }

  void orphans() {
    for (const auto& [upper, found] : byUpper_)
      for (const std::string& f : found)
        if (!claimed_.contains(f))
          add({ProblemKind::OrphanLog, 0, "log " + f + " belongs to no item", false, f});
  }

  const RegisterFacts& facts_;
  const std::set<std::string> present_;
  const LogFactsReader& readLog_;
  std::map<std::string, std::vector<std::string>> byUpper_;  // the folder's logs, by upper case
  std::unordered_map<std::string, LogFacts> read_;           // each log read once
  // Log name to the lowest item number that has it, because items are visited in ascending order.
  std::unordered_map<std::string, std::uint64_t> firstOwner_;
  std::set<std::string> claimed_;  // folder names that are some item's log
  std::vector<Problem> problems_;
};

}  // namespace

// The error is tested before the balance because a read that failed midway can still carry a
// balance from the lines before the failure, which is not the log's last. For example, quantity 12
// against a last balance of 10 gives QuantityDiffers, while equal values give no problem.
std::optional<Problem> BalanceProblem(std::uint64_t n, std::int16_t quantity,
                                      const std::string& file, const LogFacts& log) {
  if (log.error == ELOOP)
    return Problem{ProblemKind::UnreadableLog, n,
                   ItemText(n) + "log " + file +
                       " is a symbolic link, which is not followed; it is left for a person",
                   false, file};
  if (log.error != 0)
    return Problem{ProblemKind::UnreadableLog, n,
                   ItemText(n) + "log " + file + " cannot be read: " + std::strerror(log.error),
                   false, file};
  if (!log.lastBalance)
    return Problem{ProblemKind::NoMovementLine, n,
                   ItemText(n) + "log " + file + " holds no movement line", false, file};
  if (*log.lastBalance != quantity)
    return Problem{ProblemKind::QuantityDiffers, n,
                   ItemText(n) + "quantity " + std::to_string(quantity) +
                       " differs from the last balance " + std::to_string(*log.lastBalance) +
                       " in log " + file,
                   false, file};
  return std::nullopt;
}

std::vector<Problem> CheckRegister(const RegisterFacts& facts,
                                   const std::vector<std::string>& names,
                                   const LogFactsReader& readLog) {
  return Checker(facts, names, readLog).run();
}

// Keys are compared and stored in `target` as raw bytes; the UTF-8 form is only for the text.
// Comparing converted keys with the register's stored names would make names with non-ASCII bytes
// look like orphans.
std::vector<Problem> CheckSideTable(const SideTable& table, const RegisterFacts& facts) {
  std::vector<Problem> problems;
  const std::string at = table.path() + ", line ";
  for (const SideTableProblem& p : table.problems()) {
    std::string text = at + std::to_string(p.line) + ": ";
    if (p.kind == SideTableProblem::Kind::Unreadable) {
      problems.push_back({ProblemKind::SideFileLine, 0, text + "the line cannot be read", false,
                          table.path(), "", p.line});
      continue;
    }
    std::string shown;
    codepage::appendCp437AsUtf8(shown, p.key);
    problems.push_back({ProblemKind::SideFileRepeat, 0,
                        text + shown + " is on line " + std::to_string(p.firstLine) + " already",
                        true, table.path(), p.key, p.line});
  }
  std::set<std::string> logNames;
  // Each scanned record counts here, even one with a malformed log name or a leftover copy, so a
  // row is called an orphan only when no record at all carries its key.
  for (const RegisterFacts::Item& item : facts.items) logNames.insert(item.logName);
  for (const std::string& key : table.keys()) {
    if (logNames.contains(key)) continue;
    std::string shown;
    codepage::appendCp437AsUtf8(shown, key);
    const std::size_t line = table.lineOf(key);
    problems.push_back({ProblemKind::SideFileOrphan, 0,
                        at + std::to_string(line) + ": " + shown + " belongs to no item", true,
                        table.path(), key, line});
  }
  return problems;
}

std::vector<Problem> CheckJournal(const std::string& path, const JournalReadStatus& read) {
  std::vector<Problem> problems;
  if (!read.readable) {
    problems.push_back({ProblemKind::JournalLine, 0, path + ": cannot be read", false, path});
    return problems;
  }
  const std::string at = path + ", line ";
  for (const std::size_t line : read.damaged)
    problems.push_back({ProblemKind::JournalLine, 0,
                        at + std::to_string(line) + ": the line cannot be read", false, path, "",
                        line});
  // Lines are numbered from 1, so 0 can mean that the last line is complete.
  if (read.cutShort != 0)
    problems.push_back({ProblemKind::JournalCutShort, 0,
                        at + std::to_string(read.cutShort) +
                            ": the last line has no line end (cut short while it was written)",
                        false, path, "", read.cutShort});
  return problems;
}

}  // namespace qb
