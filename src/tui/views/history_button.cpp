#include "tui/views/history_button.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tui/views/application.h"
#include "tui/views/desktop.h"
#include "tui/views/input_line.h"
#include "tui/views/list_box.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace tui {

namespace {

constexpr int kMaxRows = 7;

// Colour indices of the dialog block the list is drawn in.
constexpr int kInputNormal = 19, kInputSelected = 20, kInputArrows = 21, kBarPage = 24,
              kBarControls = 25;

// The application palette index that colour `index` of `v` reaches, or 0 when a table on
// the way cannot map it (the same walk as View::color, stopping short of the attribute).
int rootIndex(const View* v, int index) {
  for (; v && v->owner(); v = v->owner()) {
    std::string_view table = v->palette();
    if (table.empty()) continue;
    if (index <= 0 || index > static_cast<int>(table.size())) return 0;
    index = static_cast<std::uint8_t>(table[index - 1]);
  }
  return index;
}

// The entries: their own colours, so the list reads as part of the input line.
class HistoryList : public ListBox {
 public:
  HistoryList(const Rect& bounds, ScrollBar* vbar) : ListBox(bounds, 1, vbar) {}
  // Normal and divider as the window's text (6), focused and selected as its selection (7).
  std::string_view palette() const override { return "\x06\x07\x07\x06"; }
};

// The framed list. Its window table is made of application palette indices, because it
// sits above the dialog in whose colours it is drawn.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, const std::vector<std::string>* entries, std::string table)
      : Window(bounds, "", 0), table_(std::move(table)) {
    flags = 0;  // neither moved, sized nor closed by its frame
    ScrollBar* bar = standardScrollBar(true, false);
    list_ = insert(std::make_unique<HistoryList>(Rect{1, 1, width() - 1, height() - 1}, bar));
    list_->setList(entries);
    list_->select();
  }

  ListBox* list() const { return list_; }
  std::string_view palette() const override { return table_; }

  void handleEvent(Event& e) override {
    Window::handleEvent(e);
    if (e.isKey() && (e.key == kbEnter || e.key == kbEsc)) {
      bool chosen = e.key == kbEnter && list_->focusedItem() < list_->itemCount();
      endModal(chosen ? cmOK : cmCancel);
      e.clear();
    } else if (e.type == EventType::Broadcast && e.command == cmListItemSelected &&
               e.info == list_) {
      endModal(cmOK);
      e.clear();
    } else if (e.isCommand(cmCancel)) {
      endModal(cmCancel);
      e.clear();
    }
  }

 private:
  std::string table_;
  ListBox* list_ = nullptr;
};

// The modal view: a clear layer over the whole application holding the window, so that a
// click anywhere outside the window reaches it and closes the list.
class HistoryLayer : public Group {
 public:
  HistoryLayer(const Rect& bounds, std::unique_ptr<HistoryWindow> w) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    window_ = insert(std::move(w));
  }
  HistoryWindow* window() const { return window_; }

  void handleEvent(Event& e) override {
    if (e.type == EventType::MouseDown && !window_->containsMouse(e)) {
      endModal(cmCancel);
      e.clear();
      return;
    }
    Group::handleEvent(e);
  }

 private:
  HistoryWindow* window_ = nullptr;
};

}  // namespace

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, int historyId)
    : View(bounds), link_(link), historyId_(historyId) {
  options |= ofPostProcess;
}

std::string_view HistoryButton::palette() const {
  return "\x16\x17";
}

void HistoryButton::draw(Canvas& c) {
  Attr sides = color(2);
  Attr arrow = color(1);
  c.put(0, 0, 0xDE, sides);
  for (int x = 1; x < width() - 1; ++x) c.put(x, 0, 0x19, arrow);
  c.put(width() - 1, 0, 0xDD, sides);
}

void HistoryButton::handleEvent(Event& e) {
  View::handleEvent(e);
  bool wanted = (e.type == EventType::MouseDown && (e.mouse.buttons & mbLeft) != 0) ||
                (e.isKey() && e.key == kbDown && link_ != nullptr && link_->focused());
  if (!wanted) return;
  e.clear();
  open();
}

bool HistoryButton::open() {
  Application* a = app();
  if (!a || !link_ || !owner_ || !a->desktop()) return false;
  link_->select();
  a->history().add(historyId_, link_->data());
  // A copy: the list box shows entries it does not own, and the history may change.
  const std::vector<std::string> entries = a->history().list(historyId_);
  if (entries.empty()) return false;

  // Below the line, over the columns of the line and this button, in screen coordinates.
  Rect desk = a->desktop()->bounds();
  Rect line = link_->bounds();
  int left = std::min(line.a.x, origin_.x);
  int right = std::max(line.b.x, origin_.x + width());
  Point at = owner_->makeGlobal({left, line.b.y});
  int w = std::min(right - left, desk.width());
  int h = std::min(static_cast<int>(std::min<std::size_t>(entries.size(), kMaxRows)) + 2,
                   desk.height());
  int x = std::max(desk.a.x, std::min(at.x, desk.b.x - w));
  int y = std::max(desk.a.y, std::min(at.y, desk.b.y - h));

  std::string table;
  for (int role : {kInputNormal, kInputNormal, kInputArrows, kBarPage, kBarControls, kInputNormal,
                   kInputSelected, kInputNormal})
    table += static_cast<char>(rootIndex(owner_, role));
  auto window = std::make_unique<HistoryWindow>(Rect{x, y, x + w, y + h}, &entries, table);
  int chosen = -1;
  a->executeIn(*a, std::make_unique<HistoryLayer>(a->extent(), std::move(window)),
               [&chosen](HistoryLayer& layer, Command result) {
                 if (result == cmOK) chosen = layer.window()->list()->focusedItem();
                 return result;
               });
  if (chosen < 0 || chosen >= static_cast<int>(entries.size())) return false;
  link_->setData(entries[chosen]);
  link_->select();
  return true;
}

}  // namespace tui
