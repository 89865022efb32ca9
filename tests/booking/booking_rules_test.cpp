// The rules of bookings: what each makes of the quantity on hand and what was entered, as the log
// line (direction, quantity) and the new quantity on hand.

#include "booking/booking_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qb {

// A failing case names the directions.
static std::ostream& operator<<(std::ostream& o, Direction d) {
  return o << (d == Direction::In ? "In" : "Out");
}

namespace {

// An In adds the signed quantity and an Out subtracts it, so In of -3 on 10 gives 7. A count books
// the distance from the stock to what was counted: 14 on 10 is In 4, 7 on 10 is Out 3, and no
// difference is In 0. An undo flips the direction and keeps the sign, so undoing In -3 on 7 books
// Out -3 and gives 10.
TEST(BookingRules, MapTheQuantityOnHandToTheMovementAndTheNewQuantity) {
  const AddOrSubtract addOrSubtract;
  const SetToCount count;
  const UndoLine undo;
  const struct {
    const char* rule;
    // Bound to one of the three rule objects above, which must outlive the table.
    const BookingRule& applied;
    int onHand;
    Direction entered;
    std::int16_t quantity;
    Direction booked;
    // Wider than the 16-bit quantity entered, because the rules neither clamp nor wrap: a count of
    // 32767 on -32768 moves 65535, and In 1 on 32767 gives 32768.
    int moved, balance;
  } cases[] = {
      {"In", addOrSubtract, 10, Direction::In, 5, Direction::In, 5, 15},
      {"Out", addOrSubtract, 4, Direction::Out, 10, Direction::Out, 10, -6},
      {"In of a negative quantity", addOrSubtract, 10, Direction::In, -3, Direction::In, -3, 7},
      {"In past the top", addOrSubtract, 32767, Direction::In, 1, Direction::In, 1, 32768},
      {"Out past the bottom", addOrSubtract, -32768, Direction::Out, 1, Direction::Out, 1, -32769},
      {"count found more", count, 10, Direction::Out, 14, Direction::In, 4, 14},
      {"count found less", count, 10, Direction::In, 7, Direction::Out, 3, 7},
      {"count found the same", count, 10, Direction::Out, 10, Direction::In, 0, 10},
      {"count of a negative stock", count, -5, Direction::In, 0, Direction::In, 5, 0},
      {"count across the whole range", count, -32768, Direction::In, 32767, Direction::In, 65535,
       32767},
      {"undo of an In", undo, 15, Direction::In, 5, Direction::Out, 5, 10},
      {"undo of an Out", undo, -6, Direction::Out, 10, Direction::In, 10, 4},
      {"undo of a negative In", undo, 7, Direction::In, -3, Direction::Out, -3, 10},
  };
  for (const auto& c : cases) {
    const Booking b{1, "AAAAAAA1.LOG", c.entered, c.quantity, "remark", "05/03/2024"};
    const BookedMovement m = c.applied.apply(c.onHand, b);
    EXPECT_EQ(m.direction, c.booked) << c.rule;
    EXPECT_EQ(m.quantity, c.moved) << c.rule;
    EXPECT_EQ(m.balance, c.balance) << c.rule;
  }
}

}  // namespace
}  // namespace qb
