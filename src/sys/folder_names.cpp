#include "sys/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

namespace qb {

namespace {

// Calls `take(folder, entry name)` for each entry of `dir` but "." and ".."; false with errno as
// FolderNames. Read with the system's own calls: std::filesystem's iterator allocates inside
// noexcept functions, so a failed allocation there would end the program instead of the command.
template <class Take>
bool ListFolder(const std::string& dir, Take take) {
  const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return false;
  errno = 0;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") take(d.get(), e->d_name);
    errno = 0;
  }
  return errno == 0;
}

FolderEntry::Kind KindOf(DIR* folder, const char* name) {
  struct stat st {};
  if (::fstatat(::dirfd(folder), name, &st, 0) != 0) return FolderEntry::Kind::Other;
  if (S_ISDIR(st.st_mode)) return FolderEntry::Kind::Folder;
  if (S_ISREG(st.st_mode)) return FolderEntry::Kind::File;
  return FolderEntry::Kind::Other;
}

}  // namespace

bool FolderNames(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  const bool listed = ListFolder(dir, [&](DIR*, const char* name) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return listed;
}

bool FolderEntries(const std::string& dir, std::vector<FolderEntry>& entries) {
  entries.clear();
  const bool listed = ListFolder(dir, [&](DIR* folder, const char* name) {
    entries.push_back({name, KindOf(folder, name)});
  });
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return listed;
}

}  // namespace qb
