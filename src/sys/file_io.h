#pragma once
// Whole reads and writes over the os() seam.

#include <sys/types.h>

#include <cstddef>

namespace qb {

// Reads exactly `count` bytes, retrying short reads and EINTR. Returns the number of bytes read
// (less than `count` only at the end of the file) or -1 with errno on failure.
ssize_t ReadFully(int fd, void* buf, std::size_t count);
// Writes all `count` bytes, retrying short writes and EINTR. False with errno on failure.
bool WriteFully(int fd, const void* buf, std::size_t count);

}  // namespace qb
