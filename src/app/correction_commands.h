#pragma once
// The correction of a booking: the opposite movement of a line of an item's log, booked with a
// remark that names that line. The log is never edited.

#include "booking/booking_service.h"

namespace tui {
class Application;
}

namespace qb {

class CommandDialogs;
struct PickedItem;

inline constexpr const char* NoMovementsText = "The log holds no movement to correct.";

// Picks the item, lists its log's movement lines newest first, and for the line chosen (and
// confirmed) books the opposite movement through Book with UndoLine, remarked
// CorrectionRemark(line) and dated when the command started. A line that a correction names
// already (AlreadyCorrectedText) and the item's first line (FirstLineText) are refused; a log
// that cannot be opened or read is reported ("Could not open ..."). True when it was booked.
bool CorrectBooking(CommandDialogs& dialogs);
// The same on `item`, picked already.
bool CorrectBookingOf(CommandDialogs& dialogs, const PickedItem& item);

// The menu's command: CorrectBooking with the screen's dialogs.
void CorrectBookingCommand(tui::Application& app);

}  // namespace qb
