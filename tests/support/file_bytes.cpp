/*
 * Reads and writes whole files in binary mode, so that CR LF and zero bytes pass unchanged; both
 * writers share one helper and differ in the open mode.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qb::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

void Write(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also catches errors that appear only then,
  // besides a failed open.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteBytes(const std::string& path, std::string_view bytes) {
  Write(path, bytes, std::ios::trunc);
}

void AppendBytes(const std::string& path, std::string_view bytes) {
  Write(path, bytes, std::ios::app);
}

}  // namespace qb::test
