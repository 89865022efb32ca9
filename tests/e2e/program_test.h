#pragma once
// The fixture of the end-to-end tests: the program in a folder of its own, started in a tmux
// pane, and the steps a user takes through it; with the register and log texts the program
// writes, for checks byte for byte.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/program_folder.h"
#include "stock/stock_record.h"
#include "support/tmux_session.h"

namespace e2e {

// Today's date as the program writes it, DD/MM/YYYY.
std::string Today();
// A log line as the program writes it (without its CR LF): the date, the remark, the quantity
// in, the quantity out (0 leaves that column blank) and the balance.
std::string LogLine(const std::string& date, const std::string& remark, int in, int out,
                    int balance);
// The log that Add starts for a new item: its centred title, the heading, and the first line.
std::string NewLog(const std::string& description, int quantity, const std::string& date);

class ProgramTest : public ::testing::Test {
 protected:
  // Writes the register of `items` with record 0 before them, and for each item the log that Add
  // would have written on 05/03/2024.
  void writeRegister(const std::vector<qb::StockRecord>& items);
  // Starts `command` in the folder, with the shipped palette beside the program unless
  // `palette` is false, and waits for the status line (launch does not wait).
  void start(const std::string& command = "./quelbrix", bool palette = true);
  void launch(const std::string& command, bool palette = true);
  // Launches the program after a pause, in a pane that lives on after it, so that the fresh
  // pane's state can be read before the program changes it and the state it left after it
  // (a dead pane shows its cursor hidden whatever came before). keptExit() waits for its exit
  // code (-1 on time-out).
  void launchKept();
  int keptExit() const;
  // Waits for `text` to show (or to go), failing with the screen when it does not.
  void expect(const std::string& text);
  void gone(const std::string& text);
  // Stationery, Add: types the description and the quantity and ends with Enter.
  void add(const std::string& description, const std::string& quantity);
  // Opens menu `menu` ("M-s", "M-r", "M-p") and chooses the item of hot letter `item`, whose first
  // text on the screen is `shows`.
  void choose(const std::string& menu, const std::string& item, const std::string& shows);
  // In the open item picker: Tab to the find line, types `find`, Enter on the item it finds.
  void pick(const std::string& find);
  // Alt+X: the program ends with code 0 and leaves the pane's modes as they were.
  void quit();

  ProgramFolder folder;
  std::unique_ptr<TmuxSession> tmux;
};

}  // namespace e2e
