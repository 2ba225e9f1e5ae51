// Machine services, the only code that reaches the platform, in four folders:
//
//   core/      the PC-shaped services the program calls: the surface (this header),
//              video.h (cells, attributes, the cursor), input.h (keys, mouse, ticks),
//              far_strings.h (slot tables and their sort), program_start.h, and the PC's
//              character set and keyboard codes (cp437.h, pc_keys.h, ticks.h) with the
//              locale's file names in it (locale_text.h); the
//              surface without a terminal (headless_surface.h), the directory given at
//              start (start_directory.h), the names of DOS errors (error_text.h) and
//              the lines told after the screen is given back (end_report.h)
//   terminal/  the back end on a real terminal: terminal_surface.h with its renderer, raw
//              mode (terminal_tty.h), writes that never block, signals, key decoder and
//              the process replacement
//   dos/       DOS file and directory services over the Linux file system (dos_files.h)
//   sound/     warning tones (speaker.h) and the tone player with its back ends
//
// The surface: the program's video memory (a grid of code page 437 cells) together with
// the input, clock, speaker and program start of one back end. The terminal surface drives
// a real terminal, the headless surface none; tests use a surface in memory. The services
// reach the installed surface through ActiveSurface().
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace keldar {

struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Rows by 80 columns of cells, row by row. Rows and columns count from 1.
class CellGrid {
 public:
  static constexpr int kColumns = 80;

  explicit CellGrid(int rows);

  int Rows() const { return rows_; }
  int CellCount() const { return rows_ * kColumns; }
  bool Contains(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= kColumns;
  }
  // Linear cell index (0-based) of a cell; may lie outside the grid.
  static long IndexOf(int row, int col) { return (long(row) - 1) * kColumns + (col - 1); }

  Cell& At(int row, int col) { return cells_[IndexOf(row, col)]; }
  const Cell& At(int row, int col) const { return cells_[IndexOf(row, col)]; }
  // Null when the index lies outside the grid: writes past the grid are clipped.
  Cell* AtIndex(long index) { return index >= 0 && index < CellCount() ? &cells_[index] : nullptr; }
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  int rows_;
  std::vector<Cell> cells_;
};

enum class CursorShape { Underline, Block };

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
};

// One decoded input event of a back end: a key, or a report of the pointer with the kind
// of report kept apart (a motion, a button pressed or released, a notch of the wheel).
// Keys become the PC's key event; the services hand pointer reports in the order they
// came to a caller that reads them so, and count the presses among them for the PC's
// button counters otherwise.
struct InputEvent {
  enum class Kind { Key, MousePress, MouseRelease, MouseMove, MouseWheel };
  // Buttons of the mouse; a wheel notch is button 4 (up, away from the user) or 5 (down).
  static constexpr int kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5;

  Kind kind = Kind::Key;
  int ch = 0;      // Key: character code (code page 437), 0 for keys without one
  int scan = 0;    // Key: PC scan code
  int button = 0;  // Mouse: one of the buttons above
  int row = 0;     // Mouse: text cell, from 1
  int col = 0;

  static InputEvent Key(int ch, int scan) { return {Kind::Key, ch, scan, 0, 0, 0}; }
  static InputEvent Press(int button, int row, int col) {
    return {Kind::MousePress, 0, 0, button, row, col};
  }
  static InputEvent Release(int button, int row, int col) {
    return {Kind::MouseRelease, 0, 0, button, row, col};
  }
  static InputEvent Move(int row, int col) { return {Kind::MouseMove, 0, 0, 0, row, col}; }
  static InputEvent Wheel(int button, int row, int col) {
    return {Kind::MouseWheel, 0, 0, button, row, col};
  }
  bool operator==(const InputEvent&) const = default;
};

// Thrown out of a wait for input (or out of a successful program start on a surface that
// cannot replace the process) when the session cannot go on. It unwinds to the entry
// point; nothing is written while it travels, because no file is open while the program
// waits for input.
class SessionEnded : public std::exception {
 public:
  enum class Reason {
    Signal,           // a signal asked the program to end; Signal() holds its number
    InputClosed,      // the terminal went away
    ScriptEnded,      // a test script ran out while the program waited for input
    ProcessReplaced,  // another program was started in place of this one
  };
  explicit SessionEnded(Reason reason, int signal = 0) : reason_(reason), signal_(signal) {}
  Reason Why() const { return reason_; }
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "session ended"; }

 private:
  Reason reason_;
  int signal_;
};

// Clock time is counted in nanoseconds from an arbitrary start.
using Nanos = std::int64_t;
// The deadline of a wait that ends only when something arrives.
inline constexpr Nanos kNoDeadline = std::numeric_limits<Nanos>::max();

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
  int& LeftPresses() { return left_presses_; }
  int& RightPresses() { return right_presses_; }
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
  // failed, with the cause in report; a surface that cannot replace the process throws
  // SessionEnded(ProcessReplaced) instead of returning.
  virtual void ReplaceProcess(const std::string& host_path, std::string& report) = 0;
  // Tells the user why the program could not be started.
  virtual void ReportStartFailure(const std::string& report) = 0;
  // A line for the user once the screen is given back (the terminal surface writes it on
  // the error output after restoring the terminal), in the order they came.
  void ReportAtEnd(const std::string& line) { end_reports_.push_back(line); }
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
  int left_presses_ = 0;
  int right_presses_ = 0;
  int pointer_row_ = 1;
  int pointer_col_ = 1;
  bool pointer_visible_ = false;
  std::vector<std::string> end_reports_;
};

// The surface every service works on. Installing a null surface is not allowed.
void InstallSurface(Surface& surface);
Surface& ActiveSurface();

}  // namespace keldar
