#pragma once
// The status line on the bottom row: items that show a key and give a command when the
// key is pressed or the item is clicked. Items without text are not drawn but their keys
// work.

#include <string>
#include <vector>

#include "tui/commands.h"
#include "tui/keys.h"
#include "tui/view.h"

namespace tui {

struct StatusItem {
  std::string text;  // "~Alt+X~ Exit": the part between tildes is highlighted
  KeyCode key = kbNoKey;
  Command command = 0;  // 0: gives nothing when clicked
};

struct StatusDef {
  std::uint16_t minCtx = 0;
  std::uint16_t maxCtx = 0xFFFF;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);
  ~StatusLine() override;

  // The help context whose definition is shown.
  void setHelpCtx(std::uint16_t ctx);
  // The item drawn at column x, or nullptr.
  const StatusItem* itemAt(int x) const;

  void draw(Canvas& c) override;
  void handleEvent(Event& e) override;
  std::string_view palette() const override;

 private:
  const StatusDef* current() const;
  std::vector<StatusDef> defs_;
  std::uint16_t ctx_ = 0;
};

}  // namespace tui
