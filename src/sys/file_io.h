#pragma once
// Whole reads and writes over the os() seam, and the folder syncs that make a file's creation,
// erasure or renaming durable.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace qb {

// Reads exactly `count` bytes, retrying short reads and EINTR. Returns the number of bytes read
// (less than `count` only at the end of the file) or -1 with errno on failure.
ssize_t ReadFully(int fd, void* buf, std::size_t count);
// Writes all `count` bytes, retrying short writes and EINTR. False with errno on failure.
bool WriteFully(int fd, const void* buf, std::size_t count);

// Syncs the folder that holds `path` (its part up to the last "/"; "." when it has none), so that
// a file created, erased or renamed there stays so after a power cut. False with errno on failure.
bool SyncFolderOf(const std::string& path);
// Syncs the folder `folder` itself (a path of it, such as ProgramDir), without taking memory, for
// the steps of a change that must not fail half way for want of it. False with errno on failure.
bool SyncFolder(const std::string& folder);
// Erases `path`, then syncs its folder. False with errno when the erase or the sync fails (after a
// failed sync the file is gone, but may come back after a power cut).
bool EraseFile(const std::string& path);
// Renames `from` to `to`, then syncs the folder of `to`. False with errno when either fails.
bool RenameFile(const std::string& from, const std::string& to);

}  // namespace qb
