#include "app/stock_app.h"

#include "app/command_bars.h"
#include "app/command_table.h"
#include "app/palette_commands.h"
#include "booking/booking_note.h"
#include "stock/register_lock.h"
#include "stock/register_start.h"
#include "stock/stock_file.h"
#include "sys/progress.h"
#include "tui/views/desktop.h"
#include "tui/views/menu_bar.h"
#include "tui/views/message_box.h"
#include "tui/views/status_line.h"

namespace qb {

using namespace tui;

std::unique_ptr<MenuBar> StockApp::initMenuBar(Rect r) {
  r.b.y = r.a.y + 1;
  return std::make_unique<MenuBar>(r, MenuBarItems(MenuTitles(), CommandTable()));
}

std::unique_ptr<StatusLine> StockApp::initStatusLine(Rect r) {
  r.a.y = r.b.y - 1;
  return std::make_unique<StatusLine>(
      r, std::vector<StatusDef>{{0, 0xFFFF, StatusLineItems(CommandTable())}});
}

StockApp::StockApp(Driver& driver, std::string dataDir)
    : Application(driver), reporter_(*this), progress_(*this) {
  // The status line is built before the menu bar.
  setStatusLine(initStatusLine(extent()));
  setMenuBar(initMenuBar(extent()));
  setReporter(&reporter_);
  setProgress(&progress_);

  ProgramDir = std::move(dataDir);
  CurrentItem = 0;
  // A wait for another desk's lock ends at once when the program is told to end.
  SetLockWaitStop([&driver] { return driver.terminateRequested(); });
  switch (StartRegister()) {
    case RegisterStart::Ready:
      // A booking a desk left part way is completed, or found never begun, before anything is
      // shown of the register.
      FinishBookingAtStart();
      break;
    case RegisterStart::NoRegister:
      messageBox(*this, "Serious error! Could not access database file", MessageKind::Error);
      fatal_ = true;
      break;
    case RegisterStart::Refused:  // the lock's message has been shown
      fatal_ = true;
      break;
  }
  LoadStartupPalette(*this, /*reportMissing=*/!fatal_);
}

StockApp::~StockApp() {
  // Views first (desktop with its windows, menu bar, status line), then the screen, and the
  // register last, once the terminal is back as it was.
  closeViews();
  driver().shutdown();
  StockFile.close();
  SetLockWaitStop(nullptr);
  setReporter(nullptr);
  setProgress(nullptr);
}

void StockApp::run() {
  if (fatal_) return;
  Application::run();
}

void StockApp::handleEvent(Event& e) {
  Application::handleEvent(e);
  if (e.type != EventType::Command) return;
  const Flow flow = FlowOf(CommandTable(), e.command);
  if (flow == nullptr) return;
  flow(*this);
  e.clear();
}

void StockApp::outOfMemory() {
  messageBox(*this, "Not enough memory available to complete operation", MessageKind::Error);
}

}  // namespace qb
