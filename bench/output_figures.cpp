// Bytes keldar sends to the terminal: for its first screen, for keys in EDIT, for the
// screen put back when EDIT is cancelled, and for moves in the picker, each beside the
// cells that changed and, for single keys, the bytes those cells need.
#include <filesystem>
#include <vector>

#include "figures.h"
#include "needed_bytes.h"

namespace keldar::bench {

namespace {

constexpr double kTimeoutMs = 5000;
// Longer than keldar's wait between two looks at the keyboard, so a quiet terminal means
// the screen is finished.
constexpr double kQuietMs = 300;
constexpr std::size_t kOneCellBytes = 32;
constexpr double kMaxNeededMultiple = 1.2;

struct Update {
  long bytes = -1;  // -1 when nothing came
  TerminalState before, after;
  long Needed() const { return NeededBytes(before, after, kCols); }
  int Cells() const { return ChangedCells(before.cells, after.cells); }
};

// Sends keys and waits until something came and the output went quiet again.
Update UpdateFor(PtyTerminal& term, const std::string& keys) {
  Update update;
  update.before = Capture(term, kRows, kCols);
  const std::size_t before = term.Output().size();
  term.Send(keys);
  const auto came = [&] { return term.Output().size() > before; };
  if (WaitFor(term, came, kTimeoutMs) >= 0) {
    WaitIdle(term, kQuietMs, kTimeoutMs);
    update.bytes = static_cast<long>(term.Output().size() - before);
  }
  update.after = Capture(term, kRows, kCols);
  return update;
}

void CheckNeeded(Report& report, const std::string& what, const Update& update) {
  if (update.bytes < 0) {
    report.Fail("bytes for " + what + ": nothing was sent");
    return;
  }
  const long needed = update.Needed();
  const double multiple = needed > 0 ? static_cast<double>(update.bytes) / needed : 0;
  report.Check(
      needed > 0 && multiple <= kMaxNeededMultiple,
      Format("bytes for %s: %ld bytes, %d cells changed, needing %ld bytes, "
             "%.2f times (bound <= %.1f)",
             what.c_str(), update.bytes, update.Cells(), needed, multiple, kMaxNeededMultiple));
}

// Two more copies of every sample scenery, named to sort after the sample's own, so that
// the list scrolls and End and Home change every row.
void AddCopies(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> sceneries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".SC1" || ext == ".DY1") sceneries.push_back(entry.path());
  }
  for (const char prefix : {'Y', 'Z'}) {
    for (const fs::path& path : sceneries) {
      const std::string copy = prefix + path.stem().string().substr(0, 7);
      fs::copy_file(path, dir + "/" + copy + path.extension().string());
    }
  }
}

}  // namespace

void OutputFigures(const Programs& programs, SceneryDirs&, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  AddCopies(dir.Path());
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
  const Update digit = UpdateFor(*term, "7");
  if (digit.bytes < 0) {
    report.Fail("bytes for one keystroke in EDIT: the digit was never echoed");
    return;
  }
  report.Check(digit.Cells() == 1 && static_cast<std::size_t>(digit.bytes) < kOneCellBytes,
               Format("bytes for one keystroke in EDIT: %ld bytes, %d cell changed, needing %ld "
                      "(bound: one cell in < %zu bytes)",
                      digit.bytes, digit.Cells(), digit.Needed(), kOneCellBytes));
  CheckNeeded(report, "Backspace in EDIT", UpdateFor(*term, kBackspaceKey));

  const Update escape = UpdateFor(*term, "\x1b");
  if (escape.bytes < 0) {
    report.Fail("bytes for EDIT cancelled with Escape: nothing was redrawn");
    return;
  }
  report.Info(
      Format("bytes for EDIT cancelled with Escape: %ld bytes, %d cells changed, "
             "menu screen %s",
             escape.bytes, escape.Cells(),
             escape.after.cells == menu ? "restored exactly" : "differs from before EDIT"));

  term->Send("l");
  if (WaitFor(
          *term, [&] { return term->ScreenHas("STATIC SIZE  ="); }, kTimeoutMs) < 0) {
    report.Fail("bytes for moves in the picker: the picker never showed");
    return;
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  CheckNeeded(report, "the picker's highlight one line down", UpdateFor(*term, kDownKey));
  CheckNeeded(report, "End in the picker", UpdateFor(*term, kEndKey));
  CheckNeeded(report, "Home in the picker", UpdateFor(*term, kHomeKey));
}

}  // namespace keldar::bench
