#pragma once
// The names in a folder, and what each of them is.

#include <string>
#include <vector>

namespace qb {

// The names of the entries of `dir` other than "." and "..", sorted by their bytes. False with
// errno when the folder cannot be opened or its listing fails part way (`names` then holds
// what was read before).
bool FolderNames(const std::string& dir, std::vector<std::string>& names);

// An entry of a folder and what it is, links followed: a folder, a regular file, or anything
// else (a device, a FIFO, a link to nothing, an entry that could not be looked at).
struct FolderEntry {
  enum class Kind { Folder, File, Other };
  std::string name;
  Kind kind = Kind::Other;
};

// As FolderNames, each name with its kind.
bool FolderEntries(const std::string& dir, std::vector<FolderEntry>& entries);

}  // namespace qb
