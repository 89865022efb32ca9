#pragma once
// Input histories: for each history id a short list of the texts entered before, the most
// recent first. The application keeps one History for all its dialogs, so a list outlives
// the dialog that filled it.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

class History {
 public:
  // At most this many texts are kept per id; adding one more drops the oldest.
  static constexpr std::size_t kMaxEntries = 20;

  // Puts `text` at the front of list `id`. A text already in the list moves to the front
  // instead of showing twice; an empty text is not kept.
  void add(int id, std::string_view text);
  // The texts of list `id`, most recent first (empty for an id never used).
  const std::vector<std::string>& list(int id) const;
  // Empties list `id`.
  void clear(int id) { lists_.erase(id); }

 private:
  std::map<int, std::vector<std::string>> lists_;
};

}  // namespace tui
