// The surface: the program's video memory (a grid of code page 437 cells) together with
// the input, clock, speaker and program start of one back end. The terminal surface drives
// a real terminal, the headless surface none; tests use a surface in memory. The services
// of the platform (services/platform.h) work on the surface they are given.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "services/core/cell_grid.h"
#include "services/core/input_event.h"
#include "services/core/ticks.h"

namespace keldar {

// Presses of the two buttons the PC's mouse services count.
struct ButtonPresses {
  int left = 0;
  int right = 0;
  bool operator==(const ButtonPresses&) const = default;
};

class Surface {
 public:
  explicit Surface(int rows);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Every way to change what the screen shows goes through these three, so that they
  // can count it as drawn.
  CellGrid& Grid() {
    NoteDrawn();
    return grid_;
  }
  const CellGrid& Grid() const { return grid_; }
  CursorState& Cursor() {
    NoteDrawn();
    return cursor_;
  }
  const CursorState& Cursor() const { return cursor_; }

  // false: attribute bit 7 is a bright background; true: it makes the character blink.
  void SetBlinkMode(bool blink) {
    NoteDrawn();
    blink_ = blink;
  }
  bool BlinkMode() const { return blink_; }

  // True when the grid, the cursor or the blink mode may have changed since the last call,
  // which clears it: a back end need not compare the grid with the screen otherwise.
  bool TakeDrawn() { return std::exchange(drawn_, false); }

  // For polls for input: true when the last poll found nothing and the program has
  // neither drawn nor slept nor sounded since. Such a loop would only poll again and
  // again, so the next poll may wait for input without a deadline.
  bool QuietSinceEmptyPoll() const { return empty_poll_at_ == activity_; }
  // Every poll notes whether it found an event.
  void NotePoll(bool found) { empty_poll_at_ = found ? kNoEmptyPoll : activity_; }

  // --- input -------------------------------------------------------------------------
  virtual bool HasMouse() const = 0;
  // Sends pending screen changes, then waits until input arrives or the clock reaches
  // the deadline (kNoDeadline: until input arrives), and hands every event that arrived
  // to Deliver(). May throw SessionEnded.
  virtual void AwaitInput(Nanos deadline) = 0;

  // Keys and pointer reports delivered and not yet read, oldest first.
  std::deque<InputEvent>& PendingInput() { return pending_; }
  // True when a pointer report was delivered since the last call, which clears it: only
  // then can the pending input hold reports among its keys.
  bool TakeReportDelivered() { return std::exchange(report_delivered_, false); }
  // Button presses taken out of the pending input and not yet reported.
  void CountPress(int button);
  bool PressesPending() const { return presses_.left > 0 || presses_.right > 0; }
  ButtonPresses TakePresses() { return std::exchange(presses_, ButtonPresses{}); }
  // The pointer's cell as the last report gave it, and whether the program shows it.
  int PointerRow() const { return pointer_row_; }
  int PointerCol() const { return pointer_col_; }
  bool PointerVisible() const { return pointer_visible_; }
  void SetPointerVisible(bool visible) { pointer_visible_ = visible; }

  // --- clock, speaker, program start --------------------------------------------------
  virtual Nanos Now() = 0;
  // Sends pending screen changes, then waits until the clock reaches the given time.
  void SleepUntil(Nanos when) {
    ++activity_;
    DoSleepUntil(when);
  }
  // Sounds a tone and returns when it has ended.
  void Tone(double hertz, double ticks) {
    ++activity_;
    DoTone(hertz, ticks);
  }
  void Bell() {
    ++activity_;
    DoBell();
  }
  // Replaces the running program by the one at the host path. Returns only when that
  // failed, with the cause; a surface that cannot replace the process throws
  // SessionEnded(ProcessReplaced) instead of returning.
  virtual std::string ReplaceProcess(const std::string& host_path) = 0;
  // Tells the user why the program could not be started.
  virtual void ReportStartFailure(const std::string& report) = 0;
  // A line for the user once the screen is given back (the terminal surface writes it on
  // the error output after restoring the terminal), in the order they came.
  void ReportAtEnd(std::string line) { end_reports_.push_back(std::move(line)); }
  const std::vector<std::string>& EndReports() const { return end_reports_; }

 protected:
  // Back ends call this for every decoded event.
  void Deliver(const InputEvent& event);

  virtual void DoSleepUntil(Nanos when) = 0;
  virtual void DoTone(double hertz, double ticks) = 0;
  virtual void DoBell() = 0;

 private:
  void NoteDrawn() {
    drawn_ = true;
    ++activity_;
  }
  static constexpr std::uint64_t kNoEmptyPoll = std::numeric_limits<std::uint64_t>::max();

  CellGrid grid_;
  CursorState cursor_;
  bool blink_ = false;
  bool drawn_ = true;
  // Counts drawing, sleeps, tones and bells; empty_poll_at_ is its value at the end of
  // the last poll when that found nothing.
  std::uint64_t activity_ = 0;
  std::uint64_t empty_poll_at_ = kNoEmptyPoll;
  std::deque<InputEvent> pending_;
  bool report_delivered_ = false;
  ButtonPresses presses_;
  int pointer_row_ = 1;
  int pointer_col_ = 1;
  bool pointer_visible_ = false;
  std::vector<std::string> end_reports_;
};

}  // namespace keldar
