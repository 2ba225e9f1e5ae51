// Asking the terminal itself, for what its description may not tell: whether it answers
// the secondary device attributes request, as xterm and the terminals that follow it
// (and take its mouse reporting) do, while the VT100 and its like answer only the
// primary one.
#pragma once

#include <string>

#include "services/core/ticks.h"

namespace keldar {

struct DeviceAnswer {
  // The terminal answered the secondary request.
  bool secondary = false;
  // It answered the primary one, which comes after the secondary answer: nothing more of
  // the answers is on its way.
  bool primary = false;
  // What came meanwhile that is no answer (keys typed ahead), in order.
  std::string typed;
};

// Sends both requests to out_fd and reads in_fd (in raw mode) until the primary answer
// comes or the deadline passes.
DeviceAnswer AskDeviceAttributes(int in_fd, int out_fd, Nanos deadline);

}  // namespace keldar
