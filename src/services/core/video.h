// Direct video services: attribute bytes, text, attribute painting and rectangle copies
// on the active surface's cell grid. Rows and columns count from 1. The page and
// no-retrace arguments are accepted as on the PC; a surface has one page and no retrace.
#pragma once

#include <string>
#include <vector>

#include "services/core/surface.h"

namespace keldar {

void SetBlink(const int& blink);
void MakeAttr(const int& foreground, const int& background, int& attribute);
int MakeAttrValue(const int& foreground, const int& background);
void SplitAttr(int& foreground, int& background, const int& attribute);
void ScreenBufferSize(const int& top, const int& left, const int& bottom, const int& right,
                      int& cells);
// The buffer is the caller's cell array; offset is the index of its first cell used.
void ScreenSave(std::vector<Cell>& buffer, const int& offset, const int& top, const int& left,
                const int& bottom, const int& right, const int& page, const int& no_retrace);
void ScreenRestore(const std::vector<Cell>& buffer, const int& offset, const int& top,
                   const int& left, const int& bottom, const int& right, const int& page,
                   const int& no_retrace);
void PaintAttr(const int& top, const int& left, const int& bottom, const int& right,
               const int& attribute, const int& page, const int& no_retrace);
void ReplaceAttr(const int& old_attribute, const int& new_attribute);
void ScreenRows(int& rows);
void SetScreenRows(const int& rows);
void PrintAt(const std::string& text, const int& row, const int& column, const int& attribute,
             const int& page, const int& no_retrace);
void WaitRetrace(const long& count);

// The screen's text cursor.
void PlaceCursor(const int& row, const int& column);
void ShowCursor(const int& visible);
void SetCursorShape(const CursorShape& shape);
// Blanks in light grey on black everywhere, the cursor at row 1, column 1.
void ClearScreen();

}  // namespace keldar
