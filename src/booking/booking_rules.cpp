/*
 * Works out a booking's movement without touching any file: each rule picks direction and
 * quantity, Move does the sum, and the rule names the operation for the journal.
 */
#include "booking/booking_rules.h"

#include "journal/journal_line.h"

namespace qb {

namespace {

// The sum stays an int, so a balance such as 32768 reaches Book unwrapped and is refused there.
BookedMovement Move(int onHand, Direction direction, int quantity) {
  return {
      direction, quantity, direction == Direction::In ? onHand + quantity : onHand - quantity, {}};
}

Direction Opposite(Direction d) {
  return d == Direction::In ? Direction::Out : Direction::In;
}

}  // namespace

BookedMovement AddOrSubtract::apply(int onHand, const Booking& booking) const {
  BookedMovement m = Move(onHand, booking.direction, booking.quantity);
  m.operation = booking.direction == Direction::In ? JournalIn : JournalOut;
  return m;
}

BookedMovement SetToCount::apply(int onHand, const Booking& booking) const {
  const int difference = booking.quantity - onHand;
  // With 40 on hand and 37 counted, -3 becomes Out 3, leaving 37.
  BookedMovement m = difference >= 0 ? Move(onHand, Direction::In, difference)
                                     : Move(onHand, Direction::Out, -difference);
  m.operation = JournalCount;
  return m;
}

std::string CountRemark(std::int16_t counted, std::string_view remark) {
  std::string text = "Count " + std::to_string(counted);
  if (!remark.empty()) {
    text += ' ';
    text += remark;
  }
  return text;
}

BookedMovement UndoLine::apply(int onHand, const Booking& booking) const {
  // The sign is kept: undoing In -5 books Out -5, which adds 5 back.
  BookedMovement m = Move(onHand, Opposite(booking.direction), booking.quantity);
  m.operation = JournalUndo;
  return m;
}

}  // namespace qb
