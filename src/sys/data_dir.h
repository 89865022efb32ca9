#pragma once
// Which folder holds the data: the program's own folder, a folder of the user's, or the one
// named on the command line. Every folder given back ends in "/".

#include <optional>
#include <string>
#include <string_view>

namespace qb {

// What decides the user's data folder.
struct DataDirEnv {
  std::string xdgDataHome;  // $XDG_DATA_HOME; "" when unset
  std::string home;         // $HOME, or the home folder of the account when $HOME is unset
};

// The environment of this process.
DataDirEnv CurrentDataDirEnv();

// $XDG_DATA_HOME/quelbrix/ when that is an absolute path (a relative one is ignored, as the XDG
// base directory rules say), else <home>/.local/share/quelbrix/; "" when neither is known.
std::string UserDataDir(const DataDirEnv& env);

// The data folder when none is named: `programDir` when it holds `registerName`, or when it can
// be written (a read-only mount cannot, nor, unless the user is root, a folder without write
// permission) and is neither an installed copy's bin folder (one with ShareDirOf(programDir)
// beside it) nor a build tree (IsBuildTree: it is cleaned or deleted whole, so it keeps no data
// it does not hold already); otherwise UserDataDir(env) (`programDir` again when that is
// unknown).
std::string DefaultDataDir(const std::string& programDir, std::string_view registerName,
                           const DataDirEnv& env);

// The folder named on the command line, as an absolute path with its links resolved. Nothing,
// with `error` set to "<dir>: <reason>", when it does not exist or is not a folder.
std::optional<std::string> NamedDataDir(std::string_view dir, std::string& error);

// The data folder in use: the folder named on the command line (NamedDataDir) when there is one,
// else DefaultDataDir of this process's environment. Nothing, with `error` set, when the named
// folder cannot be used.
std::optional<std::string> ChooseDataDir(const std::optional<std::string>& named,
                                         const std::string& programDir,
                                         std::string_view registerName, std::string& error);

// Where an installed program finds what it ships: <programDir>/../share/quelbrix/ (the install
// layout's share folder, seen from its bin folder).
std::string ShareDirOf(const std::string& programDir);

// Whether `dir` is a build tree: a folder that CMake configured, which holds CMakeCache.txt.
bool IsBuildTree(const std::string& dir);

// Where the palettes that travel with the program are found: ShareDirOf(programDir) when that
// is a folder (an installed copy), else `programDir` itself, where the build puts them.
std::string ShippedPalettesDir(const std::string& programDir);

// The palette loaded at every start, in every data folder.
inline constexpr std::string_view StartPaletteName = "QUELBX.PAL";
// The standard colours under a name of their own, so that the colour chooser can always bring
// them back once another palette has been copied over StartPaletteName.
inline constexpr std::string_view StandardPaletteName = "STANDARD.PAL";

// Readies `dataDir` for use: creates it and its missing parents (mode 0700, as private data),
// and, when it holds no StartPaletteName (a new folder, or one made by an import or named with
// --dir), copies in every *.PAL file of `shareDir` that it lacks, never replacing one; a folder
// that has its start-up palette keeps the palettes its user left it, but for
// StandardPaletteName, which it gets whenever it lacks it (an older folder, whose user may have
// copied MONO over the standard colours). False, with `error` saying why, when the folder
// cannot be made; a palette that cannot be copied is reported through reporter() and the rest
// go on.
bool PrepareDataDir(const std::string& dataDir, const std::string& shareDir, std::string& error);

}  // namespace qb
