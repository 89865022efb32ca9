#include "app/stock_app.h"

#include "app/commands.h"
#include "app/palette_commands.h"
#include "app/record_commands.h"
#include "app/stationery_commands.h"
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
  std::vector<MenuItem> stationery = {
      MenuItem::item("~A~dd...", cmAddItem),
      MenuItem::item("~E~dit...", cmEditItem),
      MenuItem::item("~R~emove...", cmRemoveItem),
      MenuItem::item("~V~iew...", cmViewItems, kbF9, "F9"),
      MenuItem::item("~C~olours...", cmChoosePalette),
      MenuItem::separator(),
      MenuItem::item("About...", cmAbout, kbF1, "F1"),
      MenuItem::item("E~x~it", cmQuit, kbAltX, "Alt+X"),
  };
  std::vector<MenuItem> record = {
      MenuItem::item("~I~n...", cmStockIn, kbF2, "F2"),
      MenuItem::item("~O~ut...", cmStockOut, kbF3, "F3"),
      MenuItem::separator(),
      MenuItem::item("~V~iew Log...", cmViewLog),
      MenuItem::item("~P~rint Log...", cmPrintLog),
  };
  return std::make_unique<MenuBar>(r, std::vector<MenuItem>{
                                          MenuItem::sub("~S~tationery", std::move(stationery)),
                                          MenuItem::sub("~R~ecord", std::move(record)),
                                      });
}

std::unique_ptr<StatusLine> StockApp::initStatusLine(Rect r) {
  r.a.y = r.b.y - 1;
  StatusDef def;
  def.minCtx = 0;
  def.maxCtx = 0xFFFF;
  def.items = {
      {"", kbF5, cmZoom},
      {"", kbF6, cmNext},
      {"~Alt+F3~ Close", kbAltF3, cmClose},
      {"~Alt+X~ Exit", kbAltX, cmQuit},
      {"~F10~ Menu", kbF10, cmMenu},
      {"\xB3", kbNoKey, 0},
      {"Quelbrix", kbNoKey, cmAbout},
  };
  return std::make_unique<StatusLine>(r, std::vector<StatusDef>{std::move(def)});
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
  switch (e.command) {
    case cmAbout:
      AboutCommand(*this);
      break;
    case cmAddItem:
      AddItemCommand(*this);
      break;
    case cmEditItem:
      EditItemCommand(*this);
      break;
    case cmRemoveItem:
      RemoveItemCommand(*this);
      break;
    case cmViewItems:
      ViewItemsCommand(*this);
      break;
    case cmStockIn:
      StockInCommand(*this);
      break;
    case cmStockOut:
      StockOutCommand(*this);
      break;
    case cmViewLog:
      ViewLogCommand(*this);
      break;
    case cmPrintLog:
      PrintLogCommand(*this);
      break;
    case cmChoosePalette:
      ChoosePaletteCommand(*this);
      break;
    default:
      return;
  }
  e.clear();
}

void StockApp::outOfMemory() {
  messageBox(*this, "Not enough memory available to complete operation", MessageKind::Error);
}

}  // namespace qb
