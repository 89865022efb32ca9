#pragma once
// The rules of bookings: each maps the quantity on hand, as the register holds it when the
// booking is made, to the movement that the log shows and the new quantity on hand. A new kind
// of booking is a new rule; the locked steps around it stay the booking service's.

#include <cstdint>
#include <string>
#include <string_view>

#include "booking/booking.h"

namespace qb {

// What a rule makes of a booking. Numbers are wide, so that the service can refuse a result
// outside the register's 16-bit range instead of wrapping it.
struct BookedMovement {
  Direction direction = Direction::In;
  int quantity = 0;            // the quantity the log line shows in the direction's column
  int balance = 0;             // the quantity on hand afterwards
  std::string_view operation;  // what the journal calls the booking (journal_line.h)
};

class BookingRule {
 public:
  virtual ~BookingRule() = default;
  // The movement that books `booking` on `onHand`.
  virtual BookedMovement apply(int onHand, const Booking& booking) const = 0;
};

// In adds the booking's quantity, Out subtracts it; the line shows it as entered (a negative In
// stays in the In column).
class AddOrSubtract final : public BookingRule {
 public:
  BookedMovement apply(int onHand, const Booking& booking) const override;
};

// A count: the booking's quantity is the quantity counted, which becomes the quantity on hand;
// the line shows the difference, In where the count found more, Out where it found less (0 In
// when it found the same).
class SetToCount final : public BookingRule {
 public:
  BookedMovement apply(int onHand, const Booking& booking) const override;
};

// The remark of a count's line: "Count", the quantity counted, then the remark typed, if any
// ("Count 37 shelf B").
std::string CountRemark(std::int16_t counted, std::string_view remark);

// A reversal: the booking's direction and quantity are those of the line undone; the line
// booked moves the same quantity the other way.
class UndoLine final : public BookingRule {
 public:
  BookedMovement apply(int onHand, const Booking& booking) const override;
};

}  // namespace qb
