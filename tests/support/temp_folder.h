#pragma once
// A temporary folder of the test's own: created fresh, removed with everything in it at the end.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qb::test {

class TempFolder {
 public:
  // Where the folder is made: under the system's temporary directory, or in memory (/dev/shm)
  // where that is writable, for tests that sync thousands of writes.
  enum class Place { Disk, Memory };

  // A new folder named `prefix` and a unique ending; throws when it cannot be made.
  explicit TempFolder(std::string_view prefix = "qb_test", Place place = Place::Disk);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  // The path of `name` in the folder.
  std::string file(std::string_view name) const;
  // The bytes of a file in the folder ("" when it is missing).
  std::string read(std::string_view name) const;
  // Writes `bytes` as the whole of the file `name`, creating the folders on its way.
  void write(std::string_view name, std::string_view bytes) const;
  bool exists(std::string_view name) const;
  // The names of the files in the folder that end in `suffix`, sorted.
  std::vector<std::string> filesEndingIn(std::string_view suffix) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace qb::test
