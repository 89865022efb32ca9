/*
 * Adapts the OS layer's folder listing to the callback type the file dialog takes, reading the
 * folder again on each call.
 */
#include "support/disk_folders.h"

#include <string>
#include <utility>
#include <vector>

#include "sys/folder_names.h"

namespace qb::test {

tui::FolderLister DiskFolders() {
  return [](const std::string& folder, std::vector<tui::FolderEntry>& entries) {
    std::vector<FolderEntry> listed;
    const bool read = FolderEntries(folder, listed);
    // Entries left from an earlier call are dropped even when the read failed; the result tells
    // the caller which it was.
    entries.clear();
    for (FolderEntry& e : listed) {
      using Kind = tui::FolderEntry::Kind;
      // Unqualified FolderEntry is the OS layer's type; kinds other than folder and file become
      // Other.
      const Kind kind = e.kind == FolderEntry::Kind::Folder ? Kind::Folder
                        : e.kind == FolderEntry::Kind::File ? Kind::File
                                                            : Kind::Other;
      entries.push_back({std::move(e.name), kind});
    }
    return read;
  };
}

}  // namespace qb::test
