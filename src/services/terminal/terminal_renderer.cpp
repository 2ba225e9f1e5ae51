#include "services/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/terminal/cursor_moves.h"

namespace keldar {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

constexpr TerminalRenderer::Style TerminalRenderer::AttributeStyle(Palette palette, int attr,
                                                                   bool blink_mode) {
  Style s;
  s.blink = blink_mode && (attr & 0x80) != 0;
  if (palette == Palette::Monochrome) {
    const int fg = attr & 7;
    const int bg = (attr >> 4) & 7;
    s.reverse = fg == 0 && bg == 7;
    s.underline = fg == 1 && bg == 0;
    s.bold = (attr & 8) != 0;
    return s;
  }
  const int fg = attr & 15;
  s.fg = static_cast<std::int8_t>((fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7]);
  const int bg = blink_mode ? (attr >> 4) & 7 : attr >> 4;
  s.bg = static_cast<std::int8_t>((bg < 8 ? 40 : 100) + kPcToAnsi[bg & 7]);
  return s;
}

constexpr TerminalRenderer::StyleTable TerminalRenderer::AttributeStyles(Palette palette,
                                                                         bool blink_mode) {
  StyleTable table{};
  for (int attr = 0; attr < 256; ++attr) table[attr] = AttributeStyle(palette, attr, blink_mode);
  return table;
}

constexpr std::uint64_t TerminalRenderer::kAlternateKey =
    std::bit_cast<std::uint64_t>(Style{.fg = 0, .bg = 0, .alternate = true});

constexpr std::array<std::array<TerminalRenderer::StyleTable, 2>, 2>
    TerminalRenderer::kAttributeStyles = {
        {{AttributeStyles(Palette::Colours, false), AttributeStyles(Palette::Colours, true)},
         {AttributeStyles(Palette::Monochrome, false),
          AttributeStyles(Palette::Monochrome, true)}}};

TerminalRenderer::TerminalRenderer(int rows, TerminalCharset charset, Palette palette)
    : rows_(rows),
      charset_(std::move(charset)),
      palette_(palette),
      shown_(std::size_t(rows) * CellGrid::kColumns) {}

// Inline: it is made for every cell looked at.
inline TerminalRenderer::Style TerminalRenderer::StyleOf(Cell cell, bool blink_mode) const {
  Style s = StylesFor(blink_mode)[cell.attr];
  s.alternate = charset_.Alternate(cell.ch);
  return s;
}

void TerminalRenderer::Forget() {
  known_cells_ = 0;
  clear_pending_ = true;
  term_row_ = 0;
  term_col_ = 0;
  pen_.known = false;
  cursor_visible_ = -1;
  cursor_shape_ = -1;
}

void TerminalRenderer::ForceRepaint() { Forget(); }

void TerminalRenderer::SetRows(int rows) {
  rows_ = rows;
  shown_.assign(std::size_t(rows) * CellGrid::kColumns, Cell{});
  Forget();
}

namespace {

// Where the bytes of an SGR sequence go: written into a string, or only counted, so that
// the bytes of a way are sized before any of them is made, exactly as they would be.
struct StringOut {
  std::string& out;
  std::size_t Size() const { return out.size(); }
  void Add(std::string_view bytes) { out += bytes; }
  void Add(char byte) { out += byte; }
  void Number(int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
  }
};
struct SizeOut {
  std::size_t size = 0;
  std::size_t Size() const { return size; }
  void Add(std::string_view bytes) { size += bytes.size(); }
  void Add(char) { ++size; }
  void Number(int n) {
    ++size;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10) ++size;
  }
};

// The colours and blink of a pen, and whether they are known.
struct ColourPen {
  bool known;
  int fg;
  int bg;
  bool blink;
  bool operator==(const ColourPen&) const = default;
};

template <typename Out>
void ColourSgr(Out& out, ColourPen from, ColourPen to) {
  if (from == to) return;
  out.Add("\x1b[");
  bool first = true;
  auto param = [&](int n) {
    if (!first) out.Add(';');
    first = false;
    out.Number(n);
  };
  if (!from.known) {
    // Nothing about the terminal's pen is known: start from a reset.
    param(0);
    param(to.fg);
    param(to.bg);
    if (to.blink) param(5);
  } else {
    if (to.fg != from.fg) param(to.fg);
    if (to.bg != from.bg) param(to.bg);
    if (to.blink != from.blink) param(to.blink ? 5 : 25);
  }
  out.Add('m');
}

// Only SGR 0, 1, 4, 5 and 7, which every terminal since the VT100 takes: an attribute
// turned off starts again from 0. The attributes in that order: bold, underline, blink,
// reverse.
template <typename Out>
void MonochromeSgr(Out& out, bool known, std::array<bool, 4> from, std::array<bool, 4> to) {
  constexpr int kCodes[4] = {1, 4, 5, 7};
  bool drops = !known;
  for (int i = 0; i < 4; ++i) drops |= from[i] && !to[i];
  bool any = false;
  const auto param = [&](int n) {
    out.Add(any ? ";" : "\x1b[");
    any = true;
    out.Number(n);
  };
  if (drops) param(0);
  for (int i = 0; i < 4; ++i) {
    if (!to[i] || (from[i] && !drops)) continue;
    param(kCodes[i]);
  }
  if (any) out.Add('m');
}

}  // namespace

template <typename Out>
void TerminalRenderer::WriteSgr(Out& out, const Pen& from, const Style& to) const {
  const Style& was = from.style;
  if (palette_ == Palette::Colours) {
    ColourSgr(out, {from.known, was.fg, was.bg, was.blink}, {true, to.fg, to.bg, to.blink});
  } else {
    MonochromeSgr(out, from.known, {was.bold, was.underline, was.blink, was.reverse},
                  {to.bold, to.underline, to.blink, to.reverse});
  }
  if (was.alternate != to.alternate) {
    out.Add(to.alternate ? charset_.AlternateOn() : charset_.AlternateOff());
  }
}

std::string TerminalRenderer::Sgr(const Pen& from, const Style& to) const {
  std::string bytes;
  StringOut out{bytes};
  WriteSgr(out, from, to);
  return bytes;
}

std::size_t TerminalRenderer::SgrSize(const Pen& from, const Style& to) const {
  SizeOut out;
  WriteSgr(out, from, to);
  return out.size;
}

std::string TerminalRenderer::SetStyle(const Style& style) {
  std::string sgr = Sgr(pen_, style);
  pen_ = {true, style};
  return sgr;
}

template <typename Out>
std::optional<TerminalRenderer::Pen> TerminalRenderer::RewriteCells(Out& out, int row, int col,
                                                                    int end, Pen pen,
                                                                    std::size_t limit) const {
  for (int c = col; c < end; ++c) {
    // A notice is drawn on a terminal of any size: its cells may lie beyond the grid.
    const std::size_t i = CellGrid::IndexOf(row, c);
    if (i >= known_cells_) return std::nullopt;
    const Cell cell = shown_[i];
    // A cell of this row left of the one being reached: looked at in this render already,
    // so its attribute has its style in this render's blink mode.
    const Style style = StyleOf(cell, last_blink_);
    // A pen already in the cell's style needs no SGR: WriteSgr would find nothing to send.
    if (!pen.known || !(pen.style == style)) {
      WriteSgr(out, pen, style);
      pen = {true, style};
    }
    out.Add(charset_.Bytes(cell.ch));
    if (out.Size() > limit) return std::nullopt;
  }
  return pen;
}

template <typename Out>
void TerminalRenderer::MoveTo(Out& out, int row, int col, const Style* next) {
  if (row == term_row_ && col == term_col_) return;
  // The ways are sized first, and only the shortest is made: a cursor position, a step
  // down (or up) and one along, or a step down and the cells on the way written again.
  enum class Way { Position, Steps, Rewrite };
  Way best_way = Way::Position;
  const MoveStep* best_down = nullptr;
  const MoveStep* best_side = nullptr;
  Pen best_pen = pen_;
  // The pen's cost for the next cell, with the pen as it is and as a rewrite leaves it.
  const auto sgr_bytes = [&](const Pen& pen) {
    return next == nullptr ? std::size_t{0} : SgrSize(pen, *next);
  };
  const std::size_t sgr_now = sgr_bytes(pen_);
  SizeOut position;
  position.Add("\x1b[H");
  if (row != 1 || col != 1) position.Number(row);
  if (col != 1) {
    position.Add(';');
    position.Number(col);
  }
  std::size_t best_cost = position.size + sgr_now;

  const int along = col - term_col_;
  const MoveSteps horizontal = HorizontalSteps(along, col);
  const MoveSteps vertical = VerticalSteps(row - term_row_);
  if (term_row_ != 0) {
    // Unchanged cells between here and there may cost less written again than jumped. What
    // they cost does not depend on the step down before them: they are sized once, and
    // not at all when they cannot cost less than the cursor position (every glyph takes a
    // byte at least).
    std::optional<std::size_t> rewrite_cost;
    if (along > 0 && static_cast<std::size_t>(along) < best_cost) {
      SizeOut path;
      const std::optional<Pen> left = RewriteCells(path, row, term_col_, col, pen_, best_cost);
      if (left) {
        rewrite_cost = path.size + sgr_bytes(*left);
        best_pen = *left;
      }
    }
    for (const MoveStep& down : vertical) {
      const std::size_t down_size = down.Size();
      for (const MoveStep& side : horizontal) {
        if (down_size + side.Size() + sgr_now < best_cost) {
          best_cost = down_size + side.Size() + sgr_now;
          best_way = Way::Steps;
          best_down = &down;
          best_side = &side;
        }
      }
      if (rewrite_cost && down_size + *rewrite_cost < best_cost) {
        best_cost = down_size + *rewrite_cost;
        best_way = Way::Rewrite;
        best_down = &down;
      }
    }
  }
  switch (best_way) {
    case Way::Position: WriteCursorPosition(out, row, col); break;
    case Way::Steps:
      best_down->Write(out);
      best_side->Write(out);
      break;
    case Way::Rewrite:
      best_down->Write(out);
      RewriteCells(out, row, term_col_, col, pen_, std::string::npos);
      pen_ = best_pen;
      break;
  }
  term_row_ = row;
  term_col_ = col;
}

std::string TerminalRenderer::MoveTo(int row, int col, const Style* next) {
  std::string bytes;
  StringOut out{bytes};
  MoveTo(out, row, col, next);
  return bytes;
}

namespace {

// The first cell from i on that differs from what the terminal shows; count when there is
// none. Sixteen cells are compared at a time, then four: most renders change a few cells of
// the whole screen.
long SkipUnchanged(const Cell* cells, const Cell* shown, long i, long count) {
  static_assert(sizeof(Cell) == 2);
  const auto same_words = [](const Cell* a, const Cell* b, std::size_t words) {
    std::uint64_t difference = 0;
    for (std::size_t w = 0; w < words; ++w) {
      std::uint64_t x = 0, y = 0;
      std::memcpy(&x, a + 4 * w, 8);
      std::memcpy(&y, b + 4 * w, 8);
      difference |= x ^ y;
    }
    return difference == 0;
  };
  for (; i + 16 <= count && same_words(cells + i, shown + i, 4); i += 16) {
  }
  for (; i + 4 <= count && same_words(cells + i, shown + i, 1); i += 4) {
  }
  while (i < count && cells[i] == shown[i]) ++i;
  return i;
}

// The first cell from i on that may differ from what the terminal shows, known when there
// is none before it: a row that nothing was written to since the last render (its bit in
// rows is clear) is passed over whole, the others cell by cell.
long NextChanged(const Cell* cells, const Cell* shown, long i, long known, std::uint64_t rows) {
  while (i < known) {
    const long row = i / CellGrid::kColumns;
    const long row_end = std::min(known, (row + 1) * CellGrid::kColumns);
    if (row < 64 && ((rows >> row) & 1) == 0) {
      i = row_end;
      continue;
    }
    i = SkipUnchanged(cells, shown, i, row_end);
    if (i < row_end) return i;
  }
  return i;
}

}  // namespace

// Bytes for the terminal gathered on the stack and added to a string in blocks: most of
// them come as glyphs of one to three bytes, each of which would otherwise be a call that
// copies it on its own.
class TerminalRenderer::ByteSink {
 public:
  explicit ByteSink(std::string& out) : out_(out) {}
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Copies the four bytes a glyph is held in at once and keeps those of the glyph.
  void Glyph(const TerminalCharset::Glyph& glyph) {
    if (kRoom - used_ < glyph.bytes.size()) Flush();
    std::memcpy(buffer_ + used_, glyph.bytes.data(), glyph.bytes.size());
    used_ += glyph.size;
  }
  // As the cursor moves and the SGR sequences are written: bytes, a byte, a number.
  std::size_t Size() const { return out_.size() + used_; }
  void Add(std::string_view bytes) { Append(bytes); }
  void Add(char byte) {
    if (used_ == kRoom) Flush();
    buffer_[used_++] = byte;
  }
  // Written straight into the buffer: an int takes 11 bytes at most.
  void Number(int n) {
    if (kRoom - used_ < 11) Flush();
    used_ =
        static_cast<std::size_t>(std::to_chars(buffer_ + used_, buffer_ + kRoom, n).ptr - buffer_);
  }
  void Append(std::string_view bytes) {
    if (bytes.size() > kRoom - used_) {
      Flush();
      if (bytes.size() > kRoom) {
        out_ += bytes;
        return;
      }
    }
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kRoom = 1024;
  std::string& out_;
  char buffer_[kRoom];
  std::size_t used_ = 0;
};

// The bytes a render sends for cells none of which is known, as the render's own loop
// would send them, cell by cell: the cursor stands at the start of the first row and goes
// to the start of each next one, the pen changes where the style does, and each glyph
// follows the one before.
void TerminalRenderer::SendEveryCell(const Cell* cells, bool blink, std::size_t count,
                                     ByteSink& sink) {
  const StyleTable& styles = StylesFor(blink);
  std::uint64_t pen_key = pen_.known ? StyleKey(pen_.style) : kUnknownPen;
  for (std::size_t i = 0; i < count; ++i) {
    const Cell cell = cells[i];
    if (i > 0 && i % CellGrid::kColumns == 0) {
      sink.Append(CursorPosition(static_cast<int>(i / CellGrid::kColumns) + 1, 1));
    }
    const TerminalCharset::Glyph& glyph = charset_.GlyphOf(cell.ch);
    const std::uint64_t key = StyleKey(styles[cell.attr]) | (glyph.alternate ? kAlternateKey : 0);
    if (key != pen_key) {
      Style style = styles[cell.attr];
      style.alternate = glyph.alternate;
      sink.Append(SetStyle(style));
      pen_key = key;
    }
    sink.Glyph(glyph);
  }
  if (count == 0) return;
  std::memcpy(shown_.data(), cells, count * sizeof(Cell));
  known_cells_ = count;
  // After the last column the terminal's cursor waits to wrap: its place is not certain.
  term_row_ = term_col_ = 0;
}

std::string TerminalRenderer::Render(const CellGrid& grid, bool blink, const CursorState& cursor,
                                     std::uint64_t changed_rows) {
  std::string out;
  // Every cell is unknown after a clear: none needs to be compared with what was shown.
  const bool fresh = clear_pending_;
  if (clear_pending_) {
    // Every cell goes out: room for each glyph (three bytes at most) and some colour
    // changes, made once.
    out.reserve(static_cast<std::size_t>(grid.CellCount()) * 4);
    out += "\x1b[0m\x1b[H\x1b[2J";
    out += charset_.Reset();
    clear_pending_ = false;
    term_row_ = 1;
    term_col_ = 1;
    pen_ = Pen{};
  }
  // A cursor placed off the grid is not seen, as on the PC.
  const bool want_visible = cursor.visible && grid.Contains(cursor.row, cursor.col);
  if (!want_visible && cursor_visible_ != 0) {
    out += "\x1b[?25l";
    cursor_visible_ = 0;
  }

  // In one blink mode each attribute byte has a style of its own: a cell whose glyph and
  // attribute are as last sent is unchanged, without its style made again. After a change
  // of mode the styles are compared.
  const bool was_blink = last_blink_;
  const bool skip_unchanged = blink == was_blink && !fresh;
  last_blink_ = blink;
  const int rows = std::min(rows_, grid.Rows());
  const Cell* const cells = grid.Cells().data();
  Cell* const shown_cells = shown_.data();
  const long count = long{rows} * CellGrid::kColumns;
  ByteSink sink(out);
  if (fresh) SendEveryCell(cells, blink, static_cast<std::size_t>(count), sink);
  for (long i = fresh ? count : 0; i < count; ++i) {
    const long known = std::min(count, static_cast<long>(known_cells_));
    if (skip_unchanged && i < known) {
      i = NextChanged(cells, shown_cells, i, known, changed_rows);
      if (i == count) break;
    }
    const Cell cell = cells[i];
    Cell& shown = shown_cells[i];
    const int r = static_cast<int>(i / CellGrid::kColumns) + 1;
    const int c = static_cast<int>(i % CellGrid::kColumns) + 1;
    const Style style = StyleOf(cell, blink);
    if (i < known && shown.ch == cell.ch && StyleOf(shown, was_blink) == style) {
      shown.attr = cell.attr;
      continue;
    }
    // A cell that follows the last one sent in its colours needs only its glyph.
    if (r != term_row_ || c != term_col_) MoveTo(sink, r, c, &style);
    if (!pen_.known || !(pen_.style == style)) {
      WriteSgr(sink, pen_, style);
      pen_ = {true, style};
    }
    sink.Glyph(charset_.GlyphOf(cell.ch));
    shown = cell;
    // Cells are sent in order: all of those before it are known too.
    known_cells_ = std::max(known_cells_, static_cast<std::size_t>(i) + 1);
    // After the last column the terminal's cursor waits to wrap (or has moved on, on a
    // wider terminal): its place is not certain.
    if (++term_col_ > CellGrid::kColumns) term_row_ = term_col_ = 0;
  }
  sink.Flush();

  const int shape = static_cast<int>(cursor.shape);
  if (shape != cursor_shape_) {
    out += cursor.shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q";
    cursor_shape_ = shape;
  }
  if (want_visible) {
    out += MoveTo(cursor.row, cursor.col, nullptr);
    if (cursor_visible_ != 1) {
      out += "\x1b[?25h";
      cursor_visible_ = 1;
    }
  }
  return out;
}

TerminalRenderer::Notice TerminalRenderer::RenderNotice(const std::vector<std::string>& lines,
                                                        int term_rows, int term_cols) {
  Forget();
  const int rows = std::max(term_rows, 1);
  const int cols = std::max(term_cols, 1);
  const int count = std::min(static_cast<int>(lines.size()), rows);
  const int top = (rows - count) / 2 + 1;
  Notice notice{"\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + charset_.Reset(), top};
  pen_ = Pen{};
  cursor_visible_ = 0;
  term_row_ = 1;
  term_col_ = 1;
  for (int i = 0; i < count; ++i) {
    const std::string line = lines[i].substr(0, static_cast<std::size_t>(cols));
    const int col = (cols - static_cast<int>(line.size())) / 2 + 1;
    notice.bytes += MoveTo(top + i, col, nullptr);
    notice.bytes += line;
    notice.last_row = top + i;
    term_col_ = col + static_cast<int>(line.size());
    // A line as wide as the terminal leaves the cursor waiting to wrap: its place is not
    // certain.
    if (term_col_ > cols) term_row_ = term_col_ = 0;
  }
  term_row_ = term_col_ = 0;
  return notice;
}

}  // namespace keldar
