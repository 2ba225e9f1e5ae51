// A small program on the terminal surface for end-to-end tests: draws a framed screen in
// several colours, shows each key or mouse event it reads on row 20, and answers a few
// keys: q ends (exit 0), t sounds a tone, h and s hide and show the cursor, b and u set
// the block and underline cursor shapes, k blinks instead of bright backgrounds, p shows
// how many polls came back empty since the last event, and x starts the program named by
// the first argument in place of this one.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

#include "services/core/input.h"
#include "services/core/surface.h"
#include "services/core/video.h"
#include "services/sound/speaker.h"
#include "services/terminal/terminal_surface.h"

namespace {

using namespace keldar;

void DrawScreen() {
  SetBlink(0);
  ClearScreen();
  int rows = 0;
  ScreenRows(rows);
  const int frame = MakeAttrValue(15, 1);  // white on blue
  PrintAt("\xC9" + std::string(78, '\xCD') + "\xBB", 1, 1, frame, 0, 0);
  for (int r = 2; r < rows; ++r) {
    PrintAt("\xBA", r, 1, frame, 0, 0);
    PrintAt("\xBA", r, 80, frame, 0, 0);
  }
  PrintAt("\xC8" + std::string(78, '\xCD') + "\xBC", rows, 1, frame, 0, 0);
  PrintAt(" surface demo ", 1, 33, MakeAttrValue(14, 1), 0, 0);
  PrintAt("\xCE\xE1\xB0", 3, 3, MakeAttrValue(14, 4), 0, 0);  // yellow on red
  PrintAt("bright", 4, 3, MakeAttrValue(15, 9), 0, 0);        // white on light blue
  PrintAt("rows " + std::to_string(rows), 5, 3, MakeAttrValue(10, 0), 0, 0);
  PrintAt("ready", 20, 3, MakeAttrValue(7, 0), 0, 0);
  PlaceCursor(10, 5);
  ShowCursor(1);
}

void ShowEvent(int ch, int scan, int left, int right) {
  int row = 0, col = 0;
  MousePos(row, col);
  char line[77];
  std::snprintf(line, sizeof line, "event %d/%d L%d R%d at %d,%d", ch, scan, left, right, row, col);
  std::string text = line;
  text.resize(70, ' ');
  PrintAt(text, 20, 3, MakeAttrValue(7, 0), 0, 0);
}

// Returns the exit status, or -1 to start the other program.
int Run() {
  int buttons = 0;
  MouseReset(buttons);
  MouseShow();
  DrawScreen();
  long empty_polls = 0;
  for (;;) {
    int ch = 0, scan = 0, left = 0, right = 0;
    PollKeyOrMouse(1, ch, scan, left, right);
    if (ch == 0 && scan == 0 && left == 0 && right == 0) {
      ++empty_polls;
      continue;
    }
    ShowEvent(ch, scan, left, right);
    if (ch == 'p') {
      PrintAt("empty polls " + std::to_string(empty_polls) + "   ", 21, 3, MakeAttrValue(7, 0), 0,
              0);
    }
    empty_polls = 0;
    switch (ch) {
      case 'q': return 0;
      case 'x': return -1;
      case 't': SoundTone(880, 1); break;
      case 'h': ShowCursor(0); break;
      case 's': ShowCursor(1); break;
      case 'b': SetCursorShape(CursorShape::Block); break;
      case 'u': SetCursorShape(CursorShape::Underline); break;
      case 'k': SetBlink(1); break;
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // as keldar: the terminal's character set is the locale's
  std::string error;
  std::unique_ptr<TerminalSurface> surface = TerminalSurface::Open(error);
  if (surface == nullptr) {
    std::fprintf(stderr, "surface_demo: %s\n", error.c_str());
    return 1;
  }
  InstallSurface(*surface);
  try {
    if (Run() == 0) return 0;
    std::string report;
    surface->ReplaceProcess(argc > 1 ? argv[1] : "", report);
    surface->ReportStartFailure(report);
    return 1;
  } catch (const SessionEnded& ended) {
    surface->Restore();
    if (ended.Why() == SessionEnded::Reason::Signal) {
      std::signal(ended.Signal(), SIG_DFL);
      std::raise(ended.Signal());
    }
    return 1;
  }
}
