// Reading away what the terminal still sends once keldar gives it back, so that none of it
// reaches the shell: mouse reports sent before the terminal saw mouse reporting go off, and
// an answer to the device attributes requests still owed. Nothing is asked of the
// terminal: an answer to a question asked at the end could come after keldar has ended.
#pragma once

#include "services/core/ticks.h"

namespace keldar {

// What may still be on its way from the terminal.
struct InputInFlight {
  // Mouse reporting was on: reports may be on their way.
  bool mouse_reports = false;
  // A button was pressed and its release has not come: on a link slower than the click,
  // the release was reported before the terminal saw reporting go off, and is waited for
  // until this time of the monotonic clock (0: no button is down).
  Nanos release_due_by = 0;
  // The answer to the device attributes requests has not come: it is waited for until
  // this time of the monotonic clock (0: nothing is owed).
  Nanos answer_due_by = 0;
};

// Reads and drops what comes from in_fd (in raw mode, reads that never block) until
// nothing more is on its way: the release and the answer owed have come (or their time
// is out), and the reports have paused for 50 ms, or have gone on for a second. Returns at
// once when nothing is in flight.
void DrainInFlight(int in_fd, const InputInFlight& in_flight);

}  // namespace keldar
