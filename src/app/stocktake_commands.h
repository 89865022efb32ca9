#pragma once
// The stocktake of the whole register: the walk through every item in the count sheet's order,
// each count booked at once, and the printed count sheet.

#include <string>

#include "dialogs/stocktake_dialog.h"

namespace tui {
class Application;
}

namespace qb {

// What the stocktake asks the user. On the screen its dialogs ask (ScreenStocktakeDialogs); the
// tests answer in their place.
class StocktakeDialogs {
 public:
  virtual ~StocktakeDialogs() = default;
  // Whether to go on with the stocktake on record, which `text` describes, or begin anew.
  virtual StocktakeResume askResume(const std::string& text) = 0;
  // The count of one item.
  virtual StocktakeAnswer enterCount(const StocktakeShown& shown) = 0;
  // Tells `text` in an information box.
  virtual void inform(const std::string& text) = 0;
};

class ScreenStocktakeDialogs final : public StocktakeDialogs {
 public:
  explicit ScreenStocktakeDialogs(tui::Application& app) : app_(app) {}
  StocktakeResume askResume(const std::string& text) override;
  StocktakeAnswer enterCount(const StocktakeShown& shown) override;
  void inform(const std::string& text) override;

 private:
  tui::Application& app_;
};

// The stocktake. Builds the count sheet (BuildCountSheet; "No stationery found" for an empty
// register) and reads the stocktake on record (QUELBX.STK, with the journal's counts since it
// began). With items of it still to count it asks whether to go on with them or begin a new
// stocktake (the file erased); one counted to the end in other ways is finished then (the file
// erased, and said so) and nothing is walked. Then it shows each item not yet counted, in the
// sheet's order, and books each count at once under the exclusive lock (Book with SetToCount and
// CountRemark, on the item wherever a removal at another desk has moved it, dated when the
// command started, the journal's line Count), noting the item in QUELBX.STK in the same lock
// (one line appended, StocktakeNotes);
// a count that cannot be booked (reported) shows the item again; Skip goes on without a count,
// Stop ends the walk with what was booked kept. An item counted at
// another desk in the same stocktake meanwhile is passed over; one removed meanwhile drops out
// (ItemChangedText). When the walk comes to the end, a stocktake with every item counted is
// finished (the file erased) and says so; otherwise it tells how many are counted. Returns the
// number of counts booked.
std::size_t RunStocktake(StocktakeDialogs& dialogs);

// The menu's commands.
void StocktakeCommand(tui::Application& app);
// Print Count Sheet: the count sheet's lines (CountSheetLines, dated today) printed through the
// spooler (PrintReport); "No stationery found" for an empty register.
void PrintCountSheetCommand(tui::Application& app);

}  // namespace qb
