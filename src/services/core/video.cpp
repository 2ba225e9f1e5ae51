#include "services/core/video.h"

#include <algorithm>

#include "services/core/surface.h"

namespace keldar {
namespace {

// One count of WaitRetrace is one displayed scan line of a colour text mode.
constexpr Nanos kScanLineNanos = 31'778;

// Calls f(cell, row) for every cell of the rectangle that lies on the grid, row by row, and
// passes along the running index of the cell within the rectangle.
template <typename Grid, typename F>
void ForEachCell(Grid& grid, int top, int left, int bottom, int right, F f) {
  const int rows = (bottom - top + 1) & 0xFF;
  const int cols = (right - left + 1) & 0xFF;
  long k = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c, ++k) {
      if (grid.Contains(top + r, left + c)) f(grid.At(top + r, left + c), top + r, k);
    }
  }
}

}  // namespace

Video::Video(Surface& surface) : surface_(surface), memory_(surface.Memory()) {}

int MakeAttr(int foreground, int background) {
  // Bit 7 comes from either a background of 8-15 or a foreground of 16-31, so the parts
  // are combined bit by bit: both together still give one byte.
  return ((background & 15) << 4) | ((foreground & 16) << 3) | (foreground & 15);
}

int ScreenBufferSize(int top, int left, int bottom, int right) {
  const unsigned t = top & 0xFFFF, l = left & 0xFFFF, b = bottom & 0xFFFF, r = right & 0xFFFF;
  if (b < t || r < l) return -1;
  return static_cast<int>(((b - t + 1) * (r - l + 1)) & 0xFFFF);
}

void Video::SetBlink(int blink) { memory_.SetBlinkMode(blink != 0); }

AttrColours Video::SplitAttr(int attribute) const {
  AttrColours colours{attribute & 15, (attribute >> 4) & 15};
  if (memory_.BlinkMode() && (attribute & 0x80) != 0) {
    colours.background &= 7;
    colours.foreground += 16;
  }
  return colours;
}

std::vector<Cell> Video::ScreenSave(std::vector<Cell> buffer, int offset, int top, int left,
                                    int bottom, int right, int, int) const {
  const VideoMemory& memory = memory_;
  ForEachCell(memory.Grid(), top, left, bottom, right, [&](const Cell& cell, int, long k) {
    const long i = offset + k;
    if (i >= 0 && i < static_cast<long>(buffer.size())) buffer[i] = cell;
  });
  return buffer;
}

void Video::ScreenRestore(std::span<const Cell> buffer, int offset, int top, int left, int bottom,
                          int right, int, int) {
  ForEachCell(memory_.GridToWrite(), top, left, bottom, right, [&](Cell& cell, int row, long k) {
    const long i = offset + k;
    if (i >= 0 && i < static_cast<long>(buffer.size())) Put(cell, row, buffer[i]);
  });
}

void Video::PaintAttr(int top, int left, int bottom, int right, int attribute, int, int) {
  const auto attr = static_cast<std::uint8_t>(attribute);
  ForEachCell(memory_.GridToWrite(), top, left, bottom, right, [&](Cell& cell, int row, long) {
    Put(cell, row, {cell.ch, attr});
  });
}

void Video::ReplaceAttr(int old_attribute, int new_attribute) {
  CellGrid& grid = memory_.Grid();
  for (long i = 0; i < 80L * 25; ++i) {
    Cell* cell = grid.AtIndex(i);
    if (cell != nullptr && cell->attr == (old_attribute & 0xFF)) {
      cell->attr = static_cast<std::uint8_t>(new_attribute);
    }
  }
}

int Video::ScreenRows() const { return memory_.Rows(); }

// No text mode to switch: a program cannot resize the user's terminal (video.h).
void Video::SetScreenRows(int) {}

void Video::PrintAt(std::string_view text, int row, int column, int attribute, int, int) {
  CellGrid& grid = memory_.GridToWrite();
  const auto attr = static_cast<std::uint8_t>(attribute);
  // A text may run on into the rows below; what lies off the grid is dropped. The part on
  // the grid is written row by row, each row noted once when any of its cells changed.
  const long start = CellGrid::IndexOf(row, column);
  const long end = std::min<long>(start + static_cast<long>(text.size()), grid.CellCount());
  long index = std::max(start, 0L);
  if (index >= end) return;
  Cell* const cells = grid.AtIndex(index) - index;
  while (index < end) {
    const long row_index = index / CellGrid::kColumns;
    const long row_end = std::min(end, (row_index + 1) * CellGrid::kColumns);
    bool changed = false;
    for (; index < row_end; ++index) {
      const Cell now{static_cast<std::uint8_t>(text[static_cast<std::size_t>(index - start)]),
                     attr};
      if (cells[index] != now) {
        cells[index] = now;
        changed = true;
      }
    }
    if (changed) memory_.NoteRowChanged(static_cast<int>(row_index) + 1);
  }
}

void Video::WaitRetrace(long count) {
  const unsigned long n = static_cast<unsigned long>(count) & 0xFFFFFFFFUL;
  if (n == 0) return;
  surface_.SleepUntil(surface_.Now() + static_cast<Nanos>(n) * kScanLineNanos);
}

void Video::PutCell(int row, int column, Cell cell) {
  CellGrid& grid = memory_.GridToWrite();
  if (grid.Contains(row, column)) Put(grid.At(row, column), row, cell);
}

void Video::Put(Cell& cell, int row, Cell now) {
  if (cell == now) return;
  cell = now;
  memory_.NoteRowChanged(row);
}

void Video::PlaceCursor(int row, int column) {
  CursorState& cursor = memory_.Cursor();
  cursor.row = row;
  cursor.col = column;
}

void Video::ShowCursor(int visible) { memory_.Cursor().visible = visible != 0; }

void Video::SetCursorShape(CursorShape shape) { memory_.Cursor().shape = shape; }

CursorState Video::Cursor() const {
  const VideoMemory& memory = memory_;
  return memory.Cursor();
}

void Video::ClearScreen() {
  CellGrid& grid = memory_.Grid();
  for (long i = 0; i < grid.CellCount(); ++i) *grid.AtIndex(i) = Cell{32, 0x07};
  PlaceCursor(1, 1);
}

}  // namespace keldar
