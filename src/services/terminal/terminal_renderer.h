// Turns the cell grid and the text cursor into the escape sequences that bring a terminal
// up to date. It keeps its own copy of what the terminal shows, so that each render sends
// only the cells that changed, and only the cursor moves and colour changes they need.
#pragma once

#include <string>
#include <vector>

#include "services/core/surface.h"

namespace keldar {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(int rows);

  // Appends the bytes that make the terminal show the grid (in the given blink mode) and
  // the cursor. The first render after construction or ForceRepaint() clears the screen
  // and sends every cell.
  void Render(const CellGrid& grid, bool blink, const CursorState& cursor, std::string& out);

  // Forgets what the terminal shows (after a resize or a stop): the next render clears the
  // screen and sends everything again.
  void ForceRepaint();

  // Clears the terminal of the given size and shows one line of text centred on it, with
  // the cursor hidden. The grid comes back with the next render after ForceRepaint().
  void RenderNotice(const std::string& text, int term_rows, int term_cols, std::string& out);

 private:
  // How a cell looks on the terminal: ANSI foreground and background numbers and blink.
  struct Style {
    int fg = -1;
    int bg = -1;
    bool blink = false;
    bool operator==(const Style&) const = default;
  };
  struct Shown {
    unsigned char ch = 0;
    Style style;
    bool valid = false;
  };

  static Style StyleOf(unsigned char attr, bool blink_mode);
  void MoveTo(int row, int col, std::string& out);
  void SetStyle(const Style& style, std::string& out);
  void Forget();

  int rows_;
  std::vector<Shown> shown_;
  bool clear_pending_ = true;
  // The terminal's state as the bytes sent so far left it; row 0 means not known.
  int term_row_ = 0;
  int term_col_ = 0;
  bool style_known_ = false;
  Style style_;
  int cursor_visible_ = -1;  // -1 not known, else 0 or 1
  int cursor_shape_ = -1;    // -1 not known, else the CursorShape value
};

}  // namespace keldar
