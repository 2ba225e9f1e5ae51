// The program's video memory: a grid of code page 437 cells with their attribute bytes,
// and the text cursor over it.
#pragma once

#include <cstdint>
#include <vector>

namespace keldar {

struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Rows by 80 columns of cells, row by row. Rows and columns count from 1.
class CellGrid {
 public:
  static constexpr int kColumns = 80;

  explicit CellGrid(int rows);

  int Rows() const { return rows_; }
  int CellCount() const { return rows_ * kColumns; }
  bool Contains(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= kColumns;
  }
  // Linear cell index (0-based) of a cell; may lie outside the grid.
  static long IndexOf(int row, int col) { return (long(row) - 1) * kColumns + (col - 1); }

  Cell& At(int row, int col) { return cells_[IndexOf(row, col)]; }
  const Cell& At(int row, int col) const { return cells_[IndexOf(row, col)]; }
  // Null when the index lies outside the grid: writes past the grid are clipped.
  Cell* AtIndex(long index) { return index >= 0 && index < CellCount() ? &cells_[index] : nullptr; }
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  int rows_;
  std::vector<Cell> cells_;
};

enum class CursorShape { Underline, Block };

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
  bool operator==(const CursorState&) const = default;
};

}  // namespace keldar
