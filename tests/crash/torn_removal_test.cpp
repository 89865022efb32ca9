// Power cuts during removals, as they were found: the program's folder lies on an ext4 image
// (1 KiB and 4 KiB blocks) mounted through a loop device, and while a child removes one item
// after another through the product's own flow, the image is copied in a tight loop, as the disk
// holds it at that moment. A copy takes a moment to read, and a disk that changed meanwhile would
// give a mix of two moments that no power cut leaves: a copy counts only when the next read gives
// the same bytes, so that it is the disk at one instant. Every such copy that differs from the one
// before has its journal replayed (e2fsck), its files read back (debugfs), and the next start run
// over them: each must come to exactly one copy of every
// item not yet removed, byte for byte, with its log, and nothing of the items removed. The copies
// that caught a removal's last record torn (zeroed by the shortening before the new size
// reached the disk) are counted. Long mode only; skipped where a loop device cannot be mounted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "booking/booking_service.h"
#include "crash/flows.h"
#include "crash/loop_disk.h"
#include "journal/journal_file.h"
#include "logs/log_writer.h"
#include "stock/record_copy.h"
#include "stock/register_start.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/recording_reporter.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Figures {
  int removals = 0;
  int copies = 0;
  int torn = 0;         // copies whose last record was a torn copy of an earlier one
  int finished = 0;     // copies that the start changed
  int unsteady = 0;     // reads that the next one did not repeat
  std::string failure;  // the first copy that did not come right
};

class TornRemovalRun {
 public:
  explicit TornRemovalRun(int blockSize) : blockSize_(blockSize), disk_(8, blockSize) {}

  // Empty when the image is mounted; otherwise why not.
  const std::string& whyNot() const { return disk_.whyNot(); }

  Figures run(std::chrono::seconds budget, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    end_ = Clock::now() + budget;
    while (Clock::now() < end_ && figures_.failure.empty()) round(rng);
    return figures_;
  }

 private:
  // A register of items with a log each, on the image and synced; the order they are removed in.
  void makeRegister(std::mt19937_64& rng) {
    for (const auto& e : fs::directory_iterator(mnt_)) fs::remove_all(e.path());
    items_.clear();
    std::vector<StockRecord> records;
    for (int i = 0; i < 48; ++i) {
      std::string name = "T0000000.LOG";
      for (int d = 7, v = static_cast<int>(rng() % 1000000); d >= 2; --d, v /= 10)
        name[d] = static_cast<char>('0' + v % 10);
      name[1] = static_cast<char>('A' + i % 26);
      name[2] = static_cast<char>('A' + i / 26);
      // Descriptions and quantities of their own, so a torn copy matches one item only; some
      // descriptions long, so the record's kept tail differs too.
      records.push_back(test::MakeRecord(name, std::string(1 + rng() % 200, 'a' + i % 26),
                                         static_cast<std::int16_t>(i * 7 + 1)));
      items_[name] = test::RecordBytes(records.back());
      test::WriteBytes((mnt_ / name).string(), LogHeader("item " + std::to_string(i)));
    }
    test::WriteBytes((mnt_ / std::string(StockFileName)).string(), test::RegisterBytes(records));
    ::sync();
    order_.clear();
    for (const auto& [name, bytes] : items_) order_.push_back(name);
    std::shuffle(order_.begin(), order_.end(), rng);
    order_.resize(order_.size() - 1);
  }

  // The child: removes the items in order, each by the number it has when its turn comes, and
  // after each waits for the parent's word to go on.
  [[noreturn]] void remover(int done, int go) {
    RecordingReporter quiet;
    ProgramDir = mnt_.string() + "/";
    if (!StockFile.openOrCreate(ProgramDir + std::string(StockFileName))) _exit(1);
    for (const std::string& name : order_) {
      std::uint16_t n = 0;
      const std::uint64_t count = StockFile.recordCount().value_or(0);
      for (std::uint16_t i = 1; i < count && n == 0; ++i)
        if (ReadRecord(i) && WorkRecord.LogName.view() == name) n = i;
      if (n == 0 || !RemovePickedItem(n, name)) _exit(2);
      char c = 0;
      if (write(done, "r", 1) != 1 || read(go, &c, 1) != 1) _exit(3);
    }
    _exit(quiet.messages.empty() ? 0 : 4);
  }

  void round(std::mt19937_64& rng) {
    makeRegister(rng);
    int done[2], go[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      close(go[1]);
      remover(done[1], go[0]);
    }
    close(done[1]);
    close(go[0]);
    fcntl(done[0], F_SETFL, O_NONBLOCK);
    const int image = ::open(image_.c_str(), O_RDONLY);
    std::string previous, kept;
    bool stopped = false;
    for (std::size_t removed = 0; removed < order_.size() && !stopped;) {
      // Copies while the removal runs, each one that differs from the one before kept.
      std::vector<std::string> copies;
      char c = 0;
      while (read(done[0], &c, 1) != 1) {
        std::string copy(fs::file_size(image_), '\0');
        if (pread(image, copy.data(), copy.size(), 0) != static_cast<ssize_t>(copy.size())) break;
        if (copy != previous) {
          ++figures_.unsteady;
        } else if (copy != kept && copies.size() < 48) {
          copies.push_back(copy);
          kept = copy;
        }
        previous = std::move(copy);
      }
      ++removed;
      ++figures_.removals;
      for (const std::string& copy : copies) {
        check(copy, removed);
        if (!figures_.failure.empty()) break;
      }
      stopped = !figures_.failure.empty() || Clock::now() >= end_;
      if (!stopped && write(go[1], "g", 1) != 1) break;
    }
    ::close(image);
    close(go[1]);
    if (stopped) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(done[0]);
    if (!stopped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      figures_.failure = "the remover ended with status " + std::to_string(status);
  }

  // One copy of the disk, taken while removal number `removal` (1 on) ran.
  void check(const std::string& copy, std::size_t removal) {
    ++figures_.copies;
    const fs::path img = work_ / "cut.img";
    const fs::path out = work_ / "cut";
    test::WriteBytes(img.string(), copy);
    if (const std::string failed = test::ReadBackCopy(img, out); !failed.empty())
      return fail(failed);
    const std::string dat = (out / std::string(StockFileName)).string();
    const std::string raw = ReadWhole(dat);
    if (raw.size() >= 3 * RecordSize && raw.size() % RecordSize == 0) {
      const StockRecord last = test::RecordAt(raw, raw.size() / RecordSize - 1);
      for (std::size_t n = 1; n + 1 < raw.size() / RecordSize; ++n)
        if (CompareRecords(last, test::RecordAt(raw, n)) == RecordCopy::Torn) {
          ++figures_.torn;
          break;
        }
    }
    {
      RecordingReporter messages;
      ProgramDir = out.string() + "/";
      if (StartRegister() != RegisterStart::Ready) return fail("the start failed");
      StockFile.close();
      if (!messages.messages.empty()) return fail("the start said " + messages.messages[0]);
    }
    const std::string reg = ReadWhole(dat);
    if (reg != raw) ++figures_.finished;
    // Removals 1 to removal - 1 are done; the one running is done or not.
    std::set<std::string> names;
    for (std::size_t n = 1; (n + 1) * RecordSize <= reg.size(); ++n) {
      const StockRecord r = test::RecordAt(reg, n);
      const std::string name = r.LogName.get();
      const auto it = items_.find(name);
      if (it == items_.end()) return fail("record " + std::to_string(n) + " is no item of ours");
      if (!names.insert(name).second) return fail(name + " stands twice");
      if (it->second != test::RecordBytes(r)) return fail(name + " changed");
      if (!fs::exists(out / name)) return fail(name + " lost its log");
    }
    if (reg.size() % RecordSize != 0) return fail("a partial record");
    const std::size_t gone = items_.size() - names.size();
    if (gone + 1 != removal && gone != removal)
      return fail(std::to_string(gone) + " items gone during removal " + std::to_string(removal));
    for (std::size_t i = 0; i < items_.size() - 1; ++i) {
      const bool removed = i < gone;
      if (names.contains(order_[i]) == removed) return fail(order_[i] + " out of order");
      if (removed && fs::exists(out / order_[i])) return fail(order_[i] + "'s log is still there");
    }
    if (fs::exists(out / std::string(RemovalNoteName))) return fail("the note is still there");
    // The journal: one Remove line for each item gone, none for the others, and no line torn.
    std::map<std::string, int> removes;
    const JournalReadStatus journal =
        ReadJournal((out / std::string(JournalFileName)).string(), [&](const JournalEntry& e) {
          if (e.operation == JournalRemove) ++removes[e.logName];
        });
    if (!journal.readable || !journal.damaged.empty() || journal.cutShort != 0)
      return fail("the journal has a line that cannot be read");
    int lines = 0;
    for (const auto& [name, count] : removes) lines += count;
    if (lines != static_cast<int>(gone))
      return fail(std::to_string(lines) + " Remove lines for " + std::to_string(gone) +
                  " items gone");
    for (std::size_t i = 0; i < gone; ++i)
      if (removes[order_[i]] != 1) return fail(order_[i] + " has no Remove line of its own");
  }

  void fail(const std::string& why) {
    if (figures_.failure.empty())
      figures_.failure = std::to_string(blockSize_) + "-byte blocks, copy " +
                         std::to_string(figures_.copies) + ": " + why;
  }

  const int blockSize_;
  const test::LoopDisk disk_;
  const fs::path work_ = disk_.work();
  const fs::path image_ = disk_.image();
  const fs::path mnt_ = disk_.folder();
  Clock::time_point end_;
  std::map<std::string, std::string> items_;  // log name -> the item's record bytes
  std::vector<std::string> order_;            // the log names, in the order they are removed
  Figures figures_;
};

TEST(PowerCutDuringRemoval, DISABLED_LongEveryCopyOfTheDiskFinishesToOneCopyOfEachItem) {
  for (const int blockSize : {1024, 4096}) {
    TornRemovalRun run(blockSize);
    const std::string whyNot = run.whyNot();
    if (!whyNot.empty()) GTEST_SKIP() << "power cut test skipped: " << whyNot;
    const Figures f = run.run(std::chrono::seconds(60), 20240305u + blockSize);
    std::cout << "removals under power cuts, " << blockSize << "-byte blocks: " << f.removals
              << " removals, " << f.copies << " copies checked, " << f.torn
              << " with the last record torn, " << f.finished << " finished by the start ("
              << f.unsteady << " reads of a disk at work not repeated)\n";
    EXPECT_EQ(f.failure, "");
    EXPECT_GT(f.copies, 0) << "no steady copy was caught while removals ran";
  }
}

}  // namespace
}  // namespace qb
