// The cursor moves a renderer chooses among, each sized before it is made, so that the
// shortest is found without making the others.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace keldar {

// One piece of a move: nothing; a byte sent count times (LF, BS); a cursor control of count
// cells (CUU, CUD, CUF, CUB, the count left out when it is 1); or CR, then CUF by count
// cells when count is not 0.
struct MoveStep {
  enum class Kind { None, Repeat, Control, FromStart };
  Kind kind = Kind::None;
  char byte = 0;  // the byte repeated, or the control's final byte
  int count = 0;

  std::size_t Size() const;
  std::string Bytes() const;
};

// The ways of one direction, in the order they are preferred when they tie.
struct MoveSteps {
  std::array<MoveStep, 3> ways;
  std::size_t count = 0;

  const MoveStep* begin() const { return ways.data(); }
  const MoveStep* end() const { return ways.data() + count; }
};

// The ways to go rows down (up where negative).
MoveSteps VerticalSteps(int rows);
// The ways to go along a row by `along` cells to column col.
MoveSteps HorizontalSteps(int along, int col);
// CUP to the cell, its parameters left out where they are 1.
std::string CursorPosition(int row, int col);

}  // namespace keldar
