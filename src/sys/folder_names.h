#pragma once
// The names in a folder.

#include <string>
#include <vector>

namespace qb {

// The names of the entries of `dir` other than "." and "..", sorted by their bytes. False with
// errno when the folder cannot be opened or its listing fails part way (`names` then holds
// what was read before).
bool FolderNames(const std::string& dir, std::vector<std::string>& names);

}  // namespace qb
