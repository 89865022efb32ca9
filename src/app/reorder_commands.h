#pragma once
// The flows of the reorder list: shown in a window, and printed.

namespace tui {
class Application;
}

namespace qb {

// The title of the reorder list's window, and what its printing says it prints.
inline constexpr const char* ReorderListTitle = "Reorder List";

// Reorder List: the low items (BuildReorderList) in a report window; "No item is at or below its
// minimum." in an information box, and no window, when there are none.
void ReorderListCommand(tui::Application& app);
// Print Reorder List: the same lines printed (PrintReport), or the same box when there are none.
void PrintReorderListCommand(tui::Application& app);

}  // namespace qb
