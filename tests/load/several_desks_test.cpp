// Several desks under load: four processes run random Add, In, Out, Edit and Remove on one folder
// at once, through the commands' own flows (the item list as the picker reads it, a line of it
// picked, the flow's dialogs answered, now and then after a moment). Each keeps a journal of what
// it did; the folder is then checked against the journals: the register reads, no item is lost or
// doubled, every item's quantity is its logged movements' sum and its log's last balance, every
// log name is its own, and every refusal for an item changed at another desk followed another
// desk's removal of that very item (or of the one whose place it took).

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_dialogs.h"
#include "app/record_commands.h"
#include "app/stationery_commands.h"
#include "logs/text_helpers.h"
#include "stock/item_list.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stock/register_start.h"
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

enum class Kind { Add, In, Out, Edit, Remove };
constexpr const char* KindNames[] = {"Add", "In", "Out", "Edit", "Remove"};
enum class Outcome { Done, Changed };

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
  int quantity = 0;     // Add, In, Out
  std::int64_t from = 0, to = 0;
};

std::string Serialize(const Entry& e) {
  std::ostringstream o;
  o << e.desk << ' ' << static_cast<int>(e.kind) << ' ' << static_cast<int>(e.outcome) << ' '
    << (e.logName.empty() ? "-" : e.logName) << ' ' << (e.moved.empty() ? "-" : e.moved) << ' '
    << e.quantity << ' ' << e.from << ' ' << e.to;
  return o.str();
}

Entry Parse(const std::string& line) {
  std::istringstream in(line);
  Entry e;
  int kind = 0, outcome = 0;
  in >> e.desk >> kind >> outcome >> e.logName >> e.moved >> e.quantity >> e.from >> e.to;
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
  std::chrono::microseconds pause{0};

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
                                        const ItemLevels&) override {
    think();
    return ItemLevels{quantity, std::nullopt, text.substr(0, WhereKeptChars)};
  }
  std::optional<MovementInput> enterCount(const CountShown&) override {
    think();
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
    e.kind = items < 6 || r < 15 ? Kind::Add
             : r < 45            ? Kind::In
             : r < 65            ? Kind::Out
             : r < 80            ? Kind::Edit
                                 : Kind::Remove;
    Storekeeper keeper;
    if (e.kind != Kind::Add) {
      keeper.picked.number = ItemNumberOfLine((*list)[rng() % items]);
      keeper.picked.logName = e.logName = list->logNameOf(keeper.picked.number);
    }
    if (rng() % 4 == 0) keeper.pause = std::chrono::microseconds(rng() % 400);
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
    }
    e.to = Now();
    if (!done) {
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

// A movement line of a log: In, Out and balance from their columns (remarks stay within 25
// characters here, so the columns do not shift).
struct Movement {
  std::string remark;
  int in = 0, out = 0, balance = 0;
};

std::vector<Movement> Movements(const std::string& log) {
  std::vector<Movement> lines;
  std::size_t at = 0;
  int row = 0;
  for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2, ++row) {
    const std::string line = log.substr(at, end - at);
    if (row < 4 || line.size() < 75) continue;
    Movement m;
    m.remark = TrimBlanks(line.substr(14, 25));
    m.in = std::atoi(line.substr(43, 8).c_str());
    m.out = std::atoi(line.substr(55, 8).c_str());
    m.balance = std::atoi(line.substr(67, 8).c_str());
    lines.push_back(m);
  }
  return lines;
}

struct Figures {
  int operations = 0;
  int done[5] = {};
  int changed[5] = {};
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
    for (const Entry& e : entries_)
      ++(e.outcome == Outcome::Done ? f.done : f.changed)[static_cast<int>(e.kind)];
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
      if (e.kind == Kind::In || e.kind == Kind::Out) ++bookings[e.logName];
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
      const std::vector<Movement> lines = Movements(test::ReadBytes(ProgramDir + name));
      ASSERT_FALSE(lines.empty()) << name << " has its first line";
      int sum = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        sum += lines[i].in - lines[i].out;
        EXPECT_EQ(lines[i].balance, sum) << name << " line " << i;
        if (i > 0) {
          EXPECT_NE(lines[i].remark.find(Tag(name)), std::string::npos) << name;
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
    // Every log belongs to an item; the removed items' logs are gone.
    for (const auto& e : fs::directory_iterator(folder_.path())) {
      const std::string file = e.path().filename().string();
      if (file.size() > 4 && file.substr(file.size() - 4) == ".LOG") {
        EXPECT_TRUE(items.count(file)) << file << " belongs to no item";
      }
    }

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
  for (int k = 0; k < 5; ++k)
    std::cout << " " << KindNames[k] << " " << f.done[k] << " done, " << f.changed[k]
              << " changed at another desk;";
  std::cout << " " << f.items << " items at the end\n";
  EXPECT_EQ(f.operations, operations);
}

TEST(SeveralDesks, FourDesksOnOneFolder) {
  RunDesks(400);
}

// The long mode (CTest label "long"): ten thousand operations.
TEST(SeveralDesks, DISABLED_LongFourDesksTenThousandOperations) {
  RunDesks(10000);
}

}  // namespace
}  // namespace qb
