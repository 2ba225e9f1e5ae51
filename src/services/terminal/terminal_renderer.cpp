#include "services/terminal/terminal_renderer.h"

#include <algorithm>

#include "services/core/cp437.h"

namespace keldar {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

TerminalRenderer::TerminalRenderer(int rows)
    : rows_(rows), shown_(std::size_t(rows) * CellGrid::kColumns) {}

TerminalRenderer::Style TerminalRenderer::StyleOf(unsigned char attr, bool blink_mode) {
  Style s;
  const int fg = attr & 15;
  s.fg = (fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7];
  const int bg = blink_mode ? (attr >> 4) & 7 : attr >> 4;
  s.bg = (bg < 8 ? 40 : 100) + kPcToAnsi[bg & 7];
  s.blink = blink_mode && (attr & 0x80) != 0;
  return s;
}

void TerminalRenderer::Forget() {
  for (Shown& s : shown_) s.valid = false;
  clear_pending_ = true;
  term_row_ = 0;
  term_col_ = 0;
  style_known_ = false;
  cursor_visible_ = -1;
  cursor_shape_ = -1;
}

void TerminalRenderer::ForceRepaint() { Forget(); }

void TerminalRenderer::MoveTo(int row, int col, std::string& out) {
  if (row == term_row_ && col == term_col_) return;
  out += "\x1b[";
  if (row != 1 || col != 1) AppendNumber(out, row);
  if (col != 1) {
    out += ';';
    AppendNumber(out, col);
  }
  out += 'H';
  term_row_ = row;
  term_col_ = col;
}

void TerminalRenderer::SetStyle(const Style& style, std::string& out) {
  if (style_known_ && style == style_) return;
  out += "\x1b[";
  bool first = true;
  auto param = [&](int n) {
    if (!first) out += ';';
    first = false;
    AppendNumber(out, n);
  };
  if (!style_known_) {
    // Nothing about the terminal's pen is known: start from a reset.
    param(0);
    param(style.fg);
    param(style.bg);
    if (style.blink) param(5);
  } else {
    if (style.fg != style_.fg) param(style.fg);
    if (style.bg != style_.bg) param(style.bg);
    if (style.blink != style_.blink) param(style.blink ? 5 : 25);
  }
  out += 'm';
  style_ = style;
  style_known_ = true;
}

void TerminalRenderer::Render(const CellGrid& grid, bool blink, const CursorState& cursor,
                              std::string& out) {
  if (clear_pending_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    clear_pending_ = false;
    term_row_ = 1;
    term_col_ = 1;
    style_known_ = false;
  }
  // A cursor placed off the grid is not seen, as on the PC.
  const bool want_visible = cursor.visible && grid.Contains(cursor.row, cursor.col);
  if (!want_visible && cursor_visible_ != 0) {
    out += "\x1b[?25l";
    cursor_visible_ = 0;
  }

  const int rows = std::min(rows_, grid.Rows());
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= CellGrid::kColumns; ++c) {
      const Cell& cell = grid.At(r, c);
      Shown& shown = shown_[CellGrid::IndexOf(r, c)];
      const Style style = StyleOf(cell.attr, blink);
      if (shown.valid && shown.ch == cell.ch && shown.style == style) continue;
      MoveTo(r, c, out);
      SetStyle(style, out);
      AppendUtf8(out, Cp437ToUnicode(cell.ch));
      shown = {cell.ch, style, true};
      // After the last column the terminal's cursor waits to wrap (or has moved on, on a
      // wider terminal): its place is not certain.
      if (++term_col_ > CellGrid::kColumns) term_row_ = term_col_ = 0;
    }
  }

  const int shape = static_cast<int>(cursor.shape);
  if (shape != cursor_shape_) {
    out += cursor.shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q";
    cursor_shape_ = shape;
  }
  if (want_visible) {
    MoveTo(cursor.row, cursor.col, out);
    if (cursor_visible_ != 1) {
      out += "\x1b[?25h";
      cursor_visible_ = 1;
    }
  }
}

void TerminalRenderer::RenderNotice(const std::string& text, int term_rows, int term_cols,
                                    std::string& out) {
  Forget();
  const int cols = std::max(term_cols, 1);
  const std::string line = text.substr(0, static_cast<std::size_t>(cols));
  const int row = std::max((term_rows + 1) / 2, 1);
  const int col = (cols - static_cast<int>(line.size())) / 2 + 1;
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  cursor_visible_ = 0;
  term_row_ = 1;
  term_col_ = 1;
  MoveTo(row, col, out);
  out += line;
  term_row_ = term_col_ = 0;
}

}  // namespace keldar
