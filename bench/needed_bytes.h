// The bytes one screen update needs at the least, counted from what the terminal showed
// before and after it: the glyphs of the changed cells, the shortest colour change
// wherever the colours change, the shortest cursor move to each run of changed cells that
// does not start where the cursor already stands (or the unchanged cells before it on the
// same row, written again, where that is shorter), and the shortest move that puts a shown
// cursor where it ends.
#pragma once

#include "last_pen.h"
#include "probe.h"

namespace keldar::bench {

struct TerminalState {
  Snapshot cells;
  int cursor_row = 1;  // from 1
  int cursor_col = 1;
  bool cursor_visible = true;
  Colours pen;  // the colours of the last character written
};

TerminalState Capture(const PtyTerminal& term, int rows, int cols);

long NeededBytes(const TerminalState& before, const TerminalState& after, int cols);

}  // namespace keldar::bench
