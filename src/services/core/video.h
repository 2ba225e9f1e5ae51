// Direct video services: attribute bytes, text, attribute painting and rectangle copies
// on the cell grid of the video memory a surface shows, and the text cursor. Rows and
// columns count from 1. The page and no-retrace arguments are accepted as on the PC; a
// surface has one page and no retrace.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "services/core/cell_grid.h"
#include "services/core/video_memory.h"

namespace keldar {

class Surface;

// (background AND 15) x 16 + (foreground AND 16) x 8 + (foreground AND 15).
int MakeAttr(int foreground, int background);

// The cells a rectangle needs in a save buffer; -1 for an inverted rectangle.
int ScreenBufferSize(int top, int left, int bottom, int right);

struct AttrColours {
  int foreground = 0;
  int background = 0;
  bool operator==(const AttrColours&) const = default;
};

class Video {
 public:
  explicit Video(Surface& surface);

  void SetBlink(int blink);
  // The colours of an attribute byte as MakeAttr takes them; with blinking on, bit 7
  // comes back as foreground + 16 over a background of 0-7.
  AttrColours SplitAttr(int attribute) const;

  // Copies the rectangle's cells into the buffer from index offset on and hands the buffer
  // back; cells that would fall outside the buffer are left out.
  std::vector<Cell> ScreenSave(std::vector<Cell> buffer, int offset, int top, int left, int bottom,
                               int right, int page, int no_retrace) const;
  void ScreenRestore(std::span<const Cell> buffer, int offset, int top, int left, int bottom,
                     int right, int page, int no_retrace);
  void PaintAttr(int top, int left, int bottom, int right, int attribute, int page, int no_retrace);
  // Every cell of the first 2000 with the old attribute gets the new one.
  void ReplaceAttr(int old_attribute, int new_attribute);
  int ScreenRows() const;
  // Does nothing: on the PC it switches the text mode to 25, 43 or 50 rows, but a
  // terminal's size is the user's to set, and the surface keeps the rows it chose from
  // that size at start-up.
  void SetScreenRows(int rows);
  void PrintAt(std::string_view text, int row, int column, int attribute, int page, int no_retrace);
  void WaitRetrace(long count);

  // One cell written straight into the grid, as the line editor writes its field; a cell
  // off the grid is dropped.
  void PutCell(int row, int column, Cell cell);

  // The screen's text cursor.
  void PlaceCursor(int row, int column);
  void ShowCursor(int visible);
  void SetCursorShape(CursorShape shape);
  CursorState Cursor() const;
  // Blanks in light grey on black everywhere, the cursor at row 1, column 1.
  void ClearScreen();

 private:
  // Writes a cell of the row, noting the row as changed only where the cell is new.
  void Put(Cell& cell, int row, Cell now);

  Surface& surface_;
  VideoMemory& memory_;
};

}  // namespace keldar
