#include "stock/log_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/faulty_os.h"
#include "support/temp_folder.h"
#include "sys/os.h"
#include "sys/program_dir.h"

namespace qb {
namespace {

TEST(IsLogName, Table) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"ABCDEFGH.LOG", true},   {"0123Z789.LOG", true},
               {"ABCDEFG.LOG", false},   {"ABCDEFGHI.LOG", false},
               {"abcdefgh.LOG", false},  {"ABCDEFGH.log", false},
               {"ABCD/FGH.LOG", false},  {"../ABCDE.LOG", false},
               {"ABCDEFGH.LOGX", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsLogName(c.name), c.ok) << c.name;
}

TEST(NewLogName, EightDigitsOrUpperCaseLettersSeededFromTheClock) {
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  std::set<char> seen;
  std::set<std::string> names;
  for (std::uint64_t t = 1; t <= 400; ++t) {
    faulty.setClock(t * 1000);  // a microsecond apart
    const std::string name = NewLogName();
    ASSERT_EQ(name.size(), 8u);
    for (char c : name) {
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << name;
      seen.insert(c);
    }
    names.insert(name);
  }
  EXPECT_EQ(seen.size(), 36u);    // every character occurs
  EXPECT_EQ(names.size(), 400u);  // nearby clock readings give different names
  faulty.setClock(12345);
  EXPECT_EQ(NewLogName(), NewLogName());  // the same seed, the same name
}

class FreeLogNameTest : public ::testing::Test {
 protected:
  void SetUp() override { ProgramDir = folder_.path().string() + "/"; }
  void TearDown() override { ProgramDir.clear(); }

  test::TempFolder folder_{"qb_log_name"};
};

TEST_F(FreeLogNameTest, AFreeNameIsKeptAndATakenOneDrawnAgain) {
  EXPECT_EQ(FreeLogName("AAAAAAA1.LOG"), "AAAAAAA1.LOG");
  folder_.write("AAAAAAA1.LOG", "another item's log\r\n");
  const std::string drawn = FreeLogName("AAAAAAA1.LOG");
  EXPECT_NE(drawn, "AAAAAAA1.LOG");
  EXPECT_TRUE(IsLogName(drawn)) << drawn;
  EXPECT_FALSE(folder_.exists(drawn)) << drawn;
  EXPECT_EQ(folder_.read("AAAAAAA1.LOG"), "another item's log\r\n");
}

TEST_F(FreeLogNameTest, GivesUpAfterSixteenDrawsWithTheLastName) {
  // A stopped clock draws the same taken name every time: the draw ends rather than spins.
  FaultyOs faulty(os());
  ScopedOs use(faulty);
  faulty.setClock(777);
  const std::string stuck = NewLogName() + ".LOG";
  folder_.write("AAAAAAA1.LOG", "");
  folder_.write(stuck, "");
  EXPECT_EQ(FreeLogName("AAAAAAA1.LOG"), stuck);
  // A directory or a dangling link of that name counts as taken too.
  std::filesystem::remove(folder_.file(stuck));
  std::filesystem::create_symlink("nowhere", folder_.file(stuck));
  EXPECT_EQ(FreeLogName(stuck), stuck);
}

}  // namespace
}  // namespace qb
