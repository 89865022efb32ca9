#pragma once
// Copying a file into a new one, for the first start's palettes and for backups.

#include <string>

namespace qb {

// Copies the regular file `source` into `target`, which must not exist yet (it is created with
// O_EXCL, so nothing is ever overwritten), then syncs and closes it. False with errno set when a
// step fails (also EINVAL when the source is not a regular file, EEXIST when the target is
// there); a target created by the failed copy is removed again.
bool CopyToNewFile(const std::string& source, const std::string& target);

}  // namespace qb
