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

  // Inline: every way of every move is sized.
  std::size_t Size() const {
    switch (kind) {
      case Kind::None: return 0;
      case Kind::Repeat: return static_cast<std::size_t>(count);
      case Kind::Control: return ControlSize(count);
      case Kind::FromStart: return 1 + (count == 0 ? 0 : ControlSize(count));
    }
    return 0;
  }
  std::string Bytes() const;
  // Writes the bytes to out, which takes a char, a string of them and a number (Add,
  // Number): a string, or a buffer of the renderer's.
  template <typename Out>
  void Write(Out& out) const {
    switch (kind) {
      case Kind::None: break;
      case Kind::Repeat:
        for (int i = 0; i < count; ++i) out.Add(byte);
        break;
      case Kind::Control: WriteControl(out, count, byte); break;
      case Kind::FromStart:
        out.Add('\r');
        if (count != 0) WriteControl(out, count, 'C');
        break;
    }
  }

 private:
  // ESC, [, the count's digits (none for 1) and the final byte.
  static std::size_t ControlSize(int count) {
    if (count == 1) return 3;
    std::size_t digits = 1;
    for (int n = count; n >= 10; n /= 10) ++digits;
    return 3 + digits;
  }
  template <typename Out>
  static void WriteControl(Out& out, int n, char final) {
    out.Add("\x1b[");
    if (n != 1) out.Number(n);
    out.Add(final);
  }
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
// CUP to the cell, its parameters left out where they are 1: written to out (as by
// MoveStep::Write), or as a string.
template <typename Out>
void WriteCursorPosition(Out& out, int row, int col) {
  out.Add("\x1b[");
  if (row != 1 || col != 1) out.Number(row);
  if (col != 1) {
    out.Add(';');
    out.Number(col);
  }
  out.Add('H');
}
std::string CursorPosition(int row, int col);

}  // namespace keldar
