// The reorder list's rows from the register and QUELBX.ITM as they stand: the low items in the
// picker's order, their levels as the file's row for their log name gives them, whatever else the
// file holds (lines that cannot be read, a log name twice, lines of no item, columns of a newer
// version), with nothing reported; and the failures that leave no list.

#include "stock/reorder_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::MakeRecord;

class ReorderListTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencils", 3), MakeRecord("AAAAAAA2.LOG", "Ink", 1),
                  MakeRecord("AAAAAAA3.LOG", "Binders", 9), MakeRecord("AAAAAAA4.LOG", "Tape", 0)});
  }
  std::vector<std::string> rows() const {
    const std::optional<std::vector<ReorderRow>> list = BuildReorderList();
    EXPECT_TRUE(list);
    std::vector<std::string> out;
    if (!list) return out;
    for (const ReorderRow& r : *list) {
      out.push_back(r.description + " " + r.logName + " " + std::to_string(r.onHand) + " " +
                    DescribeLevels(r.levels));
    }
    return out;
  }
  RecordingReporter messages_;
};

TEST_F(ReorderListTest, TheLowItemsWithTheirRowsLevelsWhateverElseTheFileHolds) {
  const struct {
    const char* what;
    const char* file;  // QUELBX.ITM after its first line
    std::vector<std::string> rows;
  } cases[] = {
      {"each item low at or below its minimum, in the picker's order",
       "AAAAAAA1.LOG\t3\t10\tShelf 1\r\nAAAAAAA2.LOG\t0\t\t\r\nAAAAAAA3.LOG\t10\t\t\r\n"
       "AAAAAAA4.LOG\t\t5\tBox\r\n",
       {"Binders AAAAAAA3.LOG 9 minimum 10",
        "Pencils AAAAAAA1.LOG 3 minimum 3, order up to 10, "
        "kept Shelf 1"}},
      {"a line that cannot be read is left out",
       "AAAAAAA1.LOG\tthree\t10\t\r\nAAAAAAA3.LOG\t10\t\t\r\n",
       {"Binders AAAAAAA3.LOG 9 minimum 10"}},
      {"a log name twice: its first line holds",
       "AAAAAAA1.LOG\t5\t\t\r\nAAAAAAA1.LOG\t1\t\t\r\n",
       {"Pencils AAAAAAA1.LOG 3 minimum 5"}},
      {"a line of no item, and an empty line, are passed over",
       "ZZZZZZZ9.LOG\t50\t\t\r\n\r\nAAAAAAA2.LOG\t1\t4\t\r\n",
       {"Ink AAAAAAA2.LOG 1 minimum 1, order up to 4"}},
      {"nothing low", "AAAAAAA1.LOG\t2\t\t\r\nAAAAAAA4.LOG\t-1\t\t\r\n", {}},
  };
  for (const auto& c : cases) {
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\r\n" + std::string(c.file));
    EXPECT_EQ(rows(), c.rows) << c.what;
  }
  // Columns of a newer version stand beside them.
  folder_.write(
      "QUELBX.ITM",
      "log name\tminimum\tcolour\torder up to\twhere kept\r\nAAAAAAA2.LOG\t1\tred\t3\t\r\n");
  EXPECT_EQ(rows(), std::vector<std::string>{"Ink AAAAAAA2.LOG 1 minimum 1, order up to 3"});
  EXPECT_EQ(messages_.messages, std::vector<std::string>{});
}

TEST_F(ReorderListTest, WithoutTheFileNothingIsLowAndAFileThatCannotBeReadGivesNoList) {
  EXPECT_EQ(rows(), std::vector<std::string>{});
  EXPECT_EQ(messages_.messages, std::vector<std::string>{});
  folder_.write("QUELBX.ITM", "minimum\tlog name\r\n");
  EXPECT_FALSE(BuildReorderList());
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_NE(messages_.messages[0].find("QUELBX.ITM"), std::string::npos) << messages_.messages[0];
}

}  // namespace
}  // namespace qb
