#pragma once
// Copying files: over a file in one step, as the colour chooser puts a palette file in place of
// QUELBX.PAL, and into a new file, for the first start's palettes and for backups.

#include <cstdint>
#include <limits>
#include <string>

namespace qb {

// Copies the file `source` to `target`. The source is opened (for reading and writing, as
// every binary file) before anything happens to the target, and only when it is a regular file
// of at most `maxBytes` bytes (a FIFO, a device or a larger file is refused as a failed open); when
// both names lead to the same file (also through links: device and inode are compared) nothing is
// written and the result is true. The bytes go in blocks of 2048 into a new file beside the target,
// which is synced and then renamed over the target, so the target holds either its old bytes or all
// of the source's, never part of them. Any failed step (open, read, a write storing fewer bytes
// than read, sync, close, rename) reports "Error duplicating file", removes the new file and
// returns false, leaving the target as it was.
bool CopyFile(const std::string& source, const std::string& target,
              std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// Copies the regular file `source` into `target`, which must not exist yet (it is created with
// O_EXCL, so nothing is ever overwritten), then syncs and closes it. False with errno set when a
// step fails (also EINVAL when the source is not a regular file, EEXIST when the target is
// there); a target created by the failed copy is removed again. Reports nothing: the caller
// words the failure.
bool CopyToNewFile(const std::string& source, const std::string& target);

}  // namespace qb
