// A count from a file while other desks work on the register: an item that another desk removed
// after the check is named by its row and skipped, one that the removal moved is found by its log
// name, and a booking that fails stops the work with the rows not booked named.

#include "tool/count_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "logs/text_helpers.h"
#include "stock/stock_file.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/progress.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {
namespace {

// Lets another desk act once, after the first row was booked (the lock given up meanwhile).
class DeskBetweenRows : public Progress {
 public:
  explicit DeskBetweenRows(std::function<void()> act) : act_(std::move(act)) { setProgress(this); }
  ~DeskBetweenRows() override { setProgress(nullptr); }
  DeskBetweenRows(const DeskBetweenRows&) = delete;
  DeskBetweenRows& operator=(const DeskBetweenRows&) = delete;

  void begin(std::string_view text) override { booking_ = text == "Booking the counts"; }
  void say(std::string_view) override {}
  bool advance(std::uint64_t done, std::uint64_t) override {
    if (booking_ && done == 1 && act_) std::exchange(act_, {})();
    return true;
  }
  bool goOn() override { return true; }
  void end() override { booking_ = false; }

 private:
  std::function<void()> act_;
  bool booking_ = false;
};

class CountCommandTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    MakeFourItems();  // Pencil 1, Paper 2, Pen 3, eraser 4
    StockFile.close();
    csv_.write("count.csv",
               "description,counted\n"
               "Pencil,10\n"
               "Paper,20\n"
               "eraser,40\n"
               "Pen,-32768\n");
  }
  void TearDown() override {
    ::close(devNull_);
    RegisterTest::TearDown();
  }
  int count() {
    Output out(devNull_);
    const int code = CountCommand(csv_.file("count.csv"), out);
    StockFile.close();
    return code;
  }
  // The operation and item of every journal line.
  std::vector<std::string> journal() const {
    std::vector<std::string> lines;
    ReadJournal(JournalPath(), [&lines](const JournalEntry& e) {
      lines.push_back(e.operation + " " + e.logName + " " +
                      (e.after ? std::to_string(*e.after) : std::string("-")));
    });
    return lines;
  }
  std::int16_t quantityOf(std::size_t n) const {
    return test::RecordAt(datBytes(), n).Quantity.get();
  }

  test::TempFolder csv_{"qb_count_csv"};
  int devNull_ = ::open("/dev/null", O_WRONLY);
  RecordingReporter messages_{RecordingReporter::Text::Utf8};
};

TEST_F(CountCommandTest, AnItemRemovedAfterTheCheckIsSkippedAndOneMovedIsFoundByItsLogName) {
  // After the pencil's count, another desk removes the paper: the eraser, the last item, moves
  // into its place as number 2.
  const DeskBetweenRows desk([] { ASSERT_TRUE(RemovePickedItem(2, "AAAAAAA2.LOG")); });
  EXPECT_EQ(count(), ExitProblems);
  const std::string csv = csv_.file("count.csv");
  EXPECT_EQ(messages_.messages,
            (std::vector<std::string>{
                csv + ": row 3: the item AAAAAAA2.LOG \"Paper\" is no longer in the register "
                      "(removed at another desk); not booked",
                // The pen has 3 on hand: counting -32768 would show an Out of 32771.
                csv + ": row 5: \"Pen\" has 3 on hand, and a count of -32768 would pass the limit "
                      "of -32768 to 32767 that a log line shows; not booked",
                csv + ": 2 rows were not booked, as said above",
            }));
  ASSERT_EQ(datBytes().size(), 4u * RecordSize);
  EXPECT_EQ(test::RecordAt(datBytes(), 2).LogName.get(), "AAAAAAA4.LOG");
  EXPECT_EQ(quantityOf(1), 10);
  EXPECT_EQ(quantityOf(2), 40) << "the eraser, counted where it is now";
  EXPECT_EQ(quantityOf(3), 3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Count AAAAAAA1.LOG 10", "Remove AAAAAAA2.LOG -",
                                                 "Count AAAAAAA4.LOG 40"}));
  // Booked as the program's count books one: the difference In, the count in the remark.
  const std::string line = test::ReadBytes(path("AAAAAAA4.LOG")).substr(5);  // after "log" CR LF
  EXPECT_EQ(line.substr(0, 39), TodayText() + "    Count 40" + std::string(17, ' '));
  EXPECT_EQ(line.substr(39), "          36" + std::string(4 + 8 + 4, ' ') + "      40\r\n");
}

TEST_F(CountCommandTest, AFailedBookingStopsTheWorkAndNamesTheRowsNotBooked) {
  // After the pencil's count, the journal cannot take a line any more.
  const DeskBetweenRows desk([this] {
    std::filesystem::rename(path("QUELBX.JNL"), path("JOURNAL.OLD"));
    std::filesystem::create_directory(path("QUELBX.JNL"));
  });
  EXPECT_EQ(count(), ExitCannot);
  const std::string csv = csv_.file("count.csv");
  EXPECT_EQ(messages_.messages,
            (std::vector<std::string>{
                "Could not access journal file",
                csv + ": stopped at row 3: it and the 2 rows after it were not booked; the 1 "
                      "booked before stay booked",
            }));
  EXPECT_EQ(quantityOf(1), 10);
  EXPECT_EQ(quantityOf(2), 2);
  EXPECT_EQ(quantityOf(4), 4);
  EXPECT_EQ(test::ReadBytes(path("AAAAAAA2.LOG")), "log");
}

}  // namespace
}  // namespace qb
