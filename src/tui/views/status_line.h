#pragma once
// The status line on the bottom row: items that show a key and give a command when the
// key is pressed or the item is clicked. Items without text are not drawn but their keys
// work.

#include <string>
#include <vector>

#include "tui/input/commands.h"
#include "tui/input/keys.h"
#include "tui/views/canvas.h"
#include "tui/views/view.h"

namespace tui {

struct StatusItem {
  // "~Alt+X~ Exit": the part between tildes is highlighted. Empty: not drawn, the key
  // still works. The single character 179 (a light vertical line): a separator.
  std::string text;
  KeyCode key = kbNoKey;
  Command command = 0;  // 0: gives nothing when clicked
};

struct StatusDef {
  std::uint16_t minCtx = 0;
  std::uint16_t maxCtx = 0xFFFF;
  std::vector<StatusItem> items;
};

// Layout: from column 0, each drawn item takes " " + text + " ", a separator its one
// character: " Alt+F3 Close  Alt+X Exit  F10 Menu │ Quelbrix ". From the first item
// that does not fit in full on, the items are left out.
class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);
  ~StatusLine() override;
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // The help context whose definition is shown.
  void setHelpCtx(std::uint16_t ctx);
  std::uint16_t helpCtx() const { return ctx_; }
  // The item drawn at local column x (separators included), or nullptr.
  const StatusItem* itemAt(int x) const;
  // The item shown pressed while the mouse button is held on it, or nullptr.
  const StatusItem* pressed() const { return pressed_; }

  void draw(Canvas& c) override;
  // Pre-process: an item's key posts its command and is used up. A press on an item
  // highlights it while the button is held; releasing on an item posts its command.
  void handleEvent(Event& e) override;
  std::string_view palette() const override;

 private:
  struct Span {
    int x, width;
    const StatusItem* item;
  };
  static bool isSeparator(const StatusItem& item) { return item.text == "\xB3"; }
  // Calls `f` with each of the current definition's items that fit, where it is drawn, from
  // the left; `f` returns false to stop. Takes no memory, so that the line is drawn and its
  // keys work however short memory runs.
  template <class F>
  void forEachSpan(F f) const {
    const StatusDef* def = current();
    if (!def) return;
    int x = 0;
    for (const StatusItem& item : def->items) {
      if (item.text.empty()) continue;
      const int w = isSeparator(item) ? 1 : hotTextWidth(item.text) + 2;
      if (x + w > width()) break;
      if (!f(Span{x, w, &item})) return;
      x += w;
    }
  }
  const StatusDef* current() const;
  const StatusItem* pressed_ = nullptr;
  std::vector<StatusDef> defs_;
  std::uint16_t ctx_ = 0;
};

}  // namespace tui
