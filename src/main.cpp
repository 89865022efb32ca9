// Quelbrix: a stock register for office stationery.

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/stock_app.h"
#include "options/wrap_text.h"
#include "stock/stock_file.h"
#include "sys/data_dir.h"
#include "sys/program_dir.h"
#include "tui/drivers/terminal_driver.h"

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "quelbrix: %s\n", message.c_str());
  return code;
}

int Run(int argc, char** argv) {
  const qb::CommandLine line = qb::ParseCommandLine(argc, argv);
  if (line.action == qb::CommandLine::Action::Refuse) {
    std::fprintf(stderr, "quelbrix: %s\n%s", line.refusal.c_str(), qb::ProgramUsageLine().c_str());
    return 2;
  }
  if (line.action == qb::CommandLine::Action::Version) {
    std::fputs(qb::ProgramVersionText().c_str(), stdout);
    return 0;
  }
  const std::string programDir = qb::FindProgramDir(argc > 0 && argv[0] ? argv[0] : "");
  std::string error;
  const auto dataDir = qb::ChooseDataDir(line.dir, programDir, qb::StockFileName, error);
  if (line.action == qb::CommandLine::Action::Help) {
    std::fputs(qb::ProgramHelp(dataDir.value_or("")).c_str(), stdout);
    return 0;
  }
  if (!dataDir) return Fail(error, 2);
  // A folder other than the program's own is made on its first start, and given the shipped
  // palettes it lacks (PrepareDataDir says which).
  if (*dataDir != programDir &&
      !qb::PrepareDataDir(*dataDir, qb::ShippedPalettesDir(programDir), error))
    return Fail(error, 1);

  std::unique_ptr<tui::TerminalDriver> driver;
  try {
    driver = std::make_unique<tui::TerminalDriver>();
  } catch (const std::exception& e) {
    // A refusal of the terminal is prose for the user: wrapped to the terminal's line.
    std::fputs(qb::WrapText("quelbrix: " + std::string(e.what()) + "\n").c_str(), stderr);
    return 1;
  }
  try {
    qb::StockApp app(*driver, *dataDir);
    app.run();
  } catch (...) {
    driver.reset();  // the terminal first, so the message can be read
    throw;
  }
  // Ended by a signal (or the terminal going away), not by Exit: the status says which, once the
  // terminal is given back.
  const int status = tui::TerminalDriver::exitStatusOf(tui::TerminalDriver::terminateSignal());
  driver.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(std::string("unexpected error: ") + e.what(), 1);
  } catch (...) {
    return Fail("unexpected error", 1);
  }
}
