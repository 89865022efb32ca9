#include "tui/views/application.h"

#include <new>

#include "tui/views/desktop.h"
#include "tui/views/menu_bar.h"
#include "tui/views/size_notice.h"
#include "tui/views/standard_palettes.h"
#include "tui/views/status_line.h"

namespace tui {

namespace {
// The pause before the next idle time after one that found no memory.
constexpr int kShortageRetryMs = 1000;
// The views that deleteLater keeps without needing memory.
constexpr std::size_t kGraveRoom = 16;
}  // namespace

Application::Application(Driver& driver)
    : Group(Rect{0, 0, driver.size().x, driver.size().y}), driver_(&driver) {
  state_ |= sfActive | sfSelected | sfFocused | sfExposed;
  screen_.resize(width(), height());
  // Room for the windows closed between two events, made now: closing a window never needs
  // memory, so the user can close windows however short it runs.
  graveyard_.reserve(kGraveRoom);
  pending_.reserve(kQueueRoom);
  palette_ = std::string(
      standardPalette(driver.colors() >= 8 ? PaletteKind::Color : PaletteKind::Monochrome));
  auto desk = std::make_unique<Desktop>(Rect{0, 1, width(), height() - 1});
  desk->growMode = gfGrowHiX | gfGrowHiY;
  desktop_ = insert(std::move(desk));
  placeSizeNotice();
}

Application::~Application() {
  closeViews();
}

void Application::closeViews() {
  // The size notice and the desktop with its windows go first, then the menu bar, then the
  // status line.
  if (sizeNotice_) destroy(sizeNotice_);
  sizeNotice_ = nullptr;
  if (desktop_) destroy(desktop_);
  desktop_ = nullptr;
  if (menuBar_) destroy(menuBar_);
  menuBar_ = nullptr;
  if (statusLine_) destroy(statusLine_);
  statusLine_ = nullptr;
}

void Application::setStatusLine(std::unique_ptr<StatusLine> s) {
  if (statusLine_) destroy(statusLine_);
  s->options |= ofPreProcess;
  s->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  statusLine_ = insert(std::move(s));
}

void Application::setMenuBar(std::unique_ptr<MenuBar> m) {
  if (menuBar_) destroy(menuBar_);
  m->options |= ofPostProcess;
  m->growMode = gfGrowHiX;
  menuBar_ = insert(std::move(m));
}

void Application::run() {
  modal_.push_back({this});
  while (!modal_.back().ended) {
    Event e;
    try {
      if (!getEvent(e)) break;
      handleEvent(e);
    } catch (const std::bad_alloc&) {
      // Whatever ran (a command with its dialogs, a window's work) has been left on the way
      // here, its views taken down: it is abandoned, and the program goes on. Its message is
      // the one for any shortage noted meanwhile.
      shortageNoted_ = false;
      shortageTold_ = true;
      eventSinceTold_ = false;
      reportOutOfMemory();
    }
  }
  modal_.pop_back();
}

void Application::reportOutOfMemory() {
  invalidate();
  try {
    outOfMemory();
  } catch (const std::bad_alloc&) {
    // Not even the message fits: the program goes on without it.
  }
}

void Application::noteOutOfMemory() {
  ++shortages_;
  if (!shortageTold_) shortageNoted_ = true;
}

void Application::tellNotedShortage() {
  if (!shortageNoted_) return;
  shortageNoted_ = false;
  shortageTold_ = true;
  eventSinceTold_ = false;
  reportOutOfMemory();
}

bool Application::getEvent(Event& e) {
  e = Event{};
  graveyard_.clear();
  if (terminating_) return false;
  for (;;) {
    // Queued events first: also those the idle time's views found waiting, or posted.
    if (!pendingEmpty()) {
      e = pending_[pendingHead_++];
      if (pendingEmpty()) {
        pending_.clear();  // (keeps its room)
        pendingHead_ = 0;
      }
      idleWaitMs_ = 0;
      return true;
    }
    if (ending()) {
      e = Event{};
      return false;
    }
    const unsigned shortagesBefore = shortages_;
    drawScreen();
    if (shortageNoted_ && modal_.size() == 1 && modal_.front().view == this) {
      // A shortage met by the drawing or the idle work: told before the next event, from
      // the main loop (the message box's own loop does not come here again).
      tellNotedShortage();
      continue;
    }
    if (!readDriver(e, idleWaitMs_)) return false;
    if (e.type != EventType::Nothing) {
      idleWaitMs_ = 0;  // the views get their idle time once the events run out
      // A user's event after the message: a later shortage may be told again, once memory
      // has been there in between.
      if (shortageTold_ && (e.isMouse() || e.type == EventType::KeyDown)) eventSinceTold_ = true;
      return true;
    }
    idleWaitMs_ = idle();
    if (shortageTold_ && eventSinceTold_ && shortages_ == shortagesBefore) {
      // A redraw and an idle time without a shortage: memory is there again.
      shortageTold_ = false;
      eventSinceTold_ = false;
    }
  }
}

void Application::putEvent(const Event& e) {
  if (pendingHead_ > 0 && pending_.size() == pending_.capacity()) {
    // The events taken already make room at the front, without new memory.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingHead_));
    pendingHead_ = 0;
  }
  pending_.push_back(e);
}

bool Application::pollEvent(Event& e) {
  e = Event{};
  if (ending()) return false;
  return readDriver(e, 0) && e.type != EventType::Nothing;
}

bool Application::ending() {
  if (driver_->terminateRequested()) terminating_ = true;
  return terminating_;
}

bool Application::readDriver(Event& e, int timeoutMs) {
  e = driver_->nextEvent(timeoutMs);
  followScreenSize();
  if (!ending()) return true;
  e = Event{};
  return false;
}

bool Application::eventWaiting() {
  if (!pendingEmpty()) return true;
  Event e;
  if (pollEvent(e)) putEvent(e);
  return !pendingEmpty() || terminating_;
}

bool IdleRequest::eventWaiting() const {
  return app != nullptr && app->eventWaiting();
}

int Application::idle() {
  IdleRequest request;
  request.app = this;
  const unsigned before = shortages_;
  try {
    Event e = broadcast(cmIdle, &request);
    handleEvent(e);
  } catch (const std::bad_alloc&) {
    // The work of this idle time ends where it failed; it is tried again after a pause, so
    // that a lasting shortage does not keep the program busy.
    noteOutOfMemory();
  }
  // A shortage here, or in a view that caught it itself.
  return shortages_ != before ? kShortageRetryMs : request.waitMs;
}

void Application::handleEvent(Event& e) {
  Group::handleEvent(e);
  if (e.isCommand(cmQuit)) {
    if (valid(cmQuit)) endModal(cmQuit);
    e.clear();
  }
}

Command Application::execView(View* v) {
  Group* owner = v->owner();
  View* saved = owner ? owner->current() : nullptr;
  v->setState(sfModal, true);
  if (owner) owner->setCurrent(v);
  modal_.push_back({v});
  // However the loop is left (an exception too: a failed allocation), the view stops being
  // modal and the focus goes back.
  auto leave = [&] {
    modal_.pop_back();
    v->setState(sfModal, false);
    if (owner && saved && saved != v) {
      for (const auto& c : owner->children())
        if (c.get() == saved) owner->setCurrent(saved);
    }
  };
  try {
    for (;;) {
      Event e;
      if (!getEvent(e)) {
        modal_.back().result = cmCancel;
        break;
      }
      // A modal view hears nothing that happens outside it.
      if (e.isMouse() && !v->containsMouse(e)) continue;
      v->handleEvent(e);
      // The view has the last word on whether it may end with that command.
      if (modal_.back().ended) {
        if (v->valid(modal_.back().result)) break;
        modal_.back().ended = false;
      }
    }
  } catch (...) {
    leave();
    throw;
  }
  const Command result = modal_.back().result;
  leave();
  return result;
}

Command Application::executeDialog(std::unique_ptr<View> v) {
  return runOnDesktop(std::move(v), [](Command c) { return c; });
}

Command Application::runOnDesktop(std::unique_ptr<View> v,
                                  const std::function<Command(Command)>& readBack) {
  return runInside(desktop_, std::move(v), readBack);
}

Command Application::runInside(Group* owner, std::unique_ptr<View> v,
                               const std::function<Command(Command)>& readBack) {
  if (!v || !owner) return cmCancel;
  View* p = owner->insert(std::move(v));
  Command c = cmCancel;
  try {
    c = readBack(execView(p));
  } catch (...) {
    owner->destroy(p);  // a view left by an exception does not stay behind
    throw;
  }
  owner->destroy(p);
  return c;
}

void Application::endModal(Command c) {
  if (modal_.empty()) return;
  modal_.back().ended = true;
  modal_.back().result = c;
}

View* Application::topModal() const {
  // The application is the modal view when none runs; asking which one does not change it.
  return modal_.empty() ? const_cast<Application*>(this)  // NOLINT(*-pro-type-const-cast)
                        : modal_.back().view;
}

std::unique_ptr<View> Application::validView(std::unique_ptr<View> v) {
  if (!v || lowMemory()) {
    outOfMemory();
    return nullptr;
  }
  return v;
}

void Application::setAppPalette(std::string_view bytes) {
  palette_ = std::string(bytes.substr(0, std::min<size_t>(bytes.size(), 127)));
  invalidate();
}

void Application::draw(Canvas& c) {
  Group::draw(c);
}

void Application::drawScreen() {
  if (screen_.width() != width() || screen_.height() != height()) screen_.resize(width(), height());
  Canvas c(screen_, {0, 0}, extent());
  try {
    draw(c);
  } catch (const std::bad_alloc&) {
    noteOutOfMemory();  // (the application's own drawing; views are caught in Group::draw)
  }
  dirty_ = false;

  // The cursor belongs to the innermost focused view, when it shows one.
  const View* v = this;
  while (const auto* g = dynamic_cast<const Group*>(v)) {
    if (!g->current()) break;
    v = g->current();
  }
  bool visible = v != this && v->getState(sfCursorVis) && v->focused();
  Point at = v->makeGlobal(v->cursor());
  if (visible) {
    for (const View* p = v; p; p = p->owner())
      if (!p->extent().contains(p->makeLocal(at))) visible = false;
  }
  try {
    driver_->present(screen_, at, visible, v->getState(sfBlockCursor));
  } catch (const std::bad_alloc&) {
    noteOutOfMemory();  // the terminal keeps the frame before; the next one shows all
  }
}

void Application::followScreenSize() {
  Point s = driver_->size();
  if (s == size()) return;
  changeBounds({0, 0, s.x, s.y});
  placeSizeNotice();
  screen_.resize(s.x, s.y);
  invalidate();
}

void Application::placeSizeNotice() {
  const bool small = width() < neededSize.x || height() < neededSize.y;
  const bool room = height() >= 3;  // a row between the menu bar and the status line
  if (small && room && !sizeNotice_) {
    sizeNotice_ = insert(
        std::make_unique<SizeNotice>(Rect{0, height() - 2, width(), height() - 1}, neededSize));
    // Right above the desktop: a menu open at the resize stays on top of the line.
    if (desktop_) placeAbove(sizeNotice_, desktop_);
  } else if (!(small && room) && sizeNotice_) {
    destroy(sizeNotice_);
    sizeNotice_ = nullptr;
  }
  if (!desktop_) return;
  const Rect desk{0, 1, width(), std::max(1, height() - (sizeNotice_ ? 2 : 1))};
  if (desktop_->bounds() != desk) desktop_->changeBounds(desk);
}

}  // namespace tui
