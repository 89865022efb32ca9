#include "tool/run_tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "stock/stock_file.h"
#include "sys/data_dir.h"
#include "sys/program_dir.h"
#include "sys/progress.h"
#include "sys/reporter.h"
#include "tool/check_command.h"
#include "tool/count_command.h"
#include "tool/export_command.h"
#include "tool/import_command.h"
#include "tool/journal_command.h"
#include "tool/list_command.h"
#include "tool/reorder_command.h"
#include "tool/report_command.h"
#include "tool/terminal_progress.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// Messages on standard error as UTF-8, named for the command, counted.
class ToolReporter : public ScopedReporter {
 public:
  bool takesCp437() const override { return false; }
  void error(std::string_view text) override {
    ++count;
    ClearProgressLine();
    std::fprintf(stderr, "quelbrix-tool: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  int count = 0;
};

int RunCommand(const ToolOptions& o, Output& out) {
  using Command = ToolOptions::Command;
  switch (o.command) {
    case Command::Check:
      return o.repair ? RepairCommand(out) : CheckCommand(out);
    case Command::Export:
      return ExportCommand(o.movements, o.json, out);
    case Command::Import:
      return ImportCommand(o.file, out);
    case Command::Count:
      return CountCommand(o.file, out);
    case Command::List:
      return ListCommand(out);
    case Command::Reorder:
      return ReorderCommand(o.json, out);
    case Command::Report:
      return ReportCommand(o, out);
    case Command::Journal:
      return JournalCommand({o.item, o.from, o.to}, out);
    default:
      return ExitUsage;
  }
}

}  // namespace

int RunTool(int argc, const char* const* argv) {
  using Command = ToolOptions::Command;
  const ToolOptions o = ParseToolOptions(argc, argv);
  if (o.command == Command::Refuse) {
    std::fprintf(stderr, "quelbrix-tool: %s\n%s", o.refusal.c_str(), ToolUsageLine().c_str());
    return ExitUsage;
  }
  if (o.command == Command::Version) {
    std::fputs(ToolVersionText().c_str(), stdout);
    return ExitDone;
  }
  const std::string programDir = FindProgramDir(argc > 0 && argv[0] ? argv[0] : "");
  std::string error;
  const auto dataDir = ChooseDataDir(o.dir, programDir, StockFileName, error);
  if (o.command == Command::Help) {
    std::fputs(ToolHelp(dataDir.value_or("")).c_str(), stdout);
    return ExitDone;
  }
  ToolReporter reporter;
  if (!dataDir) {
    qb::reporter().error(error);
    return ExitUsage;
  }
  // Only import makes a register, and with it, as a start of the program would, the data folder
  // and its palettes. The commands that only read leave the folder as it is.
  if (o.command == Command::Import && *dataDir != programDir &&
      !PrepareDataDir(*dataDir, ShippedPalettesDir(programDir), error)) {
    qb::reporter().error(error);
    return ExitCannot;
  }
  ProgramDir = *dataDir;
  // Long work shows how far it has come where someone watches.
  std::optional<TerminalProgress> shown;
  if (!o.quiet && ::isatty(STDERR_FILENO) == 1) {
    shown.emplace(STDERR_FILENO);
    setProgress(&*shown);
    SetProgressLine(&*shown);
  }
  int code = ExitDone;
  {
    Output out(1);
    code = RunCommand(o, out);
    if (!out.flush()) {
      qb::reporter().error(std::string("Could not write the output: ") +
                           std::strerror(out.error()));
      code = ExitCannot;
    }
  }
  if (shown) {
    setProgress(nullptr);
    SetProgressLine(nullptr);
  }
  // A step that reported a failure of its own leaves its mark on the exit code.
  if (code == ExitDone && reporter.count > 0) code = ExitProblems;
  return code;
}

}  // namespace qb
