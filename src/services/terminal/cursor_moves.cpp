/*
 * Lists alternative ways to move the cursor by rows or columns, each list with its count of filled
 * steps, and turns a step or a position into bytes through one string-appending sink.
 */
#include "services/terminal/cursor_moves.h"

#include <charconv>
#include <string_view>

namespace keldar {

namespace {

// The bytes written into a string.
struct Appended {
  std::string& out;
  void Add(char byte) { out += byte; }
  void Add(std::string_view bytes) { out += bytes; }
  void Number(int n) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
  }
};

}  // namespace

std::string MoveStep::Bytes() const {
  std::string bytes;
  Appended out{bytes};
  Write(out);
  return bytes;
}

MoveSteps VerticalSteps(int rows) {
  using Kind = MoveStep::Kind;
  if (rows == 0) return {{MoveStep{}}, 1};
  if (rows < 0) return {{MoveStep{Kind::Control, 'A', -rows}}, 1};
  return {{MoveStep{Kind::Repeat, '\n', rows}, MoveStep{Kind::Control, 'B', rows}}, 2};
}

MoveSteps HorizontalSteps(int along, int col) {
  using Kind = MoveStep::Kind;
  if (along == 0) return {{MoveStep{}}, 1};
  if (along > 0) return {{MoveStep{Kind::Control, 'C', along}}, 1};
  // For along -4 and col 3 the counts are 4, 4 and 2: the last depends on col, not on the
  // distance.
  return {{MoveStep{Kind::Repeat, '\b', -along}, MoveStep{Kind::Control, 'D', -along},
           MoveStep{Kind::FromStart, 0, col - 1}},
          3};
}

std::string CursorPosition(int row, int col) {
  std::string bytes;
  Appended out{bytes};
  WriteCursorPosition(out, row, col);
  return bytes;
}

}  // namespace keldar
