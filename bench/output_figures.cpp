// Bytes keldar sends to the terminal for its first screen, for one keystroke in EDIT and
// for the screen put back when EDIT is cancelled, each beside the cells it changed.
#include "figures.h"
#include "scratch.h"

namespace keldar::bench {

namespace {

constexpr double kTimeoutMs = 5000;
// Longer than keldar's wait between two looks at the keyboard, so a quiet terminal means
// the screen is finished.
constexpr double kQuietMs = 300;
constexpr std::size_t kOneCellBytes = 32;

// Sends keys and waits until something came and the output went quiet again; the bytes
// that came, or -1 when nothing came.
long BytesFor(PtyTerminal& term, const std::string& keys) {
  const std::size_t before = term.Output().size();
  term.Send(keys);
  const auto came = [&] { return term.Output().size() > before; };
  if (WaitFor(term, came, kTimeoutMs) < 0) return -1;
  WaitIdle(term, kQuietMs, kTimeoutMs);
  return static_cast<long>(term.Output().size() - before);
}

}  // namespace

void OutputFigures(const Programs& programs, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  const auto term = StartKeldar(programs, dir.Path());
  const Snapshot blank = Snap(*term, kRows, kCols);
  const auto menu_shown = [&] { return KeldarMenuShown(*term); };
  if (!term->Started() || WaitFor(*term, menu_shown, kTimeoutMs) < 0) {
    report.Fail("bytes for the start-up screen: the menu never showed");
    return;
  }
  const std::size_t startup_bytes = term->Output().size();
  const Snapshot first = Snap(*term, kRows, kCols);
  report.Info(
      Format("bytes for the start-up screen (until the menu is whole): %zu bytes, %d cells changed",
             startup_bytes, ChangedCells(blank, first)));
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  const Snapshot menu = Snap(*term, kRows, kCols);

  term->Send("e");
  const auto field_shown = [&] { return term->ScreenHas("Set STATIC memory to..."); };
  if (WaitFor(*term, field_shown, kTimeoutMs) < 0) {
    report.Fail("bytes for one keystroke in EDIT: the first field never showed");
    return;
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  const Snapshot field = Snap(*term, kRows, kCols);
  const long digit_bytes = BytesFor(*term, "7");
  const Snapshot typed = Snap(*term, kRows, kCols);
  const int digit_cells = ChangedCells(field, typed);
  if (digit_bytes < 0) {
    report.Fail("bytes for one keystroke in EDIT: the digit was never echoed");
    return;
  }
  report.Check(digit_cells == 1 && static_cast<std::size_t>(digit_bytes) < kOneCellBytes,
               Format("bytes for one keystroke in EDIT: %ld bytes, %d cell changed "
                      "(bound: one cell in < %zu bytes)",
                      digit_bytes, digit_cells, kOneCellBytes));

  const long escape_bytes = BytesFor(*term, "\x1b");
  const Snapshot restored = Snap(*term, kRows, kCols);
  if (escape_bytes < 0) {
    report.Fail("bytes for EDIT cancelled with Escape: nothing was redrawn");
    return;
  }
  report.Info(
      Format("bytes for EDIT cancelled with Escape: %ld bytes, %d cells changed, "
             "menu screen %s",
             escape_bytes, ChangedCells(typed, restored),
             restored == menu ? "restored exactly" : "differs from before EDIT"));
}

}  // namespace keldar::bench
