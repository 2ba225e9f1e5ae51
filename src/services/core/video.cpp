#include "services/core/video.h"

#include "services/core/surface.h"

namespace keldar {
namespace {

// One count of WaitRetrace is one displayed scan line of a colour text mode.
constexpr Nanos kScanLineNanos = 31'778;

// Calls f(cell) for every cell of the rectangle that lies on the grid, row by row, and
// passes along the running index of the cell within the rectangle.
template <typename F>
void ForEachCell(const int& top, const int& left, const int& bottom, const int& right, F f) {
  CellGrid& grid = ActiveSurface().Grid();
  const int rows = (bottom - top + 1) & 0xFF;
  const int cols = (right - left + 1) & 0xFF;
  long k = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c, ++k) {
      if (grid.Contains(top + r, left + c)) f(grid.At(top + r, left + c), k);
    }
  }
}

}  // namespace

void SetBlink(const int& blink) { ActiveSurface().SetBlinkMode(blink != 0); }

void MakeAttr(const int& foreground, const int& background, int& attribute) {
  // Bit 7 comes from either a background of 8-15 or a foreground of 16-31, so the parts
  // are combined bit by bit: both together still give one byte.
  attribute = ((background & 15) << 4) | ((foreground & 16) << 3) | (foreground & 15);
}

int MakeAttrValue(const int& foreground, const int& background) {
  int attribute = 0;
  MakeAttr(foreground, background, attribute);
  return attribute;
}

void SplitAttr(int& foreground, int& background, const int& attribute) {
  foreground = attribute & 15;
  background = (attribute >> 4) & 15;
  if (ActiveSurface().BlinkMode() && (attribute & 0x80) != 0) {
    background &= 7;
    foreground += 16;
  }
}

void ScreenBufferSize(const int& top, const int& left, const int& bottom, const int& right,
                      int& cells) {
  const unsigned t = top & 0xFFFF, l = left & 0xFFFF, b = bottom & 0xFFFF, r = right & 0xFFFF;
  if (b < t || r < l) {
    cells = -1;
    return;
  }
  cells = static_cast<int>(((b - t + 1) * (r - l + 1)) & 0xFFFF);
}

void ScreenSave(std::vector<Cell>& buffer, const int& offset, const int& top, const int& left,
                const int& bottom, const int& right, const int&, const int&) {
  ForEachCell(top, left, bottom, right, [&](Cell& cell, long k) {
    const long i = offset + k;
    if (i >= 0 && i < static_cast<long>(buffer.size())) buffer[i] = cell;
  });
}

void ScreenRestore(const std::vector<Cell>& buffer, const int& offset, const int& top,
                   const int& left, const int& bottom, const int& right, const int&, const int&) {
  ForEachCell(top, left, bottom, right, [&](Cell& cell, long k) {
    const long i = offset + k;
    if (i >= 0 && i < static_cast<long>(buffer.size())) cell = buffer[i];
  });
}

void PaintAttr(const int& top, const int& left, const int& bottom, const int& right,
               const int& attribute, const int&, const int&) {
  const auto attr = static_cast<std::uint8_t>(attribute);
  ForEachCell(top, left, bottom, right, [&](Cell& cell, long) { cell.attr = attr; });
}

void ReplaceAttr(const int& old_attribute, const int& new_attribute) {
  CellGrid& grid = ActiveSurface().Grid();
  for (long i = 0; i < 80L * 25; ++i) {
    Cell* cell = grid.AtIndex(i);
    if (cell != nullptr && cell->attr == (old_attribute & 0xFF)) {
      cell->attr = static_cast<std::uint8_t>(new_attribute);
    }
  }
}

void ScreenRows(int& rows) { rows = ActiveSurface().Grid().Rows(); }

// A terminal's size is its own: the surface keeps the rows it chose at start-up.
void SetScreenRows(const int&) {}

void PrintAt(const std::string& text, const int& row, const int& column, const int& attribute,
             const int&, const int&) {
  CellGrid& grid = ActiveSurface().Grid();
  const auto attr = static_cast<std::uint8_t>(attribute);
  long index = CellGrid::IndexOf(row, column);
  for (char c : text) {
    if (Cell* cell = grid.AtIndex(index++)) *cell = {static_cast<std::uint8_t>(c), attr};
  }
}

void WaitRetrace(const long& count) {
  const unsigned long n = static_cast<unsigned long>(count) & 0xFFFFFFFFUL;
  if (n == 0) return;
  Surface& s = ActiveSurface();
  s.SleepUntil(s.Now() + static_cast<Nanos>(n) * kScanLineNanos);
}

void PlaceCursor(const int& row, const int& column) {
  CursorState& cursor = ActiveSurface().Cursor();
  cursor.row = row;
  cursor.col = column;
}

void ShowCursor(const int& visible) { ActiveSurface().Cursor().visible = visible != 0; }

void SetCursorShape(const CursorShape& shape) { ActiveSurface().Cursor().shape = shape; }

void ClearScreen() {
  Surface& s = ActiveSurface();
  CellGrid& grid = s.Grid();
  for (long i = 0; i < grid.CellCount(); ++i) *grid.AtIndex(i) = Cell{32, 0x07};
  PlaceCursor(1, 1);
}

}  // namespace keldar
