#include "tui/views/menu_bar.h"

#include <cctype>

#include "tui/views/application.h"
#include "tui/views/menu_box.h"

namespace tui {

namespace {
// Colour indices: 1 normal, 2 disabled, 3 hot letter, 4 selected, 5 selected disabled,
// 6 selected hot letter; they map to the application's menu entries 2 to 7.
constexpr char kMenuTable[] = "\x02\x03\x04\x05\x06\x07";

const MenuItem* findKey(const std::vector<MenuItem>& items, KeyCode key) {
  for (const MenuItem& m : items) {
    if (m.isSubmenu()) {
      if (const MenuItem* hit = findKey(m.submenu, key)) return hit;
    } else if (!m.isSeparator() && !m.disabled && m.key == key) {
      return &m;
    }
  }
  return nullptr;
}

// The item of `items` whose hot letter is `letter` (upper case), or -1.
int findHot(const std::vector<MenuItem>& items, char letter) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (!items[i].isSeparator() && hotLetter(items[i].text) == letter) return i;
  return -1;
}
}  // namespace

// One opening of the menus: the highlighted title, the boxes pulled down (the title's menu
// first, then its open submenus) and the loop that reads events until a command is chosen
// or the menus are left. The boxes live in the application group, above everything else.
class MenuSession {
 public:
  MenuSession(MenuBar& bar, Application& app) : bar_(bar), app_(app) {}
  ~MenuSession() {
    closeAll();
    bar_.highlighted_ = -1;
    bar_.redraw();
    // Events that came while the menus were open are handled once they are closed.
    for (const Event& e : deferred_) app_.putEvent(e);
  }
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;

  Command run(int index, const Event* press) {
    int n = titles();
    if (index >= n) index = -1;
    if (press) {
      dragging_ = true;
      selectTitle(index, true);
    } else if (index >= 0) {
      openTitle(index);
    } else {
      selectTitle(0, false);
    }
    while (!done_) {
      Event e;
      if (!bar_.nextEvent(e)) return 0;
      if (e.isKey())
        onKey(e);
      else if (e.isMouse())
        onMouse(e);
      else if (e.isCommand(cmMenu))
        done_ = true;
      else if (e.type != EventType::Nothing)
        deferred_.push_back(e);
    }
    return result_;
  }

 private:
  int titles() const { return static_cast<int>(bar_.menus_.size()); }
  int wrap(int i) const { return (i % titles() + titles()) % titles(); }
  MenuBox* top() const { return boxes_.empty() ? nullptr : boxes_.back(); }
  Rect limits() const {
    // Boxes open below the bar and stay on screen: on a screen too low for a box it moves
    // up, over the bar if it must.
    return {0, 0, app_.width(), app_.height()};
  }

  // Highlights title `i`; with `pullDown` its menu (if it has one) is shown too.
  void selectTitle(int i, bool pullDown) {
    if (i == title_ && pullDown && !boxes_.empty()) {
      while (boxes_.size() > 1) closeTop();
      return;
    }
    closeAll();
    title_ = i;
    bar_.highlighted_ = i;
    bar_.redraw();
    const MenuItem& t = bar_.menus_[i];
    if (!pullDown || !t.isSubmenu()) return;
    Rect r = bar_.titleRect(i);
    Point at = app_.makeLocal(bar_.makeGlobal({r.a.x, r.b.y}));
    openBox(t.submenu, at);
  }

  // Pulls the menu of title `i` down, or chooses the title's command when it has no menu.
  void openTitle(int i) {
    selectTitle(i, true);
    const MenuItem& t = bar_.menus_[i];
    if (!t.isSubmenu()) choose(t);
  }

  void openBox(const std::vector<MenuItem>& items, Point at) {
    auto box = std::make_unique<MenuBox>(MenuBox::boundsFor(items, at, limits()), items);
    MenuBox* b = app_.insert(std::move(box));
    boxes_.push_back(b);
    first(b);
  }

  // Opens the submenu of the top box's selected item to the right of the box, or to its
  // left when the screen has no room on the right.
  void openSubmenu() {
    MenuBox* b = top();
    const MenuItem& m = b->items()[b->selected()];
    Rect r = b->bounds();
    Point at{r.b.x, r.a.y + b->selected()};
    int w = MenuBox::sizeFor(m.submenu).x;
    if (at.x + w > app_.width() && r.a.x - w >= 0) at.x = r.a.x - w;
    openBox(m.submenu, at);
  }

  void closeTop() {
    MenuBox* b = boxes_.back();
    boxes_.pop_back();
    app_.remove(b);
  }
  void closeAll() {
    while (!boxes_.empty()) closeTop();
  }

  void choose(const MenuItem& m) {
    if (m.disabled) return;
    result_ = m.command;
    done_ = true;
  }

  // Enter or a click on item `i` of box `b`: a submenu opens, a command is chosen.
  void activate(MenuBox* b, int i) {
    if (i < 0) return;
    const MenuItem& m = b->items()[i];
    if (m.isSeparator()) return;
    while (top() != b) closeTop();
    b->setSelected(i);
    if (m.isSubmenu())
      openSubmenu();
    else
      choose(m);
  }

  static void step(MenuBox* b, int dir) {
    int n = static_cast<int>(b->items().size());
    int i = b->selected() < 0 ? (dir > 0 ? -1 : n) : b->selected();
    for (int k = 0; k < n; ++k) {
      i = ((i + dir) % n + n) % n;
      if (!b->items()[i].isSeparator()) {
        b->setSelected(i);
        return;
      }
    }
  }
  static void first(MenuBox* b) {
    b->setSelected(-1);
    step(b, +1);
  }
  static void last(MenuBox* b) {
    b->setSelected(-1);
    step(b, -1);
  }

  // NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per menu key
  void onKey(const Event& e) {
    MenuBox* b = top();
    switch (e.key) {
      case kbEsc:
        // One level at a time: a submenu, then the menu, then the bar.
        if (b)
          closeTop();
        else
          done_ = true;
        return;
      case kbF10:
        done_ = true;
        return;
      case kbLeft:
        if (boxes_.size() > 1)
          closeTop();
        else
          selectTitle(wrap(title_ - 1), b != nullptr);
        return;
      case kbRight:
        if (b && b->selected() >= 0 && b->items()[b->selected()].isSubmenu())
          openSubmenu();
        else
          selectTitle(wrap(title_ + 1), b != nullptr);
        return;
      case kbUp:
      case kbDown:
        if (!b) {
          openTitle(title_);
          if (e.key == kbUp && top()) last(top());
        } else {
          step(b, e.key == kbDown ? +1 : -1);
        }
        return;
      case kbHome:
      case kbEnd:
        if (b)
          e.key == kbHome ? first(b) : last(b);
        else
          selectTitle(e.key == kbHome ? 0 : titles() - 1, false);
        return;
      case kbEnter:
        if (b)
          activate(b, b->selected());
        else
          openTitle(title_);
        return;
      default:
        break;
    }
    char letter = altKeyChar(e.key);
    if (letter) {
      // Alt+hot letter of a title switches to that menu, as it opens it from outside.
      int t = bar_.findTitle(letter);
      if (t >= 0) {
        openTitle(t);
        return;
      }
    } else if (e.charCode() > ' ') {
      letter = static_cast<char>(std::toupper(e.charCode()));
    }
    if (letter) {
      if (b) {
        int i = findHot(b->items(), letter);
        if (i >= 0) {
          activate(b, i);
          return;
        }
      } else if (int t = bar_.findTitle(letter); t >= 0) {
        openTitle(t);
        return;
      }
    }
    if (const MenuItem* m = bar_.findShortcut(e.key)) choose(*m);
  }

  // The open box under global point `p`, innermost first, with the item there in `item`.
  int boxAt(Point p, int& item) const {
    for (int k = static_cast<int>(boxes_.size()) - 1; k >= 0; --k) {
      Point l = boxes_[k]->makeLocal(p);
      if (boxes_[k]->extent().contains(l)) {
        item = boxes_[k]->itemAt(l);
        return k;
      }
    }
    item = -1;
    return -1;
  }

  // The mouse is on item `item` of box `level` with a button held: highlight it and show
  // its submenu, closing the submenus of other items.
  void track(int level, int item) {
    MenuBox* b = boxes_[level];
    if (item < 0 || b->items()[item].isSeparator()) return;
    if (item != b->selected()) {
      while (static_cast<int>(boxes_.size()) > level + 1) closeTop();
      b->setSelected(item);
    }
    if (b->items()[item].isSubmenu() && top() == b) openSubmenu();
  }

  // NOLINTNEXTLINE(readability-function-cognitive-complexity): one branch per mouse action
  void onMouse(const Event& e) {
    int item = 0;
    int level = boxAt(e.mouse.where, item);
    int t = bar_.containsMouse(e) ? bar_.titleAt(bar_.makeLocal(e.mouse.where).x) : -1;
    bool onBar = bar_.containsMouse(e);
    switch (e.type) {
      case EventType::MouseDown:
        dragging_ = true;
        if (level >= 0) {
          track(level, item);
        } else if (onBar) {
          // A press on the open menu's title closes the menus again.
          if (t == title_ && !boxes_.empty())
            done_ = true;
          else if (t >= 0)
            selectTitle(t, true);
        } else {
          done_ = true;
        }
        return;
      case EventType::MouseMove:
        if (!dragging_ || !e.mouse.buttons) return;
        if (level >= 0)
          track(level, item);
        else if (t >= 0 && t != title_)
          selectTitle(t, true);
        return;
      case EventType::MouseUp:
        if (!dragging_) return;
        dragging_ = false;
        if (level >= 0) {
          MenuBox* b = boxes_[level];
          // Releasing on an item whose submenu is already open leaves it open.
          if (item >= 0 && !(b->items()[item].isSubmenu() && top() != b)) activate(b, item);
        } else if (onBar) {
          if (t >= 0 && !bar_.menus_[t].isSubmenu()) choose(bar_.menus_[t]);
        } else {
          done_ = true;
        }
        return;
      default:
        return;  // the wheel leaves the menus as they are
    }
  }

  MenuBar& bar_;
  Application& app_;
  std::vector<MenuBox*> boxes_;
  std::vector<Event> deferred_;
  int title_ = -1;
  bool done_ = false;
  bool dragging_ = false;
  Command result_ = 0;
};

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus)
    : View(bounds), menus_(std::move(menus)) {}

MenuBar::~MenuBar() = default;

Rect MenuBar::titleRect(int index) const {
  int x = 0;
  for (int i = 0; i < index; ++i) x += hotTextWidth(menus_[i].text) + 2;
  return {x, 0, x + hotTextWidth(menus_[index].text) + 2, 1};
}

int MenuBar::titleAt(int x) const {
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    Rect r = titleRect(i);
    if (x >= r.a.x && x < r.b.x && r.a.x < width()) return i;
  }
  return -1;
}

int MenuBar::findTitle(char letter) const {
  return findHot(menus_, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

const MenuItem* MenuBar::findShortcut(KeyCode key) const {
  if (key == kbNoKey) return nullptr;
  return findKey(menus_, key);
}

Command MenuBar::execute(int index) {
  return run(index, nullptr);
}

Command MenuBar::run(int index, const Event* press) {
  Application* a = app();
  if (!a || menus_.empty()) return 0;
  Command c = 0;
  {
    MenuSession session(*this, *a);
    c = session.run(index, press);
  }
  if (c) post(c);
  return c;
}

void MenuBar::draw(Canvas& c) {
  c.fill(extent(), ' ', color(1));
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const MenuItem& m = menus_[i];
    bool sel = i == highlighted_;
    Attr text = color(m.disabled ? (sel ? 5 : 2) : (sel ? 4 : 1));
    Attr hot = m.disabled ? text : color(sel ? 6 : 3);
    Rect r = titleRect(i);
    c.fill(r, ' ', text);
    c.hotText(r.a.x + 1, 0, m.text, text, hot);
  }
}

void MenuBar::handleEvent(Event& e) {
  switch (e.type) {
    case EventType::KeyDown: {
      if (e.key == kbF10) {
        e.clear();
        execute(-1);
        return;
      }
      if (char letter = altKeyChar(e.key)) {
        int t = findTitle(letter);
        if (t >= 0) {
          e.clear();
          execute(t);
          return;
        }
      }
      if (const MenuItem* m = findShortcut(e.key)) {
        e.clear();
        post(m->command);
      }
      return;
    }
    case EventType::Command:
      if (e.command == cmMenu) {
        e.clear();
        execute(-1);
      }
      return;
    case EventType::MouseDown: {
      int t = titleAt(makeLocal(e.mouse.where).x);
      Event press = e;
      e.clear();
      if (t >= 0) run(t, &press);
      return;
    }
    default:
      return;
  }
}

std::string_view MenuBar::palette() const {
  return {kMenuTable, 6};
}

}  // namespace tui
