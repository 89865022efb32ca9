// Several desks under load: four processes run random Add, In, Out, Edit, Remove, Count and Levels
// on one folder at once, through the commands' own flows (the item list as the picker reads it, a
// line of it picked, the flow's dialogs answered, now and then after a moment, a count's always).
// Each keeps a record of what it did; the folder is then checked against the records: the
// register reads, no item is lost or doubled, every item's quantity is its logged movements' sum
// and its log's last balance, every log name is its own, every count's balance is the quantity
// counted (the difference taken from the quantity on the disk when it was booked, also where
// another desk booked since the dialog showed its figure); the journal QUELBX.JNL has exactly one
// line for each change made, and its quantities before and after follow one another item by item
// as the bookings did; QUELBX.ITM holds the levels last set for each item that is still there
// (a removal drops the removed item's and leaves the moved one its own), no line of an item that
// is not there, and no line twice; and every refusal for an item changed at another desk
// followed another desk's removal of that very item (or of the one whose place it took).

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_dialogs.h"
#include "app/record_commands.h"
#include "app/stationery_commands.h"
#include "booking/booking_note.h"
#include "booking/booking_rules.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/movement_line.h"
#include "logs/text_helpers.h"
#include "side_files/side_table.h"
#include "stock/item_levels.h"
#include "stock/item_list.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/register_start.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "support/temp_folder.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

constexpr int Desks = 4;
constexpr int StartingItems = 12;

enum class Kind { Add, In, Out, Edit, Remove, Count, Levels };
constexpr int Kinds = 7;
constexpr const char* KindNames[] = {"Add", "In", "Out", "Edit", "Remove", "Count", "Levels"};
// What the journal calls each.
constexpr std::string_view JournalOperations[] = {
    JournalAdd, JournalIn, JournalOut, JournalEdit, JournalRemove, JournalCount, JournalLevels};
// Unchanged: levels cleared where there were none, which changes nothing and says nothing.
enum class Outcome { Done, Changed, Unchanged };

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One line of a desk's journal: what it did to which item, and when (from before its pick was
// read to after its change returned).
struct Entry {
  int desk = 0;
  Kind kind = Kind::Add;
  Outcome outcome = Outcome::Done;
  std::string logName;  // the item acted on (for Add: the item made)
  std::string moved;    // Remove: the item that took the removed one's place ("" when none)
  int quantity = 0;     // Add, In, Out; Count: the quantity counted
  int shown = 0;        // Count: the quantity on hand that its dialog showed
  std::string text;     // Count: the remark typed (no blanks but one)
  std::int64_t from = 0, to = 0;
};

std::string Serialize(const Entry& e) {
  std::ostringstream o;
  o << e.desk << ' ' << static_cast<int>(e.kind) << ' ' << static_cast<int>(e.outcome) << ' '
    << (e.logName.empty() ? "-" : e.logName) << ' ' << (e.moved.empty() ? "-" : e.moved) << ' '
    << e.quantity << ' ' << e.shown << ' ' << e.from << ' ' << e.to << ' '
    << (e.text.empty() ? "-" : e.text);
  return o.str();
}

Entry Parse(const std::string& line) {
  std::istringstream in(line);
  Entry e;
  int kind = 0, outcome = 0;
  in >> e.desk >> kind >> outcome >> e.logName >> e.moved >> e.quantity >> e.shown >> e.from >>
      e.to;
  std::getline(in >> std::ws, e.text);
  if (e.text == "-") e.text.clear();
  e.kind = static_cast<Kind>(kind);
  e.outcome = static_cast<Outcome>(outcome);
  if (e.logName == "-") e.logName.clear();
  if (e.moved == "-") e.moved.clear();
  return e;
}

// The short name every remark and edited description carries, so a line in the wrong log shows.
std::string Tag(std::string_view logName) {
  return std::string(logName.substr(0, 8));
}

// A desk's storekeeper: picks the line chosen, takes a moment over each dialog now and then
// (other desks go on meanwhile), enters the text and quantity chosen, and says Yes.
class Storekeeper final : public CommandDialogs {
 public:
  PickedItem picked;
  std::string text;
  std::int16_t quantity = 0;
  ItemLevels levels;  // what the levels dialog is given
  std::chrono::microseconds pause{0};
  // What the dialogs were shown: the levels the item had, the quantity on hand counted.
  ItemLevels levelsShown;
  int countShown = 0;
  // Runs while the count dialog is open.
  std::function<void()> meanwhile;

  PickedItem pickItem() override { return picked; }
  std::optional<ItemInput> enterItem(std::uint16_t, const ItemInput& initial) override {
    think();
    // An Edit keeps the quantity, which only In and Out change.
    return ItemInput{text, picked.number == 0 ? quantity : initial.quantity};
  }
  std::optional<MovementInput> enterMovement(std::string_view, std::string_view,
                                             const MovementInput&, const OnHandShown&) override {
    think();
    return MovementInput{quantity, text};
  }
  std::optional<ItemLevels> enterLevels(std::string_view, std::int16_t,
                                        const ItemLevels& initial) override {
    levelsShown = initial;
    think();
    return levels;
  }
  std::optional<MovementInput> enterCount(const CountShown& shown) override {
    countShown = shown.onHand;
    think();
    if (meanwhile) meanwhile();
    return MovementInput{quantity, text};
  }
  std::optional<std::size_t> chooseLine(std::string_view, std::string_view, std::string_view,
                                        const std::vector<std::string>&) override {
    return std::nullopt;
  }
  bool confirm(const std::string&) override {
    think();
    return true;
  }

 private:
  void think() const {
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
};

// Adds an item through Add's flow: `description` with `quantity` on hand; the record stays in
// WorkRecord.
bool AddItemOf(const std::string& description, int quantity) {
  Storekeeper s;
  s.text = description;
  s.quantity = static_cast<std::int16_t>(quantity);
  return AddItem(s);
}

// One desk: `operations` random operations; the journal goes to `journal`. Returns a process exit
// code: 0, or 1 when a message other than the changed-item one was given.
int RunDesk(int desk, int operations, std::uint64_t seed, const std::string& journal) {
  RecordingReporter messages;
  std::ofstream out(journal);
  std::mt19937_64 rng(seed * 7919 + static_cast<std::uint64_t>(desk));
  if (StartRegister() != RegisterStart::Ready) return 2;
  for (int i = 0; i < operations; ++i) {
    Entry e;
    e.desk = desk;
    e.from = Now();
    messages.messages.clear();
    const std::optional<ItemList> list = BuildItemList();
    const std::size_t items = list ? list->size() : 0;
    const int r = static_cast<int>(rng() % 100);
    e.kind = items < 6 || r < 13 ? Kind::Add
             : r < 38            ? Kind::In
             : r < 53            ? Kind::Out
             : r < 63            ? Kind::Edit
             : r < 76            ? Kind::Remove
             : r < 90            ? Kind::Count
                                 : Kind::Levels;
    Storekeeper keeper;
    if (e.kind != Kind::Add) {
      keeper.picked.number = ItemNumberOfLine((*list)[rng() % items]);
      keeper.picked.logName = e.logName = list->logNameOf(keeper.picked.number);
    }
    // A count's dialog stays open a moment, so that other desks book on its item meanwhile.
    if (rng() % 4 == 0 || e.kind == Kind::Count)
      keeper.pause = std::chrono::microseconds(rng() % 400);
    const std::string name = "D" + std::to_string(desk) + "." + std::to_string(i);
    bool done = false;
    switch (e.kind) {
      case Kind::Add:
        e.quantity = static_cast<int>(rng() % 50);
        keeper.text = "A " + name;
        keeper.quantity = static_cast<std::int16_t>(e.quantity);
        done = AddItem(keeper);
        e.logName = WorkRecord.LogName.get();
        break;
      case Kind::In:
      case Kind::Out:
        e.quantity = 1 + static_cast<int>(rng() % 20);
        keeper.text = name + " " + Tag(e.logName);
        keeper.quantity = static_cast<std::int16_t>(e.quantity);
        done = RecordMovement(keeper, e.kind == Kind::In ? Direction::In : Direction::Out);
        break;
      case Kind::Edit:
        keeper.text = "E " + name + " " + Tag(e.logName);
        done = EditItem(keeper);
        break;
      case Kind::Remove:
        done = RemoveItem(keeper);
        if (done && WorkRecord.LogName.view() != e.logName) e.moved = WorkRecord.LogName.get();
        break;
      case Kind::Count:
        e.quantity = static_cast<int>(rng() % 60);
        keeper.quantity = static_cast<std::int16_t>(e.quantity);
        keeper.text = name + " " + Tag(e.logName);
        done = CountItem(keeper);
        e.shown = keeper.countShown;
        e.text = keeper.text;
        break;
      case Kind::Levels:
        // Where it is kept names the item, so that levels that reached another item show.
        if (rng() % 4 != 0) {
          const auto minimum = static_cast<std::int16_t>(rng() % 30);
          keeper.levels = {minimum, static_cast<std::int16_t>(minimum + rng() % 40),
                           name + " " + Tag(e.logName)};
        }
        done = SetItemLevels(keeper);
        break;
    }
    e.to = Now();
    if (!done && e.kind == Kind::Levels && messages.messages.empty() && keeper.levels.empty() &&
        keeper.levelsShown.empty()) {
      e.outcome = Outcome::Unchanged;
    } else if (!done) {
      if (messages.messages != std::vector<std::string>{std::string(ItemChangedText)}) {
        for (const std::string& m : messages.messages)
          std::cerr << "desk " << desk << ", " << KindNames[static_cast<int>(e.kind)] << ": " << m
                    << "\n";
        return 1;
      }
      e.outcome = Outcome::Changed;
    } else if (!messages.messages.empty()) {
      std::cerr << "desk " << desk << ": " << messages.messages[0] << "\n";
      return 1;
    }
    out << Serialize(e) << "\n";
  }
  StockFile.close();
  return out.good() ? 0 : 3;
}

// A movement line of a log: its remark, In, Out and balance.
struct Movement {
  std::string remark;
  int in = 0, out = 0, balance = 0;
};

// The movement lines of a log; a line under the header that is none is reported.
std::vector<Movement> Movements(const std::string& log, const std::string& name) {
  std::vector<Movement> lines;
  std::size_t at = 0;
  int row = 0;
  for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2, ++row) {
    if (row < 4) continue;
    const std::string_view text(log.data() + at, end - at);  // the views point into `log`
    const std::optional<MovementLine> line = ParseMovementLine(text);
    EXPECT_TRUE(line) << name << " line " << row + 1 << " is no movement line";
    if (!line) continue;
    lines.push_back(
        {std::string(line->remark), line->in.value_or(0), line->out.value_or(0), line->balance});
  }
  return lines;
}

// The quantity that a count's remark ("Count 37 ...") names; nothing for another remark.
std::optional<int> CountedIn(std::string_view remark) {
  if (!remark.starts_with("Count ")) return std::nullopt;
  return std::atoi(std::string(remark.substr(6)).c_str());
}

struct Figures {
  int operations = 0;
  int done[Kinds] = {};
  int changed[Kinds] = {};
  int unchanged = 0;        // levels cleared where there were none
  int countsOvertaken = 0;  // counts booked after another desk's booking since their dialog
  std::size_t journalLines = 0;
  std::size_t items = 0;
  double seconds = 0;
};

class SeveralDesks {
 public:
  explicit SeveralDesks(std::uint64_t seed)
      : folder_("qb_desks", test::TempFolder::Place::Memory), seed_(seed) {}

  Figures run(int operations) {
    ProgramDir = folder_.path().string() + "/";
    {
      RecordingReporter quiet;
      EXPECT_EQ(StartRegister(), RegisterStart::Ready);
      for (int i = 0; i < StartingItems; ++i) {
        EXPECT_TRUE(AddItemOf("Start " + std::to_string(i), 10 * i));
        starting_.insert(WorkRecord.LogName.get());
      }
      StockFile.close();
      EXPECT_EQ(quiet.messages, std::vector<std::string>{});
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (int d = 0; d < Desks; ++d) {
      const int share = operations / Desks + (d < operations % Desks ? 1 : 0);
      const pid_t pid = fork();
      if (pid == 0) _exit(RunDesk(d, share, seed_, journal(d)));
      pids.push_back(pid);
    }
    for (pid_t pid : pids) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desk failed: " << status;
    }
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int d = 0; d < Desks; ++d) {
      std::ifstream in(journal(d));
      for (std::string line; std::getline(in, line);) entries_.push_back(Parse(line));
    }
    f.operations = static_cast<int>(entries_.size());
    for (const Entry& e : entries_) {
      if (e.outcome == Outcome::Unchanged)
        ++f.unchanged;
      else
        ++(e.outcome == Outcome::Done ? f.done : f.changed)[static_cast<int>(e.kind)];
    }
    check(f);
    return f;
  }

 private:
  std::string journal(int desk) const {
    return folder_.path().string() + "/journal." + std::to_string(desk);
  }

  void check(Figures& f) {
    // The register reads, whole, as the next start finds it.
    RecordingReporter messages;
    ASSERT_EQ(StartRegister(), RegisterStart::Ready);
    const std::optional<ItemList> list = BuildItemList();
    const std::string reg = test::ReadBytes(ProgramDir + std::string(StockFileName));
    StockFile.close();
    ASSERT_EQ(messages.messages, std::vector<std::string>{});
    ASSERT_EQ(reg.size() % RecordSize, 0u);
    const std::size_t count = reg.size() / RecordSize - 1;
    ASSERT_EQ(list ? list->size() : 0, count) << "every item listed";
    f.items = count;

    // No item lost or doubled: the starting items, plus those added, less those removed.
    std::map<std::string, StockRecord> items;
    for (std::size_t n = 1; n <= count; ++n) {
      const StockRecord r = test::RecordAt(reg, n);
      EXPECT_TRUE(items.emplace(r.LogName.get(), r).second) << r.LogName.get() << " twice";
    }
    // Added (or there at the start) once, and removed at most once, in whatever order the
    // desks' journals list them.
    std::map<std::string, int> present;
    for (const std::string& name : starting_) ++present[name];
    std::map<std::string, int> bookings;  // movements booked per item
    for (const Entry& e : entries_) {
      if (e.outcome != Outcome::Done) continue;
      if (e.kind == Kind::Add) ++present[e.logName];
      if (e.kind == Kind::Remove) --present[e.logName];
      if (e.kind == Kind::In || e.kind == Kind::Out || e.kind == Kind::Count) ++bookings[e.logName];
    }
    std::set<std::string> expected;
    for (const auto& [name, times] : present) {
      EXPECT_TRUE(times == 0 || times == 1) << name << " added or removed twice";
      if (times == 1) expected.insert(name);
    }
    std::set<std::string> held;
    for (const auto& [name, r] : items) held.insert(name);
    EXPECT_EQ(held, expected) << "the items are those added and not removed";

    // Every item: its quantity is the sum of its log and the log's last balance; each line's
    // balance follows from the one before; every booking is in its own item's log.
    for (const auto& [name, r] : items) {
      ASSERT_TRUE(IsLogName(name));
      const std::vector<Movement> lines = Movements(test::ReadBytes(ProgramDir + name), name);
      ASSERT_FALSE(lines.empty()) << name << " has its first line";
      int sum = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        sum += lines[i].in - lines[i].out;
        EXPECT_EQ(lines[i].balance, sum) << name << " line " << i;
        if (i > 0) {
          EXPECT_NE(lines[i].remark.find(Tag(name)), std::string::npos) << name;
        }
        // A count leaves the quantity counted on hand, whatever was booked before it.
        if (const std::optional<int> counted = CountedIn(lines[i].remark); counted && i > 0) {
          EXPECT_EQ(lines[i].balance, *counted) << name << " line " << i << ": a count's balance";
        }
      }
      EXPECT_EQ(r.Quantity, sum) << name;
      EXPECT_EQ(r.Quantity, lines.back().balance) << name;
      EXPECT_EQ(static_cast<int>(lines.size()) - 1, bookings[name]) << name << ": every booking";
      const std::string description = r.Description.get();
      if (description.rfind("E ", 0) == 0) {
        EXPECT_NE(description.find(Tag(name)), std::string::npos) << name << " edited as itself";
      }
    }
    // Every log belongs to an item; the removed items' logs are gone; no removal's note or
    // temporary file is left.
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      const std::string file = e.path().filename().string();
      if (file.size() > 4 && file.substr(file.size() - 4) == ".LOG") {
        EXPECT_TRUE(items.count(file)) << file << " belongs to no item";
      } else {
        const std::set<std::string> others = {std::string(StockFileName), std::string(LockFileName),
                                              std::string(JournalFileName),
                                              std::string(LevelsFileName)};
        // The booking note stays between bookings, but empty: no booking is left part way.
        if (file == BookingNoteName) {
          EXPECT_EQ(fs::file_size(e.path()), 0u) << file << " cleared";
          continue;
        }
        EXPECT_TRUE(others.count(file) || file.rfind("journal.", 0) == 0) << file << " left over";
      }
    }

    checkJournal(f, items);
    checkLevels(items);

    // A refusal only where another desk had removed that item, or moved it by a removal.
    for (const Entry& e : entries_) {
      if (e.outcome != Outcome::Changed) continue;
      const bool explained = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& r) {
        return r.kind == Kind::Remove && r.outcome == Outcome::Done && r.desk != e.desk &&
               r.from < e.to && r.to > e.from && (r.logName == e.logName || r.moved == e.logName);
      });
      EXPECT_TRUE(explained) << KindNames[static_cast<int>(e.kind)] << " on " << e.logName
                             << " at desk " << e.desk << " was refused with no change elsewhere";
    }
  }

  // QUELBX.JNL: exactly one line for each change made, none for a refusal; item by item, each
  // line's quantity before is the one after the line before it, as the changes were made one at
  // a time under the lock, and the last one is the item's quantity now; a count's line has the
  // quantity counted after it and the quantity on the disk when it was booked before it.
  void checkJournal(Figures& f, const std::map<std::string, StockRecord>& items) {
    std::vector<JournalEntry> journal;
    const JournalReadStatus status =
        ReadJournal(ProgramDir + std::string(JournalFileName),
                    [&](const JournalEntry& e) { journal.push_back(e); });
    EXPECT_TRUE(status.readable);
    EXPECT_EQ(status.damaged, std::vector<std::size_t>{}) << "damaged journal lines";
    f.journalLines = journal.size();

    std::multiset<std::pair<std::string, std::string>> made, written;
    for (const std::string& name : starting_) made.emplace(JournalAdd, name);
    for (const Entry& e : entries_) {
      if (e.outcome == Outcome::Done)
        made.emplace(JournalOperations[static_cast<int>(e.kind)], e.logName);
    }
    for (const JournalEntry& j : journal) written.emplace(j.operation, j.logName);
    EXPECT_EQ(journal.size(), made.size()) << "one journal line per change";
    for (const auto& m : made) {
      EXPECT_EQ(written.count(m), made.count(m)) << m.first << " " << m.second << " in the journal";
    }
    for (const auto& w : written) {
      EXPECT_TRUE(made.count(w)) << w.first << " " << w.second << ": a line of no change";
    }

    std::map<std::string, std::optional<int>> now;      // each item's quantity after its last line
    std::map<std::string, const JournalEntry*> counts;  // each desk's count, by its remark
    for (const JournalEntry& j : journal) {
      const auto known = now.find(j.logName);
      if (j.operation == JournalAdd) {
        EXPECT_TRUE(known == now.end()) << j.logName << " added twice";
        EXPECT_FALSE(j.before) << j.logName;
      } else if (known == now.end() || !known->second) {
        ADD_FAILURE() << j.operation << " of " << j.logName
                      << " before its Add or after its Remove";
      } else {
        EXPECT_EQ(j.before, known->second)
            << j.operation << " of " << j.logName << ": the quantity before is the one left last";
      }
      if (j.operation == JournalRemove) {
        EXPECT_FALSE(j.after) << j.logName;
      }
      if (j.operation == JournalCount) {
        EXPECT_EQ(j.after, CountedIn(j.remark)) << j.logName << ": " << j.remark;
        counts[j.remark] = &j;
      }
      now[j.logName] = j.after;
    }
    for (const auto& [name, r] : items) {
      EXPECT_EQ(now[name], std::optional<int>(r.Quantity)) << name << ": the journal's last After";
    }
    // Every count has its line; those whose item another desk booked on while their dialog was
    // open (their quantity before is not the one the dialog showed) are counted for the figures:
    // the chain above shows that they too took the difference from the quantity on the disk.
    std::map<std::string, int> shown;  // what each count's dialog showed, by its remark
    for (const Entry& e : entries_) {
      if (e.kind == Kind::Count && e.outcome == Outcome::Done)
        shown[CountRemark(static_cast<std::int16_t>(e.quantity), e.text)] = e.shown;
    }
    for (const auto& [remark, j] : counts) {
      const auto s = shown.find(remark);
      ASSERT_TRUE(s != shown.end()) << remark << ": a count no desk made";
      if (j->before != s->second) ++f.countsOvertaken;
    }
    EXPECT_EQ(counts.size(), shown.size()) << "every count has its own line";
  }

  // QUELBX.ITM: read without a problem (no line twice, none damaged), no line of an item that is
  // not there (a removal takes its item's line), and each item's levels those that the journal's
  // last Levels line for it set, its place naming the item itself (levels follow an item that a
  // removal moved; they go by its log name).
  void checkLevels(const std::map<std::string, StockRecord>& items) {
    const std::optional<SideTable> table = ReadSideTable(LevelsFilePath(), LevelsSchema());
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->problems().empty()) << "QUELBX.ITM has lines twice or damaged";
    for (const std::string& key : table->keys()) {
      EXPECT_TRUE(items.count(key)) << key << ": levels of no item";
      const ItemLevels l = *LevelsIn(*table, key);
      EXPECT_NE(l.whereKept.find(Tag(key)), std::string::npos)
          << key << " has the levels of another item: " << l.whereKept;
    }
    std::map<std::string, std::string> set;  // the levels last set, in words
    ReadJournal(ProgramDir + std::string(JournalFileName), [&](const JournalEntry& e) {
      if (e.operation == JournalLevels)
        set[e.logName] = e.remark.substr(0, e.remark.find(" (was "));
    });
    for (const auto& [name, r] : items) {
      const std::string levels = DescribeLevels(LevelsIn(*table, name).value_or(ItemLevels{}));
      const auto last = set.find(name);
      EXPECT_EQ(levels, last == set.end() ? "no levels" : last->second) << name;
    }
  }

  test::TempFolder folder_;
  std::uint64_t seed_;
  std::set<std::string> starting_;
  std::vector<Entry> entries_;
};

void RunDesks(int operations) {
  const char* s = std::getenv("QB_LOAD_SEED");
  const std::uint64_t seed = s && *s ? std::strtoull(s, nullptr, 10) : 20240305;
  SeveralDesks desks(seed);
  const Figures f = desks.run(operations);
  std::cout << "several desks: seed " << seed << ", " << Desks << " desks, " << f.operations
            << " operations in " << f.seconds << " s;";
  for (int k = 0; k < Kinds; ++k)
    std::cout << " " << KindNames[k] << " " << f.done[k] << " done, " << f.changed[k]
              << " changed at another desk;";
  std::cout << " " << f.unchanged << " levels cleared where there were none; " << f.countsOvertaken
            << " counts booked after another desk's booking since their "
            << "dialog; " << f.journalLines << " journal lines; " << f.items
            << " items at the end\n";
  EXPECT_EQ(f.operations, operations);
}

TEST(SeveralDesks, FourDesksOnOneFolder) {
  RunDesks(400);
}

// A count whose dialog is open while another desk (another process) books In on the same item:
// the count books the difference from the quantity on the disk then, so the item has the
// quantity counted and the In is in its log and the journal before the count.
TEST(SeveralDesks, ACountCountsWhatAnotherDeskBookedWhileItsDialogWasOpen) {
  const test::TempFolder folder("qb_desks", test::TempFolder::Place::Memory);
  ProgramDir = folder.path().string() + "/";
  RecordingReporter messages;
  ASSERT_EQ(StartRegister(), RegisterStart::Ready);
  ASSERT_TRUE(AddItemOf("Pencils", 10));
  const std::string logName = WorkRecord.LogName.get();
  Storekeeper counter;
  counter.picked = {1, logName};
  counter.quantity = 37;
  counter.text = "shelf B";
  counter.meanwhile = [&] {
    const pid_t pid = fork();
    if (pid == 0) {
      Storekeeper other;
      other.picked = {1, logName};
      other.quantity = 5;
      other.text = "Delivery";
      _exit(StartRegister() == RegisterStart::Ready && RecordMovement(other, Direction::In) ? 0
                                                                                            : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  };
  ASSERT_TRUE(CountItem(counter));
  StockFile.close();
  EXPECT_EQ(counter.countShown, 10);
  EXPECT_EQ(messages.messages, std::vector<std::string>{});

  const std::vector<Movement> lines = Movements(folder.read(logName), logName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].remark, "Delivery");
  EXPECT_EQ(lines[1].balance, 15);
  EXPECT_EQ(lines[2].remark, "Count 37 shelf B");
  EXPECT_EQ(lines[2].in, 22);
  EXPECT_EQ(lines[2].balance, 37);
  std::vector<JournalEntry> journal;
  ReadJournal(ProgramDir + std::string(JournalFileName),
              [&](const JournalEntry& e) { journal.push_back(e); });
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[1].operation, JournalIn);
  EXPECT_EQ(journal[2].operation, JournalCount);
  EXPECT_EQ(journal[2].before, 15);
  EXPECT_EQ(journal[2].after, 37);
}

// The long mode (CTest label "long"): ten thousand operations.
TEST(SeveralDesks, DISABLED_LongFourDesksTenThousandOperations) {
  RunDesks(10000);
}

}  // namespace
}  // namespace qb
