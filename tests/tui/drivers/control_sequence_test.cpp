// The scan of control sequences: marker, parameters, final byte and length of each form, and
// where a sequence is cut off or broken.

#include "tui/drivers/control_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace tui {
namespace {

using Status = ControlSequence::Status;

constexpr std::size_t MaxLength = 48;

ControlSequence whole(std::size_t length, char marker, std::array<int, 4> params, std::size_t count,
                      char final) {
  return {Status::Whole, length, marker, params, count, final};
}
ControlSequence needMore() {
  return {};
}
ControlSequence broken(std::size_t length) {
  return {.status = Status::Broken, .length = length};
}

TEST(ControlSequence, ScansEachForm) {
  struct Case {
    std::string bytes;
    ControlSequence expected;
  };
  const Case cases[] = {
      {"\x1b[A", whole(3, 0, {}, 0, 'A')},
      {"\x1b[1;5C", whole(6, 0, {1, 5}, 2, 'C')},
      {"\x1b[15~x", whole(5, 0, {15}, 1, '~')},  // what follows is not its business
      {"\x1b[200~", whole(6, 0, {200}, 1, '~')},
      {"\x1b[;5H", whole(5, 0, {0, 5}, 2, 'H')},
      {"\x1b[1;;5~", whole(7, 0, {1, 0, 5}, 3, '~')},
      {"\x1b[1:2;3~", whole(8, 0, {1, 2, 3}, 3, '~')},
      {"\x1b[;~", whole(4, 0, {}, 2, '~')},
      // A fifth parameter and beyond are counted, not kept.
      {"\x1b[1;2;3;4;5;6~", whole(14, 0, {1, 2, 3, 4}, 6, '~')},
      // Parameters stop growing at 100000.
      {"\x1b[99999999~", whole(11, 0, {100000}, 1, '~')},
      {"\x1b[3$", whole(4, 0, {3}, 1, '$')},  // rxvt's Shift
      {"\x1b[2^", whole(4, 0, {2}, 1, '^')},
      {"\x1b[<0;10;5M", whole(10, '<', {0, 10, 5}, 3, 'M')},
      {"\x1b[<0;10;5m", whole(10, '<', {0, 10, 5}, 3, 'm')},
      {"\x1b[?1;2c", whole(7, '?', {1, 2}, 2, 'c')},
      {"\x1b[>0c", whole(5, '>', {0}, 1, 'c')},
      // The Linux console's function keys: the byte after "[[" is the final byte.
      {"\x1b[[A", whole(4, '[', {}, 0, 'A')},
      {"\x1b[[z", whole(4, '[', {}, 0, 'z')},
      // The X10 mouse report: three raw bytes after the M, whatever they are.
      {"\x1b[M !\"", whole(6, 'M', {32, 33, 34}, 3, 'M')},
      {"\x1b[M\xff\x80\x1b", whole(6, 'M', {255, 128, 27}, 3, 'M')},
      // Cut off: the rest may come.
      {"\x1b[", needMore()},
      {"\x1b[1;5", needMore()},
      {"\x1b[<0;10", needMore()},
      {"\x1b[[", needMore()},
      {"\x1b[M !", needMore()},
      {"\x1b[1 ", needMore()},  // intermediates with no final byte yet
      // Broken: intermediate bytes take the sequence up to its final byte with them.
      {"\x1b[1 q", broken(5)},
      {"\x1b[!px", broken(4)},
      // Any other byte breaks the sequence off before it.
      {"\x1b[1 \x1b", broken(4)},
      {"\x1b[12\x1b[A", broken(4)},
      {"\x1b[1\r", broken(3)},
      {"\x1b[[1", broken(3)},
      {"\x1b[<\x07", broken(3)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScanControlSequence(c.bytes, MaxLength), c.expected)
        << testing::PrintToString(c.bytes);
}

TEST(ControlSequence, AnOverlongSequenceIsBrokenWhole) {
  const std::string atMost = "\x1b[" + std::string(MaxLength - 2, '1');
  EXPECT_EQ(ScanControlSequence(atMost, MaxLength), needMore());
  const std::string longer = atMost + "1";
  EXPECT_EQ(ScanControlSequence(longer, MaxLength), broken(longer.size()));
  // Once its final byte is there, a long sequence is whole.
  EXPECT_EQ(ScanControlSequence(longer + "~", MaxLength).status, Status::Whole);
}

}  // namespace
}  // namespace tui
