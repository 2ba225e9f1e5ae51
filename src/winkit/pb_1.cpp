// pb_1: DrawWindow, the framed window with its title and shadow, drawn at once or growing
// out from its centre.
#include "winkit/pb_1.h"

#include <algorithm>
#include <string>

#include "services/core/video.h"

namespace keldar {
namespace {

// The frame characters of one style, in code page 437.
struct FrameChars {
  unsigned char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

constexpr FrameChars kFrames[5] = {
    {32, 32, 32, 32, 32, 32},       {218, 196, 191, 179, 192, 217}, {201, 205, 187, 186, 200, 188},
    {214, 196, 183, 186, 211, 189}, {213, 205, 184, 179, 212, 190},
};

constexpr unsigned char kShade = 176;
constexpr int kDarkGreyOnBlack = 8;

// A rectangle of interior cells; long so that no size of a caller's rectangle overflows.
struct Rect {
  long top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

struct WindowLook {
  Video& video;
  FrameChars frame;
  int frame_attr;
  int title_attr;  // -1: the title keeps the frame's colours
  int shadow;
  std::string title;
  int page;
  int no_retrace;
};

// Writes the part of a screen row that lies on the grid. Each frame row is built for the
// visible columns only, so a window larger than the screen costs no more than the screen.
template <typename CharOf>
void PutRow(long row, long first, long last, int attr, const WindowLook& look, CharOf char_of) {
  if (row < 1 || row > look.video.ScreenRows()) return;
  const long from = std::max(first, 1L);
  const long to = std::min(last, static_cast<long>(CellGrid::kColumns));
  if (from > to) return;
  std::string text;
  for (long c = from; c <= to; ++c) text += static_cast<char>(char_of(c));
  look.video.PrintAt(text, static_cast<int>(row), static_cast<int>(from), attr, look.page,
                     look.no_retrace);
}

// Attribute strips only; cells off the grid are left out.
void PaintClipped(long top, long left, long bottom, long right, int attr, const WindowLook& look) {
  const long rows = look.video.ScreenRows();
  top = std::max(top, 1L);
  left = std::max(left, 1L);
  bottom = std::min(bottom, rows);
  right = std::min(right, static_cast<long>(CellGrid::kColumns));
  if (top > bottom || left > right) return;
  look.video.PaintAttr(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                       static_cast<int>(right), attr, look.page, look.no_retrace);
}

void DrawShadow(const Rect& r, const WindowLook& look) {
  if (look.shadow == 0) return;
  if (look.shadow > 0) {
    const unsigned char shade = kShade;
    for (long row = r.top; row <= r.bottom + 1; ++row) {
      PutRow(row, r.left - 3, r.left - 2, look.shadow, look, [&](long) { return shade; });
    }
    PutRow(r.bottom + 2, r.left - 3, r.right - 1, look.shadow, look, [&](long) { return shade; });
    return;
  }
  const int attr = look.shadow == -1 ? 0 : kDarkGreyOnBlack;
  if (look.shadow >= -2) {
    PaintClipped(r.top, r.left - 3, r.bottom + 1, r.left - 2, attr, look);
    PaintClipped(r.bottom + 2, r.left - 3, r.bottom + 2, r.right - 1, attr, look);
  } else {
    PaintClipped(r.top, r.right + 2, r.bottom + 2, r.right + 3, attr, look);
    PaintClipped(r.bottom + 2, r.left + 1, r.bottom + 2, r.right + 2, attr, look);
  }
}

void DrawFrame(const Rect& r, const WindowLook& look) {
  const FrameChars& f = look.frame;
  const long w = r.right - r.left + 1;
  const long outer_left = r.left - 1, outer_right = r.right + 1;
  const long title_len = static_cast<long>(look.title.size());
  const bool title_fits = title_len > 0 && title_len <= w - 3;

  auto edge = [&](unsigned char first, unsigned char middle, unsigned char last) {
    return [=](long c) { return c == outer_left ? first : c == outer_right ? last : middle; };
  };
  auto top_edge = edge(f.top_left, f.horizontal, f.top_right);
  auto top_row = [&](long c) -> unsigned char {
    if (title_fits && c >= r.left && c <= r.left + title_len + 1) {
      if (c == r.left) return '[';
      if (c == r.left + title_len + 1) return ']';
      return static_cast<unsigned char>(look.title[c - r.left - 1]);
    }
    return top_edge(c);
  };

  PutRow(r.top - 1, outer_left, outer_right, look.frame_attr, look, top_row);
  if (title_fits && look.title_attr != -1) {
    PutRow(r.top - 1, r.left + 1, r.left + title_len, look.title_attr, look,
           [&](long c) { return static_cast<unsigned char>(look.title[c - r.left - 1]); });
  }
  // Rows off the grid draw nothing, so the body loop only visits the visible ones.
  const long first_body = std::max(r.top, 0L);
  const long last_body = std::min(r.bottom, static_cast<long>(look.video.ScreenRows()));
  for (long row = first_body; row <= last_body; ++row) {
    PutRow(row, outer_left, outer_right, look.frame_attr, look, edge(f.vertical, 32, f.vertical));
  }
  PutRow(r.bottom + 1, outer_left, outer_right, look.frame_attr, look,
         edge(f.bottom_left, f.horizontal, f.bottom_right));
  DrawShadow(r, look);
}

// One growth step of an exploding window: columns three at a time, rows one at a time.
// Returns false when no side could move.
bool Grow(Rect& current, const Rect& target) {
  const Rect before = current;
  if (target.left < current.left) current.left = std::max(current.left - 3, target.left);
  if (target.right > current.right) current.right = std::min(current.right + 3, target.right);
  if (target.top < current.top) --current.top;
  if (target.bottom > current.bottom) ++current.bottom;
  return !(current == before);
}

}  // namespace

WindowSpec DrawWindow(Video& video, WindowSpec window) {
  video.ShowCursor(0);
  if (window.frame_style < 0 || window.frame_style > 4) window.frame_style = 0;

  WindowLook look{video,
                  kFrames[window.frame_style],
                  MakeAttr(window.foreground, window.background),
                  -1,
                  window.shadow,
                  window.title,
                  window.page,
                  window.no_retrace};
  if (window.title_colour != -1) {
    look.title_attr = window.title_colour < 32 ? MakeAttr(window.title_colour, window.background)
                                               : (window.title_colour & 0xFF);
  }
  const Rect target{window.top, window.left, window.bottom, window.right};
  const int grow = window.explode;

  if (grow == 0) {
    DrawFrame(target, look);
  } else {
    const long wait = grow > 0 ? grow : 0;
    const long w = target.right - target.left + 1, h = target.bottom - target.top + 1;
    Rect current{target.top + h / 2, target.left + w / 2, target.bottom - h / 2,
                 target.right - w / 2};
    // An inverted rectangle can stop short of its target; the growth then ends where it
    // got stuck rather than looping for ever.
    bool moved = true;
    do {
      moved = Grow(current, target);
      DrawFrame(current, look);
      video.WaitRetrace(wait);
    } while (moved && !(current == target));
  }

  window.title.clear();
  window.shadow = 0;
  window.explode = 0;
  return window;
}

}  // namespace keldar
