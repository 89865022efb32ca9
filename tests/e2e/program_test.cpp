/*
 * Drives the program through a tmux pane and builds the log text that a test compares with the
 * program's files byte for byte. A test puts its register and logs into the folder first; start or
 * launch then creates the tmux session, which the key steps, expect, gone and quit all use and
 * which is null before that. The steps that open a menu or dialog wait for its text before sending
 * more keys, so input does not run ahead of the screen.
 */
#include "e2e/program_test.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "support/record_builder.h"

namespace e2e {

namespace {

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string right(int v) {
  const std::string s = std::to_string(v);
  // A number longer than eight characters is kept whole; the size test keeps the unsigned
  // subtraction from wrapping.
  return std::string(s.size() < 8 ? 8 - s.size() : 0, ' ') + s;
}

}  // namespace

std::string Today() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &local);
  return buf;
}

std::string LogLine(const std::string& date, const std::string& remark, int in, int out,
                    int balance) {
  // Widths 10, 25, 8, 8 and 8 with four gaps of 4 make 75, the length of the rule under the
  // heading.
  return date + "    " + padded(remark, 25) + "    " + (in ? right(in) : std::string(8, ' ')) +
         "    " + (out ? right(out) : std::string(8, ' ')) + "    " + right(balance);
}

std::string NewLog(const std::string& description, int quantity, const std::string& date) {
  std::string title = description;
  // "Stapler" has 7 characters, so (75 - 7) / 2 - 1 = 33 spaces go before it. From 72 characters
  // on, n falls below 1 and the title stays unpadded.
  const int n = (75 - static_cast<int>(description.size())) / 2 - 1;
  if (static_cast<int>(description.size()) < 75 && n >= 1) title = std::string(n, ' ') + title;
  const std::string heading = padded("Date", 10) + "    " + padded("Description", 25) +
                              std::string(10, ' ') + "In" + std::string(9, ' ') + "Out" +
                              std::string(5, ' ') + "Balance";
  return title + "\r\n\r\n" + heading + "\r\n" + std::string(75, '-') + "\r\n" +
         LogLine(date, description, quantity, 0, quantity) + "\r\n";
}

void ProgramTest::writeRegister(const std::vector<qb::StockRecord>& items) {
  folder.write("QUELBX.DAT", qb::test::RegisterBytes(items));
  for (const qb::StockRecord& r : items)
    folder.write(r.LogName.get(), NewLog(r.Description.get(), r.Quantity, "05/03/2024"));
}

void ProgramTest::start(const std::string& command, bool palette) {
  launch(command, palette);
  if (palette) expect("Alt+X Exit");
}

void ProgramTest::launch(const std::string& command, bool palette) {
  // A palette already in the folder is kept, so a test can supply its own.
  if (palette && !folder.exists("QUELBX.PAL")) folder.copyShippedPalette();
  tmux = std::make_unique<TmuxSession>(folder.path(), command);
}

void ProgramTest::launchKept() {
  std::error_code ec;
  // A code left by an earlier launch would satisfy keptExit() before the new program has ended.
  std::filesystem::remove(folder.path() / ".code", ec);
  launch("sleep 0.3; ./quelbrix; echo $? >.code; sleep 60");
}

int ProgramTest::keptExit() const {
  return WaitForExitCode(folder.path() / ".code");
}

void ProgramTest::expect(const std::string& text) {
  // A failed ASSERT returns from this function only; the calling test carries on with the failure
  // recorded.
  ASSERT_TRUE(tmux->waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux->screen();
}

void ProgramTest::gone(const std::string& text) {
  ASSERT_TRUE(tmux->waitForGone(text)) << "waiting for \"" << text << "\" to go\n"
                                       << tmux->screen();
}

void ProgramTest::add(const std::string& description, const std::string& quantity) {
  choose("M-s", "a", "Press <Tab> for next field");
  tmux->text(description);
  tmux->keys("Tab");
  tmux->text(quantity);
  tmux->keys("Enter");
}

void ProgramTest::choose(const std::string& menu, const std::string& item,
                         const std::string& shows) {
  tmux->keys(menu);
  // Any menu other than M-s and M-p is taken for Record, so a new menu needs its own text here.
  expect(menu == "M-s" ? "Add..." : menu == "M-p" ? "Print Stock List..." : "View Log...");
  tmux->keys(item);
  expect(shows);
}

void ProgramTest::pick(const std::string& find) {
  // Tab takes the focus from the list to the find line.
  tmux->keys("Tab");
  if (!find.empty()) tmux->text(find);
  tmux->keys("Enter");
}

void ProgramTest::quit() {
  tmux->keys("M-x");
  EXPECT_EQ(tmux->waitExit(), 0) << tmux->screen();
  EXPECT_EQ(tmux->modes(), "0 0");
}

}  // namespace e2e
