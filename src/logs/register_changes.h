#pragma once
// What the command flows change in the register once their dialogs have closed. Copies of the
// program at several desks may work on one register at once, so each change is decided and made
// under the exclusive register lock, on what the disk holds at that moment: nobody's booking is
// lost to another desk's, and none is applied to an item other than the one chosen. Every
// failure is reported by the step that meets it, once the lock has been given up.

#include <cstdint>
#include <string_view>

namespace qb {

// Item numbers are 16-bit: a register of record 0 and 65,535 items is full.
inline constexpr std::uint64_t MaxItems = 65535;
inline constexpr std::string_view RegisterFullText =
    "The register is full (65535 items). Stationery not added.";

// Add, before its dialog: WorkRecord as a new item starts, with an empty description, quantity
// 0, today's date (TodayText) as the date added and a fresh log name (NewLogName + ".LOG").
void StartNewItem();

// Add: WorkRecord holds the new item (description, quantity, date added, log name). Takes the
// record count again and stores the item there, the next number free now (another desk may
// have added since the dialog showed its number), giving it a fresh log name should its own
// have been taken meanwhile (FreeLogName); then logs its first movement (the quantity as In and
// balance). Sets CurrentItem to the number stored. False when nothing was stored: the register is
// full (RegisterFullText), or a step failed.
bool StoreNewItem();

// In or Out (direction In or Out) of MovementEntry.Quantity on item n, listed under `logName`:
// re-reads the item, applies the movement to the quantity on the disk now, stores it and logs
// it with the balance stored (MovementEntry.Balance). False when nothing was stored: the item
// was changed at another desk (ItemChangedText), the result would leave the 16-bit range, or a
// step failed.
bool StoreMovement(std::uint16_t n, std::string_view logName, int direction);

// Edit: stores `description` as item n's, listed under `logName`, keeping the rest of the
// record as it is on the disk now (a quantity booked meanwhile at another desk stays).
bool StoreDescription(std::uint16_t n, std::string_view logName, std::string_view description);

// Remove: removes item n, listed under `logName`, with its log (RemoveRecord); nothing when the
// item was changed at another desk. False when nothing was removed.
bool RemovePickedItem(std::uint16_t n, std::string_view logName);

}  // namespace qb
