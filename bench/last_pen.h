// The colours the terminal wrote its last character in, found by replaying a program's
// output through a terminal state of its own.
#pragma once

#include <string>

namespace keldar::bench {

// Colour indexes as the pseudo-terminal reports them: -1 for the terminal's default.
struct Colours {
  int fg = -1;
  int bg = -1;
  bool blink = false;
  bool operator==(const Colours&) const = default;
};

// The colours of the last character in output; the defaults when there is none.
Colours LastPen(const std::string& output, int rows, int cols);

}  // namespace keldar::bench
