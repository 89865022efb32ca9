/*
 * Forks a child whose three standard streams are files, waits for it to end, then reads its two
 * outputs back whole.
 */
#include "e2e/run_command.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace e2e {

CommandResult RunCommand(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                         const std::vector<std::string>& env, const std::filesystem::path& input) {
  // The output goes to files, not pipes, so a talkative program can never block on a full pipe.
  const qb::test::TempFolder outputs("qb_run");
  const std::string outPath = outputs.file("out");
  const std::string errPath = outputs.file("err");
  // These pointers refer to the strings in `argv`, and execv needs the null pointer to find the
  // end of the list.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before chdir, so a relative `input` counts from the caller's folder, while a relative
    // argv[0] counts from `cwd`.
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(cwd.c_str()) != 0)
      _exit(126);
    // putenv keeps the pointer itself; `env` outlives its use here, as execv follows at once.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  CommandResult result;
  // A program ended by SIGTERM, signal 15, gives 143.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = qb::test::ReadBytes(outPath);
  result.err = qb::test::ReadBytes(errPath);
  return result;
}

}  // namespace e2e
