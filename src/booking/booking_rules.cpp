#include "booking/booking_rules.h"

namespace qb {

namespace {

BookedMovement Move(int onHand, Direction direction, int quantity) {
  return {direction, quantity, direction == Direction::In ? onHand + quantity : onHand - quantity};
}

Direction Opposite(Direction d) {
  return d == Direction::In ? Direction::Out : Direction::In;
}

}  // namespace

BookedMovement AddOrSubtract::apply(int onHand, const Booking& booking) const {
  return Move(onHand, booking.direction, booking.quantity);
}

BookedMovement SetToCount::apply(int onHand, const Booking& booking) const {
  const int difference = booking.quantity - onHand;
  return difference >= 0 ? Move(onHand, Direction::In, difference)
                         : Move(onHand, Direction::Out, -difference);
}

BookedMovement UndoLine::apply(int onHand, const Booking& booking) const {
  return Move(onHand, Opposite(booking.direction), booking.quantity);
}

}  // namespace qb
