// Turns the cell grid and the text cursor into the escape sequences that bring a terminal
// up to date. It keeps its own copy of what the terminal shows, so that each render sends
// only the cells that changed, and only the cursor moves and colour changes they need,
// each move the shortest the terminal allows. The terminal is in raw mode without output
// processing: a line feed only moves the cursor down. Characters go out in the terminal's
// character set (terminal_charset.h), attributes in its colours or, where it has none, as
// a monochrome adapter shows them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/core/cell_grid.h"
#include "services/terminal/terminal_charset.h"

namespace keldar {

// How attributes show. Colours: the sixteen PC colours as SGR 30-37/90-97 and 40-47/100-107.
// Monochrome: foreground 0 on background 7 in reverse video, foreground 1 on background 0
// underlined, the intensity bit bold, everything else normal; blinking as in colour.
enum class Palette { Colours, Monochrome };

class TerminalRenderer {
 public:
  explicit TerminalRenderer(int rows, TerminalCharset charset = TerminalCharset::Utf8(),
                            Palette palette = Palette::Colours);

  // The bytes that make the terminal show the grid (in the given blink mode) and the
  // cursor. The first render after construction or ForceRepaint() clears the screen and
  // sends every cell; a later one looks only at the rows whose bits are set in
  // changed_rows (bit r - 1 for row r: every row that may have been written since the
  // last render).
  std::string Render(const CellGrid& grid, bool blink, const CursorState& cursor,
                     std::uint64_t changed_rows = ~std::uint64_t{0});

  // Forgets what the terminal shows (after a resize or a stop): the next render clears the
  // screen and sends everything again.
  void ForceRepaint();
  // Renders grids of this many rows from now on, and forgets what the terminal shows.
  void SetRows(int rows);
  // True until the render after construction or ForceRepaint(): that render is due even
  // when nothing was drawn.
  bool RepaintPending() const { return clear_pending_; }

  // The bytes that clear the terminal of the given size and show the lines of text centred
  // on it, each cut to its width, with the cursor hidden; and the row of the last line
  // shown. The grid comes back with the next render after ForceRepaint().
  struct Notice {
    std::string bytes;
    int last_row = 1;
  };
  Notice RenderNotice(const std::vector<std::string>& lines, int term_rows, int term_cols);

 private:
  class ByteSink;
  // How a cell looks on the terminal: ANSI foreground and background numbers (-1 in
  // monochrome), the monochrome attributes, blink, and whether its glyph is sent with the
  // alternate character set on. The pen is the same: what the last bytes left set.
  struct Style {
    std::int8_t fg = -1;
    std::int8_t bg = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    bool alternate = false;
    std::uint8_t unused = 0;  // so that a style fills a word, without padding
    // Equal when every member is: as one word, in one comparison.
    bool operator==(const Style& other) const {
      return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(other);
    }
  };
  using StyleTable = std::array<Style, 256>;
  // The terminal's pen: its style, when known. Whether the alternate character set is on
  // (style.alternate) is known even then: every reset of the pen puts the normal one back.
  struct Pen {
    bool known = false;
    Style style;
  };

  // A style as one number, equal for equal styles: an attribute's key with the alternate
  // character set's bits added is the key of a glyph sent with it on.
  static std::uint64_t StyleKey(const Style& style) { return std::bit_cast<std::uint64_t>(style); }
  static const std::uint64_t kAlternateKey;
  static constexpr std::uint64_t kUnknownPen = ~std::uint64_t{0};

  Style StyleOf(Cell cell, bool blink_mode) const;
  // The style of an attribute byte in a palette and a blink mode, the character set left
  // normal; and the styles of all of them, made when the program is built.
  static constexpr Style AttributeStyle(Palette palette, int attr, bool blink_mode);
  static constexpr StyleTable AttributeStyles(Palette palette, bool blink_mode);
  static const std::array<std::array<StyleTable, 2>, 2> kAttributeStyles;
  const StyleTable& StylesFor(bool blink_mode) const {
    return kAttributeStyles[palette_ == Palette::Monochrome ? 1 : 0][blink_mode ? 1 : 0];
  }
  // The SGR sequence and the character set switch that change the pen to `to` (from the
  // attributes reset when the pen is not known; the character set is always known),
  // written to out (a string, or a count of its bytes); and as a string, and its size.
  template <typename Out>
  void WriteSgr(Out& out, const Pen& from, const Style& to) const;
  std::string Sgr(const Pen& from, const Style& to) const;
  std::size_t SgrSize(const Pen& from, const Style& to) const;
  // The bytes that move the terminal's cursor to the cell by the fewest bytes. next is the
  // style of the cell to be written there (null when none): rewriting unchanged cells on
  // the way, one of the ways to move right, leaves the pen in their style.
  std::string MoveTo(int row, int col, const Style* next);
  // The same bytes written to out (a string or the render's sink).
  template <typename Out>
  void MoveTo(Out& out, int row, int col, const Style* next);
  // Writes to out (a string, or a count of its bytes) the bytes that rewrite the shown
  // cells of a row from col to before end, with the pen they start from; the pen they
  // leave. Nothing when a cell's content is not known or out would hold more than limit.
  template <typename Out>
  std::optional<Pen> RewriteCells(Out& out, int row, int col, int end, Pen pen,
                                  std::size_t limit) const;
  // The bytes that set the pen.
  std::string SetStyle(const Style& style);
  // Sends the first count cells, none of which the terminal is known to show.
  void SendEveryCell(const Cell* cells, bool blink, std::size_t count, ByteSink& sink);
  void Forget();

  int rows_;
  TerminalCharset charset_;
  Palette palette_;
  // Each cell as the terminal shows it: its glyph, and the attribute byte whose style (in
  // the blink mode of the last render) it has. The first known_cells_ of them are known:
  // all of them after any render, none after the terminal was cleared.
  std::vector<Cell> shown_;
  std::size_t known_cells_ = 0;
  bool clear_pending_ = true;
  bool last_blink_ = false;  // the blink mode of the last render
  // The terminal's state as the bytes sent so far left it; row 0 means not known.
  int term_row_ = 0;
  int term_col_ = 0;
  Pen pen_;
  int cursor_visible_ = -1;  // -1 not known, else 0 or 1
  int cursor_shape_ = -1;    // -1 not known, else the CursorShape value
};

}  // namespace keldar
