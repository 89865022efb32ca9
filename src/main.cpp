// Quelbrix: a stock register for office stationery.

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/stock_app.h"
#include "sys/program_dir.h"
#include "tui/drivers/terminal_driver.h"

int main(int, char** argv) {
  std::setlocale(LC_ALL, "");
  std::unique_ptr<tui::TerminalDriver> driver;
  try {
    driver = std::make_unique<tui::TerminalDriver>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quelbrix: %s\n", e.what());
    return 1;
  }
  try {
    qb::StockApp app(*driver, qb::FindProgramDir(argv[0] ? argv[0] : ""));
    app.run();
  } catch (const std::exception& e) {
    driver.reset();  // the terminal first, so the message can be read
    std::fprintf(stderr, "quelbrix: %s\n", e.what());
  }
  return 0;
}
