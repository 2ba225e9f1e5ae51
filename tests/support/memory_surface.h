// A surface in memory, for tests: input comes from a script of steps, the clock is
// virtual, tones, bells and program starts are recorded, and the grid can be read back
// as text and attributes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/core/surface.h"
#include "services/core/ticks.h"

namespace keldar {

class MemorySurface : public Surface {
 public:
  struct ToneRecord {
    double hertz;
    double ticks;
    bool operator==(const ToneRecord&) const = default;
  };

  explicit MemorySurface(int rows = 25, bool mouse = true);

  // --- the script: each step is what one wait for input receives -----------------------
  // Several keys and pointer reports in one step arrive together, in their order.
  MemorySurface& Step(std::vector<InputEvent> events);
  MemorySurface& Key(int ch, int scan);
  // A typed character with the scan code of its key.
  MemorySurface& Key(int ch);
  // A key without a character (cursor and function keys).
  MemorySurface& ExtKey(int scan);
  // One step for each character.
  MemorySurface& Type(std::string_view text);
  // Pointer reports, each in a step of its own. Click is a press and its release in one
  // step; a wheel notch is InputEvent::kWheelUp or kWheelDown.
  MemorySurface& Click(int row, int col, int button = 1);
  MemorySurface& Press(int row, int col, int button = 1);
  MemorySurface& Release(int row, int col, int button = 1);
  MemorySurface& MoveTo(int row, int col);
  MemorySurface& Wheel(int row, int col, int notch);
  // Waits that receive nothing; the clock runs to their deadline (a wait without one
  // leaves the clock as it is).
  MemorySurface& Idle(int waits = 1);
  // A wait that receives nothing but runs an action first, such as changing a file while
  // the program waits for the user.
  MemorySurface& Do(std::function<void()> action);
  std::size_t StepsLeft() const { return script_.size(); }

  // --- records ----------------------------------------------------------------------------
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  int Bells() const { return bells_; }
  const std::vector<std::string>& Starts() const { return starts_; }
  const std::vector<std::string>& StartFailures() const { return start_failures_; }
  // Makes every later program start fail with this report (empty: starts succeed).
  void FailStarts(std::string report) { start_failure_ = std::move(report); }

  // --- the video memory ----------------------------------------------------------------
  CellGrid& Grid() { return memory_.Grid(); }
  const CellGrid& Grid() const { return memory_.Grid(); }
  CursorState Cursor() const { return memory_.Cursor(); }
  bool BlinkMode() const { return memory_.BlinkMode(); }
  // A row's 80 characters as UTF-8, or len of them from col.
  std::string Text(int row) const { return Text(row, 1, CellGrid::kColumns); }
  std::string Text(int row, int col, int len) const;
  int AttrAt(int row, int col) const { return Grid().At(row, col).attr; }
  // A row's attributes as runs, for example "71x18 9Fx43 71x19".
  std::string Attrs(int row) const;
  // Rows first..last, each as "NN |text|" and, below it, "   attrs".
  std::string Dump(int first, int last) const;

  // --- Surface --------------------------------------------------------------------------
  VideoMemory& Memory() override { return memory_; }
  const VideoMemory& Memory() const override { return memory_; }
  bool HasMouse() const override { return mouse_; }
  std::vector<InputEvent> AwaitInput(Nanos deadline) override;
  Nanos Now() override { return now_; }
  std::string ReplaceProcess(const std::string& host_path, const std::string& shown) override;
  void ReportStartFailure(const std::string& report) override;

 protected:
  void DoSleepUntil(Nanos when) override;
  void DoTone(double hertz, double ticks) override;
  void DoBell() override { ++bells_; }

 private:
  struct ScriptStep {
    bool idle = false;
    std::vector<InputEvent> events;
    std::function<void()> action;
  };

  VideoMemory memory_;
  bool mouse_;
  Nanos now_ = 0;
  std::deque<ScriptStep> script_;
  std::vector<ToneRecord> tones_;
  int bells_ = 0;
  std::vector<std::string> starts_;
  std::vector<std::string> start_failures_;
  std::string start_failure_;
};

}  // namespace keldar
