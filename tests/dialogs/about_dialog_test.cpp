// The About box: its composed text rows for registers of several sizes, wrapping of a long
// program folder, and the out-of-memory path.

#include "dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_test_support.h"
#include "stock/stock_file.h"
#include "support/screen_compare.h"
#include "tui/views/desktop.h"
#include "tui/views/static_text.h"

namespace qb::test {
namespace {

// The 60 x 14 box centred on the 80 x 23 desktop (screen rows 1..23): columns 10..69, rows
// 5..18; its text starts at column 13, row 6, 54 columns by 9 rows.
constexpr tui::Rect Box{10, 5, 70, 19};
constexpr int TextX = 13;
constexpr int TextY = 6;
constexpr int TextW = 54;

std::string Centred(std::string_view s) {
  std::string row(static_cast<size_t>((TextW - static_cast<int>(s.size())) / 2), ' ');
  row += s;
  row.resize(TextW, ' ');
  return row;
}

class AboutTest : public DialogTest {
 protected:
  // Shows the box, closes it with Enter, and returns its nine text rows as they were shown.
  std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    driver
        .then([&] {
          for (int y = 0; y < 9; ++y) rows.push_back(cells(TextX, TextY + y, TextW));
        })
        .push(tui::keyDown(tui::kbEnter));
    ShowAbout(app);
    return rows;
  }
};

TEST_F(AboutTest, CountsForRegisterSizes) {
  struct Case {
    std::size_t bytes;
    std::string total, size;
  };
  const Case cases[] = {
      {0, "Total: 0 item(s)", "Size: 0 byte(s)"},
      {770, "Total: 0 item(s)", "Size: 770 byte(s)"},  // record 0 alone
      {77770, "Total: 100 item(s)", "Size: 77770 byte(s)"},
      {77200, "Total: 99 item(s)", "Size: 77000 byte(s)"},
  };
  for (const Case& c : cases) {
    MakeRawRegister(std::string(c.bytes, '\0'));
    const std::vector<std::string> rows = shownRows();
    const std::vector<std::string> expected = {
        Centred(""),
        Centred("Quelbrix"),
        Centred("Version 1.20"),
        Centred(""),
        Centred("File: " + ProgramDir + "QUELBX.DAT"),
        Centred(c.total),
        Centred(c.size),
        Centred(""),
        Centred(""),
    };
    EXPECT_EQ(rows, expected) << c.bytes << " bytes";
    EXPECT_TRUE(driver.scriptDone());
  }
  EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(AboutTest, TheWholeBox) {
  MakeRegister({MakeRecord("AAAAAAAA.LOG", "Pencil", 1), MakeRecord("BBBBBBBB.LOG", "Pen", 2)});
  ProgramDir = "/srv/stock/";  // the folder the box names
  bool seen = false;
  driver.then([&] {
    seen = true;
    expectScreen(driver, Box, R"(
╔═[■]═════════════════════ About ══════════════════════════╗
║                                                          ║
║                         Quelbrix                         ║
║                       Version 1.20                       ║
║                                                          ║
║               File: /srv/stock/QUELBX.DAT                ║
║                     Total: 2 item(s)                     ║
║                    Size: 2310 byte(s)                    ║
║                                                          ║
║                                                          ║
║                                                          ║
║                        ►  OK   ◄▄                        ║
║                         ▀▀▀▀▀▀▀▀▀                        ║
╚══════════════════════════════════════════════════════════╝
)");
  });
  driver.push(tui::charDown('k'));  // the hot letter closes it
  ShowAbout(app);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(driver.scriptDone());
}

TEST_F(AboutTest, LongFileLineWrapsAtBlanksAndCutsLongWords) {
  // A folder name of 70 characters: "File:" alone, then the path cut after 54 characters,
  // then the rest, each piece centred; the counts move down and still fit.
  MakeRawRegister(std::string(770 * 3, '\0'));
  ProgramDir = "/" + std::string(69, 'd') + "/";
  driver.then([&] {
    expectScreen(driver, Box, R"(
╔═[■]═════════════════════ About ══════════════════════════╗
║                                                          ║
║                         Quelbrix                         ║
║                       Version 1.20                       ║
║                                                          ║
║                          File:                           ║
║  /ddddddddddddddddddddddddddddddddddddddddddddddddddddd  ║
║               dddddddddddddddd/QUELBX.DAT                ║
║                     Total: 2 item(s)                     ║
║                    Size: 2310 byte(s)                    ║
║                                                          ║
║                        ►  OK   ◄▄                        ║
║                         ▀▀▀▀▀▀▀▀▀                        ║
╚══════════════════════════════════════════════════════════╝
)");
  });
  driver.push(tui::keyDown(tui::kbEsc));
  ShowAbout(app);
}

TEST_F(AboutTest, APathLongerThanARowBreaksAfterASlashNotInsideTheFileName) {
  // 56 characters of path: cut at the width, the row would end in "QUELBX." and the next hold
  // "DAT"; the break goes after the folder's "/" instead.
  MakeRawRegister(std::string(770 * 3, '\0'));
  ProgramDir = "/tmp/quelbrix-e2e-" + std::string(27, 'x') + "/";
  ASSERT_EQ((ProgramDir + "QUELBX.DAT").size(), 56u);
  driver.then([&] {
    expectScreen(driver, Box, R"(
╔═[■]═════════════════════ About ══════════════════════════╗
║                                                          ║
║                         Quelbrix                         ║
║                       Version 1.20                       ║
║                                                          ║
║                          File:                           ║
║      /tmp/quelbrix-e2e-xxxxxxxxxxxxxxxxxxxxxxxxxxx/      ║
║                        QUELBX.DAT                        ║
║                     Total: 2 item(s)                     ║
║                    Size: 2310 byte(s)                    ║
║                                                          ║
║                        ►  OK   ◄▄                        ║
║                         ▀▀▀▀▀▀▀▀▀                        ║
╚══════════════════════════════════════════════════════════╝
)");
  });
  driver.push(tui::keyDown(tui::kbEsc));
  ShowAbout(app);
}

TEST_F(AboutTest, AFolderNamedInUtf8IsShownInCodePage437) {
  MakeRawRegister(std::string(770 * 2, '\0'));
  ProgramDir = "/srv/B\xC3\xBCro \xE2\x82\xAC/";  // "Büro €": ü has a glyph, € has none
  const std::vector<std::string> rows = shownRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[4], Centred("File: /srv/B\x81ro ?/QUELBX.DAT"));
}

TEST_F(AboutTest, ALongFolderIsShortenedInItsMiddleAndTheSizeLineStays) {
  MakeRawRegister(std::string(770 * 3, '\0'));
  // 98 characters with a blank, which wraps at the word break (it took four rows), and 300.
  const std::string folder98 = "/srv/" + std::string(44, 'a') + " " + std::string(47, 'b') + "/";
  ASSERT_EQ(folder98.size(), 98u);
  const std::string folder300 = "/srv/" + std::string(290, 'y') + "/end/";
  for (const std::string& folder : {folder98, folder300}) {
    ProgramDir = folder;
    const std::vector<std::string> rows = shownRows();
    ASSERT_EQ(rows.size(), 9u);
    // The file line takes rows 4 to 6 at most: Total and Size follow it, whole.
    int total = -1;
    for (int r = 4; r < 9; ++r)
      if (rows[r].find("Total: 2 item(s)") != std::string::npos) total = r;
    ASSERT_GE(total, 5) << folder;
    EXPECT_LE(total, 7) << folder;
    EXPECT_EQ(rows[total + 1], Centred("Size: 2310 byte(s)")) << folder;
    std::string fileLine;
    for (int r = 4; r < total; ++r) fileLine += rows[r];
    EXPECT_NE(fileLine.find("QUELBX.DAT"), std::string::npos) << fileLine;
    EXPECT_NE(fileLine.find(folder.substr(0, 10)), std::string::npos) << fileLine;
    EXPECT_NE(fileLine.find("..."), std::string::npos) << fileLine;
  }
}

TEST(FileLineTest, KeepsAsMuchAsFitsAndTheFileName) {
  // Fits as it is: unchanged.
  EXPECT_EQ(FileLine("/srv/stock/", "QUELBX.DAT"),
            "\x03"
            "File: /srv/stock/QUELBX.DAT");
  // Without blanks the line holds "File:" and two rows of 54: 108 characters of path.
  const std::string path(120, 'p');
  const std::string line = FileLine(path + "/", "QUELBX.DAT");
  EXPECT_EQ(line.size(), std::string("\x03"
                                     "File: ")
                                 .size() +
                             108);
  EXPECT_TRUE(line.ends_with("p/QUELBX.DAT")) << line;
  EXPECT_TRUE(
      line.starts_with("\x03"
                       "File: pppp"))
      << line;
  EXPECT_NE(line.find("..."), std::string::npos) << line;
  // Where the path has a blank, the rows break there; the "..." is never split by a break.
  const std::string folder =
      "/tmp/pc_shots/" + std::string(40, 'a') + " " + std::string(50, 'b') + "/";
  for (const std::string& l : {line, FileLine(folder, "QUELBX.DAT")}) {
    const auto rows = tui::StaticText::layout(l, 54, false);
    EXPECT_LE(rows.size(), 3u) << l;
    bool whole = false;
    for (const std::string& row : rows) whole = whole || row.find("...") != std::string::npos;
    EXPECT_TRUE(whole) << l;
    EXPECT_TRUE(l.ends_with("b/QUELBX.DAT") || l.ends_with("p/QUELBX.DAT")) << l;
  }
}

TEST(AboutTextTest, HugeAndUnknownCounts) {
  // Beyond 32 bits the figures stay exact.
  const std::string big = AboutText("/p/", 6000000000ULL);
  EXPECT_NE(big.find("\x03Total: 5999999999 item(s)\r"), std::string::npos);
  EXPECT_NE(big.find("\x03Size: 4620000000000 byte(s)"), std::string::npos);
  const std::string unknown = AboutText("/p/", std::nullopt);
  EXPECT_NE(unknown.find("\x03Total: unknown\r\x03Size: unknown"), std::string::npos);
  EXPECT_EQ(AboutText("/p/", 1).substr(0, 33),
            "\r\x03Quelbrix\r\x03Version 1.20\r\r\x03"
            "File: ");
}

class LowMemoryApp : public tui::Application {
 public:
  using tui::Application::Application;
  void outOfMemory() override { ++reports; }
  int reports = 0;
};

TEST_F(AboutTest, LowMemoryShowsOnlyTheOutOfMemoryReport) {
  MakeRegister({});
  tui::HeadlessDriver d;
  LowMemoryApp low(d);
  low.setLowMemory(true);
  int presentsBefore = d.presents();
  d.push(tui::keyDown(tui::kbEnter));
  ShowAbout(low);
  EXPECT_EQ(low.reports, 1);
  EXPECT_EQ(d.presents(), presentsBefore);  // no box was shown
  EXPECT_FALSE(d.scriptDone());             // and no key was read
  for (const auto& v : low.desktop()->children())
    EXPECT_EQ(dynamic_cast<tui::Dialog*>(v.get()), nullptr);
}

}  // namespace
}  // namespace qb::test
