#pragma once
// Runs a program to its end without a terminal, for end-to-end tests of command-line tools:
// standard input from a file (or /dev/null), standard output and error caught whole.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
  int exitCode = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] a path) in `cwd` with `env` ("NAME=value") added to the environment.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::filesystem::path& cwd = std::filesystem::current_path(),
                         const std::vector<std::string>& env = {},
                         const std::filesystem::path& input = "/dev/null");

}  // namespace e2e
