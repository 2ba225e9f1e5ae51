// The surface: what one back end does that another does differently. It shows the
// program's video memory, delivers the keys and pointer reports it reads, keeps the clock,
// sounds tones and starts other programs. The terminal surface drives a real terminal,
// the headless surface none; tests use a surface in memory. The services of the platform
// (services/platform.h) work on the surface they are given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/core/input_event.h"
#include "services/core/ticks.h"
#include "services/core/video_memory.h"

namespace keldar {

class Surface {
 public:
  Surface() = default;
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // The video memory this back end shows, made with the rows it chose.
  virtual VideoMemory& Memory() = 0;
  virtual const VideoMemory& Memory() const = 0;

  // --- input -------------------------------------------------------------------------
  virtual bool HasMouse() const = 0;
  // Sends pending screen changes, then waits until input arrives or the clock reaches
  // the deadline (kNoDeadline: until input arrives), and returns every event that
  // arrived, oldest first: none when the deadline came first. May throw SessionEnded.
  virtual std::vector<InputEvent> AwaitInput(Nanos deadline) = 0;

  // Sends what was drawn so far to the screen at once, without waiting for anything: for a
  // screen that stands while a long piece of work goes on. A surface that shows nothing
  // as it goes has nothing to send.
  virtual void Present() {}

  // --- clock, speaker, program start --------------------------------------------------
  virtual Nanos Now() = 0;
  // Sends pending screen changes, then waits until the clock reaches the given time.
  void SleepUntil(Nanos when) {
    ++sleeps_and_sounds_;
    DoSleepUntil(when);
  }
  // Sounds a tone and returns when it has ended.
  void Tone(double hertz, double ticks) {
    ++sleeps_and_sounds_;
    DoTone(hertz, ticks);
  }
  void Bell() {
    ++sleeps_and_sounds_;
    DoBell();
  }
  // Grows whenever the program draws, sleeps or sounds: two equal readings tell that the
  // program did none of these between them.
  std::uint64_t Activity() const { return Memory().ChangeCount() + sleeps_and_sounds_; }

  // Replaces the running program by the one at the host path, which the user knows by the
  // path shown. Returns only when that failed, with the cause (naming the file by the path
  // shown); a surface that cannot replace the process throws SessionEnded(ProcessReplaced)
  // instead of returning.
  virtual std::string ReplaceProcess(const std::string& host_path, const std::string& shown) = 0;
  // Tells the user why the program could not be started.
  virtual void ReportStartFailure(const std::string& report) = 0;
  // A line for the user once the screen is given back (the terminal surface writes it on
  // the error output after restoring the terminal), in the order they came.
  void ReportAtEnd(std::string line) { end_reports_.push_back(std::move(line)); }
  const std::vector<std::string>& EndReports() const { return end_reports_; }

 protected:
  virtual void DoSleepUntil(Nanos when) = 0;
  virtual void DoTone(double hertz, double ticks) = 0;
  virtual void DoBell() = 0;

 private:
  std::uint64_t sleeps_and_sounds_ = 0;
  std::vector<std::string> end_reports_;
};

}  // namespace keldar
