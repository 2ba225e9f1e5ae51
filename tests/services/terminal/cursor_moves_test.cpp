// The ways a cursor can move, each sized as it is written.
#include "services/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keldar {
namespace {

// Every way is sized as it is written: a size that disagrees with the bytes would make the
// renderer choose a longer move than it thinks.
TEST(CursorMoves, EachWayIsTheSizeOfItsBytes) {
  struct Case {
    MoveSteps steps;
    std::vector<std::string> bytes;
  };
  const Case cases[] = {
      {VerticalSteps(0), {""}},
      {VerticalSteps(1), {"\n", "\x1b[B"}},
      {VerticalSteps(12), {std::string(12, '\n'), "\x1b[12B"}},
      {VerticalSteps(-1), {"\x1b[A"}},
      {VerticalSteps(-24), {"\x1b[24A"}},
      {HorizontalSteps(0, 5), {""}},
      {HorizontalSteps(1, 2), {"\x1b[C"}},
      {HorizontalSteps(79, 80), {"\x1b[79C"}},
      {HorizontalSteps(-1, 1), {"\b", "\x1b[D", "\r"}},
      {HorizontalSteps(-3, 2), {"\b\b\b", "\x1b[3D", "\r\x1b[C"}},
      {HorizontalSteps(-70, 11), {std::string(70, '\b'), "\x1b[70D", "\r\x1b[10C"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> made;
    for (const MoveStep& way : c.steps) {
      made.push_back(way.Bytes());
      EXPECT_EQ(way.Size(), made.back().size()) << testing::PrintToString(made.back());
    }
    EXPECT_EQ(made, c.bytes);
  }
}

TEST(CursorMoves, CursorPositionLeavesOutOnes) {
  EXPECT_EQ(CursorPosition(1, 1), "\x1b[H");
  EXPECT_EQ(CursorPosition(7, 1), "\x1b[7H");
  EXPECT_EQ(CursorPosition(1, 9), "\x1b[1;9H");
  EXPECT_EQ(CursorPosition(25, 80), "\x1b[25;80H");
}

}  // namespace
}  // namespace keldar
