#pragma once
// The companion command as a whole: its command line, the data folder, and the commands.

namespace qb {

// Runs quelbrix-tool with its arguments and returns its exit code. Every message goes to
// standard error as "quelbrix-tool: <message>".
int RunTool(int argc, const char* const* argv);

}  // namespace qb
