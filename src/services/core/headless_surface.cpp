/*
 * Stands in for a terminal: sleeping just advances a stored clock, and waiting for input throws,
 * which unwinds the caller's loop.
 */
#include "services/core/headless_surface.h"

#include <cstdio>

#include "services/core/session_end.h"
#include "services/core/shown_text.h"

namespace keldar {

std::vector<InputEvent> HeadlessSurface::AwaitInput(Nanos) {
  throw SessionEnded(SessionEnded::Reason::InputClosed);
}

void HeadlessSurface::DoSleepUntil(Nanos when) {
  // A time already past is ignored, so the clock never runs backwards.
  if (when > now_) now_ = when;
}

std::string HeadlessSurface::ReplaceProcess(const std::string&, const std::string& shown) {
  return shown + ": no program is started without a terminal";
}

void HeadlessSurface::ReportStartFailure(const std::string& report) { PrintReport(report); }

}  // namespace keldar
