#pragma once
// The booking service: every change that the commands make to the register and its logs, each
// decided and made under the exclusive register lock on what the disk holds at that moment.
// Copies of the program at several desks may work on one register at once, so nobody's booking
// is lost to another desk's, and none is applied to an item other than the one picked. Before
// each change, a removal or a booking that another desk left part way is finished (each from its
// note: stock/removal_note.h, booking/booking_note.h). A change that reports a
// failure leaves the register and the logs as they were. Every failure is reported by the step
// that meets it; WorkRecord and MovementEntry are the storage the steps work in.
//
// Every change adds one line to the journal QUELBX.JNL (journal/journal_file.h) under the same
// lock: who made it, when, the item's log name and description, the quantity before and after,
// and the remark. The line is made ready (the journal opened, room for the line set aside) before
// anything changes, and goes in, synced, as the change's last step. A journal that cannot take it
// (missing rights, no room, anything but a regular file in its place) refuses the change with
// "Could not access journal file" before anything changes; a line that then fails to go in takes
// the change back, as a failed log line does (its log line and the old record go back), and is
// reported with the same message. So no change is reported done without its line. A removal
// cannot be taken back once its log is gone, so its line goes in before the register changes,
// right after the removal's note that holds it too: a line that fails to go in refuses the removal
// with nothing changed, and a desk stopped part way leaves the note, whose finishing (at the next
// change at any desk, or the next start) makes sure the journal holds the line once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "booking/booking.h"
#include "booking/booking_rules.h"
#include "stock/item_levels.h"

namespace qb {

// Item numbers are 16-bit: a register of record 0 and 65,535 items is full.
inline constexpr std::uint64_t MaxItems = 65535;
inline constexpr std::string_view RegisterFullText =
    "The register is full (65535 items). Stationery not added.";
inline constexpr const char* AlreadyCorrectedText = "That line is corrected already.";
inline constexpr const char* FirstLineText = "The item's first line cannot be corrected.";
inline constexpr const char* LogChangedText =
    "The log has changed since it was listed. Nothing corrected.";
inline constexpr std::string_view QuantityLimitText =
    "Quantity on hand would pass the limit of -32768 to 32767. Record discarded.";

// A new item, as Add's dialog leaves it.
struct NewItem {
  std::string description;
  std::int16_t quantity = 0;
  std::string dateAdded;  // DD/MM/YYYY
  std::string logName;    // eight characters 0-9/A-Z + ".LOG"
};

// Add, before its dialog: an empty description, quantity 0, today's date (TodayText) as the date
// added and a fresh log name (NewLogName + ".LOG").
NewItem StartNewItem();

// Books `booking` by `rule` on the item it names: re-reads the item, checks that it is still the
// one picked (its log name), applies the rule to the quantity on the disk now, stores the new
// quantity and appends the movement line with the balance stored. False when nothing was
// booked: the item was changed at another desk (ItemChangedText), the quantity moved or the one
// on hand would leave the 16-bit range (QuantityLimitText), the log cannot take the line ("Could
// not access log file"), or another step failed with its own message. A correction
// (booking.correctsLine) is refused, with nothing changed, when the log as it is under the lock
// shows its line corrected already (AlreadyCorrectedText), shows it as the item's first line
// (FirstLineText), no longer shows that line there (LogChangedText), or cannot be read ("Could
// not access log file").
bool Book(const Booking& booking, const BookingRule& rule);

// Add: stores `item` at the next free number (another desk may have added since the dialog
// showed its number), giving it a fresh log name should its own have been taken meanwhile, and
// logs its first movement (its quantity In, with that balance). Returns the number stored, with
// the record left in WorkRecord; nothing when nothing was stored: the register is full
// (RegisterFullText), the log cannot be made ("Could not access log file"), or a step failed.
std::optional<std::uint16_t> StoreNewItem(const NewItem& item);

// Edit: stores `description` as item n's, listed under `logName`, keeping the rest of the record
// as it is on the disk now (a quantity booked meanwhile at another desk stays).
bool StoreDescription(std::uint16_t n, std::string_view logName, std::string_view description);

// Remove: removes item n, listed under `logName`, with its log (RemoveRecord), its levels and
// its stocktake count (its lines of QUELBX.ITM and QUELBX.STK, in the same lock); nothing when the
// item was changed at another desk or the journal does not take the removal's line ("Could not
// access journal file"). False when nothing was removed. The item that the removal moves into the
// gap keeps its levels: they go by its log name.
bool RemovePickedItem(std::uint16_t n, std::string_view logName);

// Levels: makes `levels` the levels of item n, listed under `logName` (empty levels: it has none
// from now on), after checking under the lock that it is still the item picked. False when
// nothing was stored: the item was changed at another desk (ItemChangedText), QUELBX.ITM could
// not be read or written (its own message), or the journal could not take the change's line
// (the levels are then put back as they were). The journal's line ("Levels") gives the quantity
// on hand as before and after, and the new levels and the old in words as its remark.
bool StoreItemLevels(std::uint16_t n, std::string_view logName, const ItemLevels& levels);

}  // namespace qb
