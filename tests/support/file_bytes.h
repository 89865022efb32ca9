#pragma once
// Whole files as bytes, for tests that set up or check files byte for byte.

#include <string>
#include <string_view>

namespace qb::test {

// The bytes of the file at `path` ("" when it cannot be read).
std::string ReadBytes(const std::string& path);
// Makes `bytes` the whole of the file at `path`, in place; throws when it cannot be written.
void WriteBytes(const std::string& path, std::string_view bytes);
// Adds `bytes` at the end of the file at `path` (made when missing), as another program
// appending to it would; throws when it cannot be written.
void AppendBytes(const std::string& path, std::string_view bytes);

}  // namespace qb::test
