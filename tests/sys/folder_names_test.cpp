// The names in a folder: every entry but "." and "..", sorted by bytes, with what each is when
// asked, and an error for a folder that is not there.

#include "sys/folder_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace qb {
namespace {

using Names = std::vector<std::string>;

// Fills temporary folders and compares what FolderNames and FolderEntries give with exact, sorted
// lists. The lists passed in already hold something, which must be gone after a success and after
// a failure alike.
TEST(FolderNamesTest, ListsEveryEntrySortedByItsBytes) {
  const test::TempFolder folder;
  for (const char* name : {"b.LOG", "QUELBX.DAT", "a.log", ".hidden", "\xC3\xBC.PAL"})
    folder.write(name, "x");
  std::filesystem::create_directory(folder.path() / "SUB");
  Names names{"left over"};
  ASSERT_TRUE(FolderNames(folder.path().string(), names));
  // Capitals sort before small letters, and the name starting with byte C3 comes last. Compared as
  // signed chars that byte would be negative and come first.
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

TEST(FolderNamesTest, EachEntryIsToldAFolderAFileOrOtherWithLinksFollowed) {
  const test::TempFolder folder;
  folder.write("FILE.PAL", "x");
  std::filesystem::create_directory(folder.path() / "SUB");
  std::filesystem::create_directory_symlink("SUB", folder.path() / "TO_SUB");
  std::filesystem::create_symlink("FILE.PAL", folder.path() / "TO_FILE");
  // Following this link fails, which must make the entry Other and not end the listing.
  std::filesystem::create_symlink("NOWHERE", folder.path() / "DANGLING");
  ASSERT_EQ(::mkfifo(folder.file("FIFO").c_str(), 0644), 0);
  std::vector<FolderEntry> entries{{"left over", FolderEntry::Kind::File}};
  ASSERT_TRUE(FolderEntries(folder.path().string(), entries));
  using Kind = FolderEntry::Kind;
  const std::vector<std::pair<std::string, Kind>> expected = {
      {"DANGLING", Kind::Other}, {"FIFO", Kind::Other},   {"FILE.PAL", Kind::File},
      {"SUB", Kind::Folder},     {"TO_FILE", Kind::File}, {"TO_SUB", Kind::Folder}};
  std::vector<std::pair<std::string, Kind>> got;
  // Turned into pairs, which can be compared as whole lists.
  for (const FolderEntry& e : entries) got.emplace_back(e.name, e.kind);
  EXPECT_EQ(got, expected);

  errno = 0;
  // entries still holds the six from the call above, so the failure has to clear them.
  EXPECT_FALSE(FolderEntries(folder.file("NONE"), entries));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace qb
