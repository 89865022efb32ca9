/*
 * Decides which folder the program keeps its data in and gets that folder ready. A folder named by
 * the caller is resolved and checked; without one, the choice falls between the program's own
 * folder and one derived from the environment. PrepareDataDir then creates the folder where needed
 * and fills it with palettes from the folder it is given. Paths are joined by plain concatenation,
 * so the folders handed out must end in a slash.
 */
#include "sys/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "sys/file_copy.h"
#include "sys/folder_names.h"
#include "sys/os.h"
#include "sys/reporter.h"

namespace qb {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Stops at one character, so the root stays "/"; "/data//" becomes "/data".
std::string WithoutSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Does not follow links: a symbolic link counts as existing even when its target is gone, so its
// name is treated as taken.
bool Exists(const std::string& path) {
  struct stat st {};
  return os().lstat(path, &st) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates `dir` and every missing folder above it.
bool MakeFolders(const std::string& dir) {
  const std::string path = WithoutSlashes(dir);
  // The search starts at 1 to step over a leading slash, which would otherwise give an empty first
  // part. For "/a/b/" the parts made are "/a" and then "/a/b".
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = at == std::string::npos ? path : path.substr(0, at);
    if (os().mkdir(part, 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  // EEXIST is accepted above for whatever has the name, even a plain file, so the end result is
  // checked here. Setting errno gives PrepareDataDir a reason to print.
  if (!IsFolder(path)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// The names of the *.PAL files in `dir`, sorted; none when it cannot be read.
std::vector<std::string> PaletteNames(const std::string& dir) {
  std::vector<std::string> names;
  FolderNames(dir, names);  // a folder that cannot be listed in full gives what it gave
  // A name of four characters or fewer is dropped first, which rules out a bare ".PAL" and keeps
  // the subtraction from wrapping below zero.
  std::erase_if(names, [](std::string_view name) {
    return name.size() <= 4 || name.substr(name.size() - 4) != ".PAL";
  });
  return names;
}

}  // namespace

DataDirEnv CurrentDataDirEnv() {
  DataDirEnv env;
  if (const char* xdg = ::getenv("XDG_DATA_HOME")) env.xdgDataHome = xdg;
  // An empty HOME is treated like an unset one, and the account's entry is used instead.
  if (const char* home = ::getenv("HOME"); home && *home) {
    env.home = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    env.home = pw->pw_dir;
  }
  return env;
}

std::string UserDataDir(const DataDirEnv& env) {
  if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
    return WithSlash(WithoutSlashes(env.xdgDataHome)) + "quelbrix/";
  if (!env.home.empty() && env.home.front() == '/')
    return WithSlash(WithoutSlashes(env.home)) + ".local/share/quelbrix/";
  return "";
}

std::string DefaultDataDir(const std::string& programDir, std::string_view registerName,
                           const DataDirEnv& env) {
  std::string own = WithSlash(programDir);
  // Tested before anything else, so a register that already lies beside the program keeps being
  // used, even in an installed copy, a build tree or a folder that cannot be written.
  if (Exists(own + std::string(registerName))) return own;
  // An installed copy (its share folder beside its bin folder) never keeps data among the
  // programs, even where it could write there: as root, or in a prefix of the user's own. Nor
  // does a build tree, which `rm -rf build` or a clean takes away with everything in it.
  const bool installed = IsFolder(ShareDirOf(own));
  if (!installed && !IsBuildTree(own) && ::access(own.c_str(), W_OK) == 0) return own;
  const std::string user = UserDataDir(env);
  return user.empty() ? own : user;
}

std::optional<std::string> NamedDataDir(std::string_view dir, std::string& error) {
  const std::string given(dir);
  // realpath allocates its result with malloc when given no buffer, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> resolved(::realpath(given.c_str(), nullptr), ::free);
  if (!resolved) {
    error = given + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!IsFolder(resolved.get())) {
    error = given + ": " + std::strerror(ENOTDIR);
    return std::nullopt;
  }
  return WithSlash(resolved.get());
}

std::optional<std::string> ChooseDataDir(const std::optional<std::string>& named,
                                         const std::string& programDir,
                                         std::string_view registerName, std::string& error) {
  // A named folder that cannot be used is an error and does not fall back to the default, so data
  // never lands somewhere the user did not ask for.
  if (named) return NamedDataDir(*named, error);
  return DefaultDataDir(programDir, registerName, CurrentDataDirEnv());
}

std::string ShareDirOf(const std::string& programDir) {
  return WithSlash(programDir) + QB_SHARE_FROM_BIN;
}

bool IsBuildTree(const std::string& dir) {
  struct stat st {};
  return ::stat((WithSlash(dir) + "CMakeCache.txt").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ShippedPalettesDir(const std::string& programDir) {
  const std::string share = ShareDirOf(programDir);
  return IsFolder(share) ? share : WithSlash(programDir);
}

bool PrepareDataDir(const std::string& dataDir, const std::string& shareDir, std::string& error) {
  if (!MakeFolders(dataDir)) {
    error = "cannot create the data folder " + dataDir + ": " + std::strerror(errno);
    return false;
  }
  const std::string dir = WithSlash(dataDir);
  // Settled before the loop, because the loop may itself copy in StartPaletteName. Asked again on
  // each turn, it would make a new folder miss the palettes sorted after that one, except
  // StandardPaletteName.
  const bool started = Exists(dir + std::string(StartPaletteName));
  for (const std::string& name : PaletteNames(shareDir)) {
    if ((started && name != StandardPaletteName) || Exists(dir + name)) continue;
    if (!CopyToNewFile(WithSlash(shareDir) + name, dir + name))
      reporter().error("Could not copy " + WithSlash(shareDir) + name + " to " + dir + name + ": " +
                       std::strerror(errno));
  }
  return true;
}

}  // namespace qb
