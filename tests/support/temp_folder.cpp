/*
 * Makes a uniquely named folder in the constructor, resolves the names given to the other methods
 * against it, and deletes the tree in the destructor.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "support/file_bytes.h"

namespace qb::test {

namespace fs = std::filesystem;

namespace {

fs::path baseFor(TempFolder::Place place) {
  if (place == TempFolder::Place::Memory && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix, Place place) {
  std::string tmpl = (baseFor(place) / (std::string(prefix) + "_XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so tmpl holds the real name only after this call.
  if (!mkdtemp(tmpl.data()))
    throw std::runtime_error("cannot make a folder " + tmpl + ": " + std::strerror(errno));
  dir_ = tmpl;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form reports file system errors without throwing, which a destructor must not
  // do.
  fs::remove_all(dir_, ec);
}

std::string TempFolder::file(std::string_view name) const {
  return (dir_ / name).string();
}

std::string TempFolder::read(std::string_view name) const {
  return ReadBytes(file(name));
}

void TempFolder::write(std::string_view name, std::string_view bytes) const {
  // For "a/b.txt" this makes the folder a; an existing parent is no error.
  fs::create_directories((dir_ / name).parent_path());
  WriteBytes(file(name), bytes);
}

bool TempFolder::exists(std::string_view name) const {
  return fs::exists(dir_ / name);
}

std::vector<std::string> TempFolder::filesEndingIn(std::string_view suffix) const {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir_)) {
    std::string n = e.path().filename().string();
    if (n.ends_with(suffix)) out.push_back(n);
  }
  // Directory order is unspecified.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qb::test
