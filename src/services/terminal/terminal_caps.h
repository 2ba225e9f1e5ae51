// What the terminal's terminfo description says of the few things the renderer and the
// input side adapt to: its colours, its line-drawing (alternate) character set and whether
// it reports the mouse. Read once, with the terminfo library, when the surface opens.
#pragma once

#include <string>

namespace keldar {

struct TerminalCaps {
  // A description was found for the terminal's name; when not, nothing below is known.
  bool described = false;
  // "colors": how many colours it shows, 0 when it says none.
  int colours = 0;
  // "kmous": it sends mouse reports.
  bool mouse = false;
  // "acsc": pairs of a line-drawing character's VT100 name and what the terminal takes
  // for it while the alternate set is on; "smacs" and "rmacs" switch that set on and
  // off, "enacs" makes it ready to be switched to. Padding is left out of all four.
  std::string acsc;
  std::string smacs;
  std::string rmacs;
  std::string enacs;
};

// The description of the terminal of that name (empty: none is named) on the terminal fd.
TerminalCaps ReadTerminalCaps(const std::string& term, int fd);

// Whether cells are drawn in colours: where the terminal shows eight or more, or has no
// description (today's terminals all show colours, and an unknown name is most often a
// newer one than the database knows); never when NO_COLOR (its value given, null when
// unset) is set and not empty.
bool ShowsColours(const TerminalCaps& caps, const char* no_color);

}  // namespace keldar
