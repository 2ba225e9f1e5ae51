/*
 * Lists the candidate ways to move the cursor and turns a chosen one into bytes. A caller compares
 * Size() over the steps and calls Bytes() on its pick, so the two switches must agree byte for
 * byte.
 */
#include "services/terminal/cursor_moves.h"

#include <charconv>

namespace keldar {

namespace {

std::size_t Digits(int n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

void AppendNumber(std::string& out, int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// ESC, "[" and the final byte make 3; a count of 12 adds 2, a count of 1 adds nothing.
std::size_t ControlSize(int count) { return 3 + (count == 1 ? 0 : Digits(count)); }

void AppendControl(std::string& out, int count, char final) {
  out += "\x1b[";
  if (count != 1) AppendNumber(out, count);
  out += final;
}

}  // namespace

std::size_t MoveStep::Size() const {
  switch (kind) {
    case Kind::None: return 0;
    case Kind::Repeat: return static_cast<std::size_t>(count);
    case Kind::Control: return ControlSize(count);
    case Kind::FromStart: return 1 + (count == 0 ? 0 : ControlSize(count));
  }
  return 0;
}

std::string MoveStep::Bytes() const {
  std::string out;
  switch (kind) {
    case Kind::None: break;
    case Kind::Repeat: out.assign(static_cast<std::size_t>(count), byte); break;
    case Kind::Control: AppendControl(out, count, byte); break;
    case Kind::FromStart:
      out += '\r';
      if (count != 0) AppendControl(out, count, 'C');
      break;
  }
  return out;
}

MoveSteps VerticalSteps(int rows) {
  using Kind = MoveStep::Kind;
  if (rows == 0) return {{MoveStep{}}, 1};
  if (rows < 0) return {{MoveStep{Kind::Control, 'A', -rows}}, 1};
  // Down 4 costs 4 bytes either way, and the line feeds win by order; down 5 is shorter as a
  // control.
  return {{MoveStep{Kind::Repeat, '\n', rows}, MoveStep{Kind::Control, 'B', rows}}, 2};
}

MoveSteps HorizontalSteps(int along, int col) {
  using Kind = MoveStep::Kind;
  if (along == 0) return {{MoveStep{}}, 1};
  if (along > 0) return {{MoveStep{Kind::Control, 'C', along}}, 1};
  // Columns count from 1, so column 1 leaves a lone CR. Going back 10 to column 3 costs 10, 5 or 5
  // bytes.
  return {{MoveStep{Kind::Repeat, '\b', -along}, MoveStep{Kind::Control, 'D', -along},
           MoveStep{Kind::FromStart, 0, col - 1}},
          3};
}

std::string CursorPosition(int row, int col) {
  std::string out = "\x1b[";
  // A row of 1 is still written when a column follows: row 1, column 5 gives "1;5".
  if (row != 1 || col != 1) AppendNumber(out, row);
  if (col != 1) {
    out += ';';
    AppendNumber(out, col);
  }
  out += 'H';
  return out;
}

}  // namespace keldar
