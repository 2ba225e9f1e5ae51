// The program's video memory: the cell grid, the text cursor and the blink mode that the
// video services draw into and a back end shows, with a note of whether any of them may
// have changed since the back end last showed them.
#pragma once

#include <cstdint>
#include <utility>

#include "services/core/cell_grid.h"

namespace keldar {

class VideoMemory {
 public:
  explicit VideoMemory(int rows) : grid_(rows) {}

  int Rows() const { return grid_.Rows(); }

  // Every way to change what the screen shows goes through these, so that they can count
  // it as drawn. Grid() counts every row as changed; a writer that tells which rows it
  // changed takes GridToWrite() and notes them (NoteRowChanged).
  CellGrid& Grid() {
    NoteChange();
    changed_rows_ = kAllRows;
    return grid_;
  }
  CellGrid& GridToWrite() {
    NoteChange();
    return grid_;
  }
  void NoteRowChanged(int row) {
    changed_rows_ |= row >= 1 && row <= 64 ? std::uint64_t{1} << (row - 1) : kAllRows;
  }
  const CellGrid& Grid() const { return grid_; }
  CursorState& Cursor() {
    NoteChange();
    return cursor_;
  }
  const CursorState& Cursor() const { return cursor_; }

  // false: attribute bit 7 is a bright background; true: it makes the character blink.
  void SetBlinkMode(bool blink) {
    NoteChange();
    blink_ = blink;
  }
  bool BlinkMode() const { return blink_; }

  // True when the grid, the cursor or the blink mode may have changed since the last call,
  // which clears it: a back end need not compare the grid with the screen otherwise.
  bool TakeChanged() { return std::exchange(changed_, false); }
  // The rows whose cells may have changed since the last call, which clears them: bit
  // r - 1 stands for row r. A back end need compare only these with the screen.
  std::uint64_t TakeChangedRows() { return std::exchange(changed_rows_, 0); }
  static constexpr std::uint64_t kAllRows = ~std::uint64_t{0};
  // Grows with every change: two equal readings tell that nothing was drawn between them.
  std::uint64_t ChangeCount() const { return changes_; }

 private:
  void NoteChange() {
    changed_ = true;
    ++changes_;
  }

  CellGrid grid_;
  CursorState cursor_;
  bool blink_ = false;
  bool changed_ = true;
  std::uint64_t changed_rows_ = kAllRows;
  std::uint64_t changes_ = 0;
};

}  // namespace keldar
