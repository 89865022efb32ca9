#include "tui/views/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/disk_folders.h"
#include "support/temp_folder.h"
#include "tui/drivers/headless_driver.h"
#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"

namespace tui {
namespace {

using Entries = std::vector<std::string>;

TEST(MatchesWildcard, StarQuestionMarkAndCase) {
  struct Case {
    const char* name;
    const char* wildcard;
    bool match;
  };
  const Case cases[] = {
      {"QUELBX.PAL", "*.PAL", true},
      {"ocean.pal", "*.PAL", true},
      {"PAL", "*.PAL", false},
      {"A.PAL.BAK", "*.PAL", false},
      {"A.PALX", "*.PAL", false},
      {".PAL", "*.PAL", true},
      {"AB.PAL", "?B.PAL", true},
      {"B.PAL", "?B.PAL", false},
      {"ANY", "*", true},
      {"", "*", true},
      {"A.B.C", "*.*.*", true},
      {"ABC", "A*C*", true},
      {"ABXBC", "A*BC", true},
      {"ABXBD", "A*BC", false},
      {"A", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.wildcard), c.match) << c.name << " " << c.wildcard;
}

// A folder with palette files in both cases, another file, a hidden file and a sub-folder;
// the dialog runs on a headless 80 x 25 screen, centred at (15,2), its list from (19,8).
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"B.PAL", "A.PAL", "ocean.pal", "NOTE.TXT", ".HIDDEN.PAL", "SUB/C.PAL"})
      folder_.write(name, name);
    auto d = std::make_unique<FileDialog>("*.PAL", "Open", "~N~ame", fdOpenButton, 7,
                                          qb::test::DiskFolders());
    dialog_ = d.get();
    EXPECT_TRUE(dialog_->setFolder(dir_));
    app_.desktop()->insert(std::move(d));
  }
  Command run() { return app_.execView(dialog_); }
  std::string row(int y) const {
    std::string t;
    for (int x = 19; x < 46; ++x) t += static_cast<char>(driver_.screen().at(x, y).ch);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  static constexpr int kListTop = 8;

  qb::test::TempFolder folder_{"qb_filedialog"};
  const std::string dir_ = folder_.path().string();
  HeadlessDriver driver_{80, 25};
  Application app_{driver_};
  FileDialog* dialog_ = nullptr;
};

TEST_F(FileDialogTest, ListsMatchingFilesThenTheParentAndSubFolders) {
  Entries expected = {"A.PAL", "B.PAL", "ocean.pal", "../", "SUB/"};
  EXPECT_EQ(dialog_->fileList()->entries(), expected);
  EXPECT_EQ(dialog_->folder(), dir_ + "/");
  EXPECT_EQ(dialog_->nameLine()->data(), "*.PAL");
  Entries shown;
  driver_.then([&] {
    for (int i = 0; i < 6; ++i) shown.push_back(row(kListTop + i));
  });
  run();
  EXPECT_EQ(shown, (Entries{"A.PAL", "B.PAL", "ocean.pal", "../", "SUB/", ""}));
}

TEST_F(FileDialogTest, TypedWildcardOrFolderMovesThereAndStaysOpen) {
  struct Case {
    std::string typed;
    std::string folder;
    std::string wildcard;
    Entries entries;
  };
  const Case cases[] = {
      {"*.TXT", "/", "*.TXT", {"NOTE.TXT", "../", "SUB/"}},
      {"SUB/*.PAL", "/SUB/", "*.PAL", {"C.PAL", "../"}},
      {"SUB", "/SUB/", "*.PAL", {"C.PAL", "../"}},
      {"  SUB/  ", "/SUB/", "*.PAL", {"C.PAL", "../"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_->setFolder(dir_));
    Command result = 0;
    driver_.type(c.typed)
        .push(keyDown(kbEnter))
        .then([&] {
          EXPECT_EQ(dialog_->folder(), dir_ + c.folder) << c.typed;
          EXPECT_EQ(dialog_->wildcard(), c.wildcard) << c.typed;
          EXPECT_EQ(dialog_->fileList()->entries(), c.entries) << c.typed;
          EXPECT_EQ(dialog_->nameLine()->data(), c.wildcard) << c.typed;
          EXPECT_TRUE(dialog_->nameLine()->focused()) << c.typed;
        })
        .push(keyDown(kbEsc));
    result = run();
    EXPECT_EQ(result, cmCancel) << c.typed;
  }
  EXPECT_TRUE(app_.history().list(7).empty());
}

TEST_F(FileDialogTest, FolderChosenInTheListAndEnterMovesIntoIt) {
  std::string nameShown;
  driver_.push({keyDown(kbTab), keyDown(kbEnd)})
      .then([&] { nameShown = dialog_->nameLine()->data(); })
      .push(keyDown(kbEnter))
      .then([&] { EXPECT_EQ(dialog_->folder(), dir_ + "/SUB/"); })
      .push(keyDown(kbEsc));
  EXPECT_EQ(run(), cmCancel);
  EXPECT_EQ(nameShown, "SUB/*.PAL");
}

TEST_F(FileDialogTest, TabToTheListShowsItsFocusedEntryAndEnterOpensIt) {
  // The list's focus has not moved, yet the name line follows it once the list has the focus.
  std::string afterTab;
  bool listFocused = false;
  driver_.push(keyDown(kbTab))
      .then([&] {
        afterTab = dialog_->nameLine()->data();
        listFocused = dialog_->fileList()->focused();
      })
      .push(keyDown(kbEnter));
  EXPECT_EQ(run(), cmFileOpen);
  EXPECT_TRUE(listFocused);
  EXPECT_EQ(afterTab, "A.PAL");
  EXPECT_EQ(dialog_->fileName(), dir_ + "/A.PAL");
  EXPECT_EQ(app_.history().list(7), Entries{"A.PAL"});
}

TEST_F(FileDialogTest, ParentEntryMovesUp) {
  ASSERT_TRUE(dialog_->setFolder("SUB"));
  // "../" is the entry after C.PAL: focus it, Enter.
  driver_.push({keyDown(kbTab), keyDown(kbDown), keyDown(kbEnter)})
      .then([&] { EXPECT_EQ(dialog_->folder(), dir_ + "/"); })
      .push(keyDown(kbEsc));
  EXPECT_EQ(run(), cmCancel);
}

TEST_F(FileDialogTest, FileNameEndsWithOpenAndExpandsToAFullPath) {
  struct Case {
    std::string typed;
    std::string expected;  // after dir_
  };
  const Case cases[] = {
      {"A.PAL", "/A.PAL"},        {"a.pal", "/A.PAL"},  // the one file of that name in another case
      {"SUB/../B.PAL", "/B.PAL"}, {"sub/c.pal", "/sub/c.pal"},  // the folder's case is not guessed
      {"NEW.PAL", "/NEW.PAL"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_->setFolder(dir_));
    driver_.type(c.typed).push(keyDown(kbEnter));
    EXPECT_EQ(run(), cmFileOpen) << c.typed;
    EXPECT_EQ(dialog_->fileName(), dir_ + c.expected) << c.typed;
  }
  ASSERT_TRUE(dialog_->setFolder(dir_));
  driver_.type("/etc/hostname").push(keyDown(kbEnter));
  EXPECT_EQ(run(), cmFileOpen);
  EXPECT_EQ(dialog_->fileName(), "/etc/hostname");
  EXPECT_EQ(app_.history().list(7),
            (Entries{"/etc/hostname", "NEW.PAL", "sub/c.pal", "SUB/../B.PAL", "a.pal", "A.PAL"}));
}

TEST_F(FileDialogTest, EmptyNameDoesNotEnd) {
  driver_.push({keyDown(kbBack), keyDown(kbEnter)})
      .then([&] { EXPECT_EQ(dialog_->nameLine()->data(), ""); })
      .push(keyDown(kbEsc));
  EXPECT_EQ(run(), cmCancel);
}

TEST_F(FileDialogTest, DoubleClickOnAFileGivesOkAndOnAFolderMovesIntoIt) {
  int x = 20, ocean = kListTop + 2, sub = kListTop + 4;
  driver_
      .push({mouseDown(x, sub), mouseUp(x, sub), mouseDown(x, sub, mbLeft, true), mouseUp(x, sub)})
      .then([&] { EXPECT_EQ(dialog_->folder(), dir_ + "/SUB/"); });
  driver_.push({keyDown(kbHome), keyDown(kbDown), keyDown(kbEnter)});  // "../"
  driver_.push({mouseDown(x, ocean), mouseUp(x, ocean), mouseDown(x, ocean, mbLeft, true),
                mouseUp(x, ocean)});
  EXPECT_EQ(run(), cmOK);
  EXPECT_EQ(dialog_->fileName(), dir_ + "/ocean.pal");
  EXPECT_EQ(dialog_->nameLine()->data(), "ocean.pal");
}

TEST_F(FileDialogTest, UnreadableFolderIsRefused) {
  EXPECT_FALSE(dialog_->setFolder(dir_ + "/NONE"));
  EXPECT_FALSE(dialog_->setFolder(dir_ + "/A.PAL"));
  EXPECT_EQ(dialog_->folder(), dir_ + "/");
  EXPECT_EQ(dialog_->fileList()->entries().size(), 5u);
}

// File names are UTF-8 on disk and code page 437 on screen: the list and the folder line show
// them converted ("?" where code page 437 has no glyph), a name typed in code page 437 opens the
// UTF-8 file, and an entry taken from the list opens its own file even where "?" stands in it.
TEST_F(FileDialogTest, UnicodeNamesAreShownAndOpenedAsTheFileSystemNamesThem) {
  folder_.write("B\xC3\xBCro/GR\xC3\x9CN.PAL", "green");
  folder_.write("B\xC3\xBCro/\xE6\x97\xA5.PAL", "sun");
  const std::string buero = dir_ + "/B\xC3\xBCro/";
  ASSERT_TRUE(dialog_->setFolder(dir_));
  EXPECT_EQ(dialog_->fileList()->entries(),
            (Entries{"A.PAL", "B.PAL", "ocean.pal", "../", "B\x81ro/", "SUB/"}));

  // Into the folder from the list: its name on screen is code page 437, the folder is UTF-8.
  std::string folderLine;
  driver_.push({keyDown(kbTab), keyDown(kbEnd), keyDown(kbUp), keyDown(kbEnter)})
      .then([&] {
        EXPECT_EQ(dialog_->folder(), buero);
        EXPECT_EQ(dialog_->fileList()->entries(), (Entries{"GR\x9AN.PAL", "?.PAL", "../"}));
        folderLine = driver_.screen().rowText(20);
      })
      .push(keyDown(kbEsc));
  EXPECT_EQ(run(), cmCancel);
  EXPECT_NE(folderLine.find("/B\xC3\xBCro/*.PAL"), std::string::npos) << folderLine;

  // Typed in code page 437 (0x9A is U with diaeresis): the UTF-8 file.
  driver_.type("GR\x9AN.PAL").push(keyDown(kbEnter));
  EXPECT_EQ(run(), cmFileOpen);
  EXPECT_EQ(dialog_->fileName(), buero + "GR\xC3\x9CN.PAL");

  // Taken from the list, "?.PAL" is that file, not a wildcard.
  ASSERT_TRUE(dialog_->setFolder(buero));
  driver_.push({keyDown(kbTab), keyDown(kbDown), keyDown(kbEnter)});
  EXPECT_EQ(run(), cmFileOpen) << "taken as a wildcard, Open would have stayed in the folder";
  EXPECT_EQ(dialog_->fileName(), buero + "\xE6\x97\xA5.PAL");
}

}  // namespace
}  // namespace tui
