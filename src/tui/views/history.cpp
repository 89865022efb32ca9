/*
 * Keeps one most-recent-first list of texts per id, where adding creates a missing list but
 * looking one up does not.
 */
#include "tui/views/history.h"

#include <algorithm>

namespace tui {

void History::add(int id, std::string_view text) {
  if (text.empty()) return;
  std::vector<std::string>& l = lists_[id];
  auto it = std::find(l.begin(), l.end(), text);
  if (it != l.end()) l.erase(it);
  l.insert(l.begin(), std::string(text));
  if (l.size() > kMaxEntries) l.resize(kMaxEntries);
}

const std::vector<std::string>& History::list(int id) const {
  // Shared by all misses, so the returned reference outlives the call.
  static const std::vector<std::string> none;
  auto it = lists_.find(id);
  return it == lists_.end() ? none : it->second;
}

}  // namespace tui
