/*
 * Plays a scripted user against the program under test. The builder calls append steps to one
 * queue and return the surface, so they chain; AwaitInput then takes one step for each wait and
 * throws SessionEnded once the queue is empty, which ends the run. Time is just now_, pushed
 * forward by idle waits, sleeps and tones, so nothing really sleeps. Text, Attrs and Dump read the
 * cell grid back for comparison.
 */
#include "support/memory_surface.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "services/core/cp437.h"
#include "services/core/pc_keys.h"
#include "services/core/session_end.h"

namespace keldar {

MemorySurface::MemorySurface(int rows, bool mouse) : memory_(rows), mouse_(mouse) {}

MemorySurface& MemorySurface::Step(std::vector<InputEvent> events) {
  script_.push_back({false, std::move(events), nullptr});
  return *this;
}

MemorySurface& MemorySurface::Key(int ch, int scan) { return Step({InputEvent::Key(ch, scan)}); }

MemorySurface& MemorySurface::Key(int ch) { return Key(ch, ScanCodeForChar(ch)); }

MemorySurface& MemorySurface::ExtKey(int scan) { return Key(0, scan); }

MemorySurface& MemorySurface::Type(std::string_view text) {
  // The cast keeps bytes from 0x80 up positive where char is signed: 0x82 would otherwise arrive
  // as -126.
  for (char c : text) Key(static_cast<unsigned char>(c));
  return *this;
}

MemorySurface& MemorySurface::Click(int row, int col, int button) {
  return Step({InputEvent::Press(button, row, col), InputEvent::Release(button, row, col)});
}

MemorySurface& MemorySurface::Press(int row, int col, int button) {
  return Step({InputEvent::Press(button, row, col)});
}

MemorySurface& MemorySurface::Release(int row, int col, int button) {
  return Step({InputEvent::Release(button, row, col)});
}

MemorySurface& MemorySurface::MoveTo(int row, int col) {
  return Step({InputEvent::Move(row, col)});
}

MemorySurface& MemorySurface::Wheel(int row, int col, int notch) {
  return Step({InputEvent::Wheel(notch, row, col)});
}

MemorySurface& MemorySurface::Idle(int waits) {
  for (int i = 0; i < waits; ++i) script_.push_back({true, {}, nullptr});
  return *this;
}

MemorySurface& MemorySurface::Do(std::function<void()> action) {
  script_.push_back({true, {}, std::move(action)});
  return *this;
}

std::string MemorySurface::Text(int row, int col, int len) const {
  std::string out;
  // Columns count from 1 and the row's end cuts the text short: with 80 columns, col 78 and len 10
  // give three characters.
  for (int c = col; c < col + len && c <= CellGrid::kColumns; ++c) {
    out += Utf8Of(Cp437ToUnicode(memory_.Grid().At(row, c).ch));
  }
  return out;
}

std::string MemorySurface::Attrs(int row) const {
  std::string out;
  int c = 1;
  while (c <= CellGrid::kColumns) {
    const CellGrid& grid = std::as_const(memory_).Grid();
    const int attr = grid.At(row, c).attr;
    // A row of 18 cells 0x71 and 62 cells 0x1F gives "71x18 1Fx62", with c going 1, 19, 81.
    int run = 1;
    while (c + run <= CellGrid::kColumns && grid.At(row, c + run).attr == attr) ++run;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02Xx%d", out.empty() ? "" : " ", attr, run);
    out += buf;
    c += run;
  }
  return out;
}

std::string MemorySurface::Dump(int first, int last) const {
  std::string out;
  for (int r = first; r <= last; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d |", r);
    out += label + Text(r) + "|\n   " + Attrs(r) + "\n";
  }
  return out;
}

std::vector<InputEvent> MemorySurface::AwaitInput(Nanos deadline) {
  if (script_.empty()) throw SessionEnded(SessionEnded::Reason::ScriptEnded);
  // The step leaves the queue before its action runs, so an action may append steps or ask
  // StepsLeft.
  ScriptStep step = std::move(script_.front());
  script_.pop_front();
  if (step.action) step.action();
  // The maximum keeps the clock from running backwards when the deadline has already passed.
  if (step.idle && deadline != kNoDeadline) now_ = std::max(now_, deadline);
  return std::move(step.events);
}

void MemorySurface::DoSleepUntil(Nanos when) { now_ = std::max(now_, when); }

void MemorySurface::DoTone(double hertz, double ticks) {
  tones_.push_back({hertz, ticks});
  // A tone takes its full length of virtual time: kTicksPerSecond ticks move the clock by one
  // second.
  now_ += static_cast<Nanos>(ticks * 1e9 / kTicksPerSecond);
}

std::string MemorySurface::ReplaceProcess(const std::string& host_path, const std::string&) {
  starts_.push_back(host_path);
  // A successful start does not return to its caller, so success is an exception and a returned
  // string is a failure report. The path is recorded either way.
  if (!start_failure_.empty()) return start_failure_;
  throw SessionEnded(SessionEnded::Reason::ProcessReplaced);
}

void MemorySurface::ReportStartFailure(const std::string& report) {
  start_failures_.push_back(report);
}

}  // namespace keldar
