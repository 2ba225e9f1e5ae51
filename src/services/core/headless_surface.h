// The surface without a terminal, for the modes that work without the screen: the grid is
// drawn into and never shown, tones and bells are silent, there is no mouse and no input
// (a wait for input ends the session), and no program is started.
#pragma once

#include <string>
#include <vector>

#include "services/core/surface.h"

namespace keldar {

class HeadlessSurface : public Surface {
 public:
  VideoMemory& Memory() override { return memory_; }
  const VideoMemory& Memory() const override { return memory_; }
  bool HasMouse() const override { return false; }
  // Throws SessionEnded(InputClosed): nobody is there to answer.
  std::vector<InputEvent> AwaitInput(Nanos) override;
  // Nothing is shown, so a wait takes no time: the clock moves only when the program waits.
  Nanos Now() override { return now_; }
  // Starts nothing; the report says why.
  std::string ReplaceProcess(const std::string& host_path, const std::string& shown) override;
  // The report goes to the standard error output.
  void ReportStartFailure(const std::string& report) override;

 protected:
  void DoSleepUntil(Nanos when) override;
  void DoTone(double, double) override {}
  void DoBell() override {}

 private:
  VideoMemory memory_{25};
  Nanos now_ = 0;
};

}  // namespace keldar
