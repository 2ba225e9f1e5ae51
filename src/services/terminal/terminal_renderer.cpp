#include "services/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace keldar {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

TerminalRenderer::TerminalRenderer(int rows, TerminalCharset charset, Palette palette)
    : rows_(rows),
      charset_(std::move(charset)),
      palette_(palette),
      shown_(std::size_t(rows) * CellGrid::kColumns) {}

TerminalRenderer::Style TerminalRenderer::StyleOf(Cell cell, bool blink_mode) const {
  Style s;
  const int attr = cell.attr;
  s.blink = blink_mode && (attr & 0x80) != 0;
  s.alternate = charset_.Alternate(cell.ch);
  if (palette_ == Palette::Monochrome) {
    const int fg = attr & 7;
    const int bg = (attr >> 4) & 7;
    s.reverse = fg == 0 && bg == 7;
    s.underline = fg == 1 && bg == 0;
    s.bold = (attr & 8) != 0;
    return s;
  }
  const int fg = attr & 15;
  s.fg = (fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7];
  const int bg = blink_mode ? (attr >> 4) & 7 : attr >> 4;
  s.bg = (bg < 8 ? 40 : 100) + kPcToAnsi[bg & 7];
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

namespace {

// A cursor control of count cells (the count left out when it is 1).
std::string CursorControl(int count, char final) {
  std::string s = "\x1b[";
  if (count != 1) AppendNumber(s, count);
  s += final;
  return s;
}

std::string Absolute(int row, int col) {
  std::string s = "\x1b[";
  if (row != 1 || col != 1) AppendNumber(s, row);
  if (col != 1) {
    s += ';';
    AppendNumber(s, col);
  }
  s += 'H';
  return s;
}

// The ways to go down, up or along a row by a number of cells, each a candidate.
std::vector<std::string> Vertical(int rows) {
  if (rows == 0) return {""};
  if (rows < 0) return {CursorControl(-rows, 'A')};
  return {std::string(std::size_t(rows), '\n'), CursorControl(rows, 'B')};
}

}  // namespace

namespace {

std::string ColourSgr(bool known, int from_fg, int from_bg, bool from_blink, int fg, int bg,
                      bool blink) {
  if (known && from_fg == fg && from_bg == bg && from_blink == blink) return "";
  std::string out = "\x1b[";
  bool first = true;
  auto param = [&](int n) {
    if (!first) out += ';';
    first = false;
    AppendNumber(out, n);
  };
  if (!known) {
    // Nothing about the terminal's pen is known: start from a reset.
    param(0);
    param(fg);
    param(bg);
    if (blink) param(5);
  } else {
    if (fg != from_fg) param(fg);
    if (bg != from_bg) param(bg);
    if (blink != from_blink) param(blink ? 5 : 25);
  }
  return out + 'm';
}

// Only SGR 0, 1, 4, 5 and 7, which every terminal since the VT100 takes: an attribute
// turned off starts again from 0.
std::string MonochromeSgr(bool known, std::array<bool, 4> from, std::array<bool, 4> to) {
  constexpr int kCodes[4] = {1, 4, 5, 7};
  bool drops = !known;
  for (int i = 0; i < 4; ++i) drops |= from[i] && !to[i];
  std::string params = drops ? "0" : "";
  for (int i = 0; i < 4; ++i) {
    if (!to[i] || (from[i] && !drops)) continue;
    if (!params.empty()) params += ';';
    AppendNumber(params, kCodes[i]);
  }
  return params.empty() ? "" : "\x1b[" + params + "m";
}

}  // namespace

void TerminalRenderer::AppendSgr(bool known, const Style& from, const Style& to,
                                 std::string& out) const {
  if (palette_ == Palette::Colours) {
    out += ColourSgr(known, from.fg, from.bg, from.blink, to.fg, to.bg, to.blink);
  } else {
    out += MonochromeSgr(known, {from.bold, from.underline, from.blink, from.reverse},
                         {to.bold, to.underline, to.blink, to.reverse});
  }
  if (from.alternate != to.alternate) {
    out += to.alternate ? charset_.AlternateOn() : charset_.AlternateOff();
  }
}

void TerminalRenderer::SetStyle(const Style& style, std::string& out) {
  AppendSgr(style_known_, style_, style, out);
  style_ = style;
  style_known_ = true;
}

bool TerminalRenderer::RewriteCells(int row, int col, int end, bool& known, Style& pen,
                                    std::size_t limit, std::string& out) const {
  for (int c = col; c < end; ++c) {
    const Shown& cell = shown_[CellGrid::IndexOf(row, c)];
    if (!cell.valid) return false;
    AppendSgr(known, pen, cell.style, out);
    known = true;
    pen = cell.style;
    out += charset_.Bytes(cell.ch);
    if (out.size() > limit) return false;
  }
  return true;
}

void TerminalRenderer::MoveTo(int row, int col, const Style* next, std::string& out) {
  if (row == term_row_ && col == term_col_) return;
  std::string best = Absolute(row, col);
  bool rewrote = false;
  bool best_known = style_known_;
  Style best_pen = style_;
  // The pen's cost for the next cell, with the pen as it is and as a rewrite leaves it.
  const auto sgr_bytes = [&](bool known, const Style& pen) {
    if (next == nullptr) return std::size_t{0};
    std::string sgr;
    AppendSgr(known, pen, *next, sgr);
    return sgr.size();
  };
  const std::size_t sgr_now = sgr_bytes(style_known_, style_);
  std::size_t best_cost = best.size() + sgr_now;

  if (term_row_ != 0) {
    const int along = col - term_col_;
    std::vector<std::string> horizontal;
    if (along < 0) {
      // CR and CUF are joined by append: GCC 12 at -O3 misreads "\r" + std::string as an
      // overlapping copy (-Wrestrict).
      std::string from_start = "\r";
      if (col > 1) from_start.append(CursorControl(col - 1, 'C'));
      horizontal = {std::string(std::size_t(-along), '\b'), CursorControl(-along, 'D'), from_start};
    } else if (along > 0) {
      horizontal = {CursorControl(along, 'C')};
    } else {
      horizontal = {""};
    }
    for (const std::string& down : Vertical(row - term_row_)) {
      for (const std::string& side : horizontal) {
        if (down.size() + side.size() + sgr_now < best_cost) {
          best = down + side;
          best_cost = best.size() + sgr_now;
          rewrote = false;
        }
      }
      // Unchanged cells between here and there may cost less written again than jumped.
      if (along > 0 && down.size() < best_cost) {
        std::string path = down;
        bool known = style_known_;
        Style pen = style_;
        if (RewriteCells(row, term_col_, col, known, pen, best_cost, path) &&
            path.size() + sgr_bytes(known, pen) < best_cost) {
          best = path;
          best_cost = path.size() + sgr_bytes(known, pen);
          rewrote = true;
          best_known = known;
          best_pen = pen;
        }
      }
    }
  }
  out += best;
  if (rewrote) {
    style_known_ = best_known;
    style_ = best_pen;
  }
  term_row_ = row;
  term_col_ = col;
}

void TerminalRenderer::Render(const CellGrid& grid, bool blink, const CursorState& cursor,
                              std::string& out) {
  if (clear_pending_) {
    out += "\x1b[0m\x1b[H\x1b[2J" + charset_.Reset();
    clear_pending_ = false;
    term_row_ = 1;
    term_col_ = 1;
    style_known_ = false;
    style_ = Style{};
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
      const Style style = StyleOf(cell, blink);
      if (shown.valid && shown.ch == cell.ch && shown.style == style) continue;
      MoveTo(r, c, &style, out);
      SetStyle(style, out);
      out += charset_.Bytes(cell.ch);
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
    MoveTo(cursor.row, cursor.col, nullptr, out);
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
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + charset_.Reset();
  style_ = Style{};
  cursor_visible_ = 0;
  term_row_ = 1;
  term_col_ = 1;
  MoveTo(row, col, nullptr, out);
  out += line;
  term_row_ = term_col_ = 0;
}

}  // namespace keldar
