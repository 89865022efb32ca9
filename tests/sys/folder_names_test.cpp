// The names in a folder: every entry but "." and "..", sorted by bytes, and an error for a
// folder that is not there.

#include "sys/folder_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace qb {
namespace {

using Names = std::vector<std::string>;

TEST(FolderNamesTest, ListsEveryEntrySortedByItsBytes) {
  const test::TempFolder folder;
  for (const char* name : {"b.LOG", "QUELBX.DAT", "a.log", ".hidden", "\xC3\xBC.PAL"})
    folder.write(name, "x");
  std::filesystem::create_directory(folder.path() / "SUB");
  Names names{"left over"};
  ASSERT_TRUE(FolderNames(folder.path().string(), names));
  EXPECT_EQ(names, (Names{".hidden", "QUELBX.DAT", "SUB", "a.log", "b.LOG", "\xC3\xBC.PAL"}));
}

TEST(FolderNamesTest, AFolderThatIsNotThereGivesItsError) {
  const test::TempFolder folder;
  Names names{"left over"};
  errno = 0;
  EXPECT_FALSE(FolderNames(folder.file("NONE"), names));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace qb
