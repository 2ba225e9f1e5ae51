#include "needed_bytes.h"

#include <algorithm>
#include <string>

namespace keldar::bench {

namespace {

long Utf8Length(char32_t ch) {
  if (ch == 0) return 0;  // the right half of a wide character
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

// The parameter that sets a colour index: 30-37 and 90-97 for the foreground, 40-47 and
// 100-107 for the background, 38;5;n or 48;5;n beyond, 39 or 49 for the default.
long ColourParameterLength(int index, bool background) {
  if (index < 0) return 2;
  if (index < 8) return 2;
  if (index < 16) return background ? 3 : 2;
  return 5 + static_cast<long>(std::to_string(index).size());
}

Colours ColoursOf(const Cell& cell) { return {cell.fg, cell.bg, cell.blink}; }

// ESC [ the changed colour parameters joined by ";" m; 0 when nothing changes.
long SgrBytes(const Colours& from, const Colours& to) {
  long parameters = 0, length = 0;
  if (from.fg != to.fg) {
    ++parameters;
    length += ColourParameterLength(to.fg, false);
  }
  if (from.bg != to.bg) {
    ++parameters;
    length += ColourParameterLength(to.bg, true);
  }
  if (from.blink != to.blink) {
    ++parameters;
    length += to.blink ? 1 : 2;  // 5 or 25
  }
  if (parameters == 0) return 0;
  return 2 + length + (parameters - 1) + 1;  // ESC [ ... ; ... m
}

long Digits(int n) { return static_cast<long>(std::to_string(n).size()); }

// ESC [ n and a final byte, the count left out where it is 1.
long RelativeMove(int n) { return n == 1 ? 3 : 3 + Digits(n); }

// The shortest way to move the terminal's cursor from (row, col) to (to_row, to_col) with
// the sequences every terminal of the xterm family has: CUP, CUU/CUD/CUF/CUB, CR, BS and
// LF (raw output keeps the column on LF). col 0 stands for a cursor waiting to wrap after
// the last column, which only CUP and CR move from with certainty.
long MoveBytes(int row, int col, int to_row, int to_col) {
  long cup = 3;  // ESC [ H
  if (to_row != 1 || to_col != 1) cup += Digits(to_row);
  if (to_col != 1) cup += 1 + Digits(to_col);
  long vertical = 0;
  if (to_row > row) vertical = std::min<long>(to_row - row, RelativeMove(to_row - row));
  if (to_row < row) vertical = RelativeMove(row - to_row);
  const long from_start = 1 + (to_col > 1 ? RelativeMove(to_col - 1) : 0);  // CR, CUF
  long horizontal = from_start;
  if (col == to_col) horizontal = 0;
  if (col != 0 && col < to_col) horizontal = std::min(horizontal, RelativeMove(to_col - col));
  if (col != 0 && col > to_col) {
    horizontal =
        std::min({horizontal, static_cast<long>(col - to_col), RelativeMove(col - to_col)});
  }
  return std::min(cup, vertical + horizontal);
}

}  // namespace

TerminalState Capture(const PtyTerminal& term, int rows, int cols) {
  return {Snap(term, rows, cols), term.CursorRow(), term.CursorCol(), term.CursorVisible(),
          LastPen(term.Output(), rows, cols)};
}

long NeededBytes(const TerminalState& before, const TerminalState& after, int cols) {
  const std::size_t width = static_cast<std::size_t>(cols);
  const int rows = static_cast<int>(after.cells.size() / width);
  // Where the next character would land; a write into the last column leaves the cursor
  // waiting to wrap, which no run starts at.
  int at_row = before.cursor_row, at_col = before.cursor_col;
  Colours pen = before.pen;
  long bytes = 0;
  for (int row = 1; row <= rows; ++row) {
    int col = 1;
    while (col <= cols) {
      const std::size_t first = static_cast<std::size_t>(row - 1) * width;
      const auto changed = [&](int c) {
        const std::size_t i = first + static_cast<std::size_t>(c - 1);
        return i >= before.cells.size() || !(before.cells[i] == after.cells[i]);
      };
      if (!changed(col)) {
        ++col;
        continue;
      }
      if (at_row != row || at_col != col) {
        long reach = MoveBytes(at_row, at_col, row, col);
        // On the same row, writing the unchanged cells between may come cheaper than a move.
        if (at_row == row && at_col != 0 && at_col < col) {
          long rewrite = 0;
          Colours gap_pen = pen;
          for (int c = at_col; c < col; ++c) {
            const Cell& cell = after.cells[first + static_cast<std::size_t>(c - 1)];
            rewrite += SgrBytes(gap_pen, ColoursOf(cell)) + Utf8Length(cell.ch);
            gap_pen = ColoursOf(cell);
          }
          if (rewrite < reach) {
            reach = rewrite;
            pen = gap_pen;
          }
        }
        bytes += reach;
      }
      for (; col <= cols && changed(col); ++col) {
        const Cell& cell = after.cells[first + static_cast<std::size_t>(col - 1)];
        bytes += SgrBytes(pen, ColoursOf(cell)) + Utf8Length(cell.ch);
        pen = ColoursOf(cell);
      }
      at_row = row;
      at_col = col <= cols ? col : 0;
    }
  }
  if (after.cursor_visible && (at_row != after.cursor_row || at_col != after.cursor_col)) {
    bytes += MoveBytes(at_row, at_col, after.cursor_row, after.cursor_col);
  }
  return bytes;
}

}  // namespace keldar::bench
