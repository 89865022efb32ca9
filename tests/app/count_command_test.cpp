// The count: the dialog is shown with the quantity on hand and the last count from the journal,
// and the difference is booked from the quantity on the disk when the count is booked, so a
// booking made at another desk while the dialog was open is counted, not overwritten.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_dialogs.h"
#include "app/record_commands.h"
#include "booking/booking_service.h"
#include "journal/journal_file.h"
#include "logs/log_writer.h"
#include "support/faulty_os.h"
#include "support/journal_entries.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"
#include "sys/os.h"

namespace qb {
namespace {

using test::MakeRecord;

// A storekeeper who picks item 1 and counts `counted`; `meanwhile` runs while the dialog is open.
class Counter final : public CommandDialogs {
 public:
  std::int16_t counted = 0;
  std::string remark;
  std::function<void()> meanwhile;
  std::vector<CountShown> shown;

  PickedItem pickItem() override { return {1, "AAAAAAA1.LOG"}; }
  std::optional<ItemInput> enterItem(std::uint16_t, const ItemInput&) override { return {}; }
  std::optional<MovementInput> enterMovement(std::string_view, std::string_view,
                                             const MovementInput&, const OnHandShown&) override {
    return {};
  }
  std::optional<std::size_t> chooseLine(std::string_view, std::string_view, std::string_view,
                                        const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<ItemLevels> enterLevels(std::string_view, std::int16_t,
                                        const ItemLevels&) override {
    return {};
  }
  std::optional<MovementInput> enterCount(const CountShown& s) override {
    shown.push_back(s);
    if (meanwhile) meanwhile();
    return MovementInput{counted, remark};
  }
  bool confirm(const std::string&) override { return true; }
};

class CountCommandTest : public test::RegisterTest {
 protected:
  CountCommandTest() : faulty_(os()), scoped_(faulty_) {
    faulty_.setDate({25, 12, 2026});
    faulty_.setTime({{25, 12, 2026}, 13, 5, 9, 60});
    faulty_.setDesk({"anna", "desk3"});
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10)});
    test::WriteBytes(path("AAAAAAA1.LOG"), LogHeader("Pencil"));
  }
  // The log's lines after its header.
  std::vector<std::string> movements() const {
    std::vector<std::string> lines;
    const std::string bytes = test::ReadBytes(path("AAAAAAA1.LOG"));
    std::size_t at = LogHeader("Pencil").size();
    for (std::size_t end = bytes.find("\r\n", at); end != std::string::npos;
         at = end + 2, end = bytes.find("\r\n", at))
      lines.push_back(bytes.substr(at, end - at));
    return lines;
  }
  std::vector<JournalEntry> journal() const { return test::JournalEntries(path("QUELBX.JNL")); }
  FaultyOs faulty_;
  ScopedOs scoped_;
  RecordingReporter messages_;
};

TEST_F(CountCommandTest, ABookingAtAnotherDeskWhileTheDialogIsOpenIsCounted) {
  Counter counter;
  counter.counted = 12;
  counter.remark = "shelf B";
  // Another desk books 5 in: the count of 12 finds 3 fewer than the 15 then on hand.
  counter.meanwhile = [] {
    ASSERT_TRUE(
        Book({1, "AAAAAAA1.LOG", Direction::In, 5, "delivery", "25/12/2026"}, AddOrSubtract()));
  };
  ASSERT_TRUE(CountItem(counter));
  ASSERT_EQ(counter.shown.size(), 1u);
  EXPECT_EQ(counter.shown[0].description, "Pencil");
  EXPECT_EQ(counter.shown[0].onHand, 10);
  EXPECT_EQ(counter.shown[0].lastCounted, "never");
  EXPECT_EQ(test::RecordAt(datBytes(), 1).Quantity, 12);
  const std::vector<std::string> lines = movements();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], FormatLogLine({3, "Count 12 shelf B", "25/12/2026", 12}, Direction::Out));
  const std::vector<JournalEntry> entries = journal();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].operation, "Count");
  EXPECT_EQ(entries[1].before, 15);
  EXPECT_EQ(entries[1].after, 12);
  EXPECT_EQ(entries[1].remark, "Count 12 shelf B");
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(CountCommandTest, ACountThatFindsTheBookRightIsBookedAndShownAsTheLastCount) {
  Counter counter;
  counter.counted = 10;
  ASSERT_TRUE(CountItem(counter));
  faulty_.setTime({{26, 12, 2026}, 8, 0, 0, 60});
  faulty_.setDesk({"ben", "desk1"});
  ASSERT_TRUE(CountItem(counter));
  ASSERT_EQ(counter.shown.size(), 2u);
  EXPECT_EQ(counter.shown[1].lastCounted, "25/12/2026 13:05, anna at desk3");
  EXPECT_EQ(movements(), (std::vector<std::string>{
                             FormatLogLine({0, "Count 10", "25/12/2026", 10}, Direction::In),
                             FormatLogLine({0, "Count 10", "25/12/2026", 10}, Direction::In)}));
  EXPECT_EQ(journal().size(), 2u);
  EXPECT_EQ(test::RecordAt(datBytes(), 1).Quantity, 10);
}

}  // namespace
}  // namespace qb
