// A small program on the terminal surface for end-to-end tests: draws a framed screen in
// several colours, shows each key or mouse event it reads on row 20, and answers a few
// keys: q ends (exit 0), t sounds a tone, h and s hide and show the cursor, b and u set
// the block and underline cursor shapes, k blinks instead of bright backgrounds, p shows
// how many polls came back empty since the last event, and x starts the program named by
// the first argument in place of this one.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "services/core/session_end.h"
#include "services/platform.h"
#include "services/terminal/terminal_surface.h"

namespace {

using namespace keldar;

void DrawScreen(Video& video) {
  video.SetBlink(0);
  video.ClearScreen();
  const int rows = video.ScreenRows();
  const int frame = MakeAttr(15, 1);  // white on blue
  video.PrintAt("\xC9" + std::string(78, '\xCD') + "\xBB", 1, 1, frame, 0, 0);
  for (int r = 2; r < rows; ++r) {
    video.PrintAt("\xBA", r, 1, frame, 0, 0);
    video.PrintAt("\xBA", r, 80, frame, 0, 0);
  }
  video.PrintAt("\xC8" + std::string(78, '\xCD') + "\xBC", rows, 1, frame, 0, 0);
  video.PrintAt(" surface demo ", 1, 33, MakeAttr(14, 1), 0, 0);
  video.PrintAt("\xCE\xE1\xB0", 3, 3, MakeAttr(14, 4), 0, 0);  // yellow on red
  video.PrintAt("bright", 4, 3, MakeAttr(15, 9), 0, 0);        // white on light blue
  video.PrintAt("rows " + std::to_string(rows), 5, 3, MakeAttr(10, 0), 0, 0);
  video.PrintAt("ready", 20, 3, MakeAttr(7, 0), 0, 0);
  video.PlaceCursor(10, 5);
  video.ShowCursor(1);
}

void ShowEvent(Platform& platform, const KeyMouseEvent& event) {
  const TextCell at = platform.input.MousePos();
  char line[77];
  std::snprintf(line, sizeof line, "event %d/%d L%d R%d at %d,%d", event.key.ch, event.key.scan,
                event.left, event.right, at.row, at.column);
  std::string text = line;
  text.resize(70, ' ');
  platform.video.PrintAt(text, 20, 3, MakeAttr(7, 0), 0, 0);
}

// Returns the exit status, or -1 to start the other program.
int Run(Platform& platform) {
  Video& video = platform.video;
  platform.input.MouseReset();
  platform.input.MouseShow();
  DrawScreen(video);
  long empty_polls = 0;
  for (;;) {
    const KeyMouseEvent event = platform.input.PollKeyOrMouse(1);
    if (!event.Any()) {
      ++empty_polls;
      continue;
    }
    ShowEvent(platform, event);
    const int ch = event.key.ch;
    if (ch == 'p') {
      video.PrintAt("empty polls " + std::to_string(empty_polls) + "   ", 21, 3, MakeAttr(7, 0), 0,
                    0);
    }
    empty_polls = 0;
    switch (ch) {
      case 'q': return 0;
      case 'x': return -1;
      case 't': platform.speaker.SoundTone(880, 1); break;
      case 'h': video.ShowCursor(0); break;
      case 's': video.ShowCursor(1); break;
      case 'b': video.SetCursorShape(CursorShape::Block); break;
      case 'u': video.SetCursorShape(CursorShape::Underline); break;
      case 'k': video.SetBlink(1); break;
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // as keldar: the terminal's character set is the locale's
  std::unique_ptr<TerminalSurface> surface;
  try {
    TerminalOpening opening = TerminalSurface::Open();
    surface = std::move(opening.surface);
    if (surface == nullptr) {
      std::fprintf(stderr, "surface_demo: %s\n", opening.error.c_str());
      return 1;
    }
    Platform platform(*surface);
    if (Run(platform) == 0) return 0;
    const std::string program = argc > 1 ? argv[1] : "";
    surface->ReportStartFailure(surface->ReplaceProcess(program, program));
    return 1;
  } catch (const SessionEnded& ended) {
    surface.reset();
    if (ended.Why() == SessionEnded::Reason::Signal) {
      std::signal(ended.Signal(), SIG_DFL);
      std::raise(ended.Signal());
    }
    return 1;
  }
}
