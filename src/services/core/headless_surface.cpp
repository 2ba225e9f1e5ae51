#include "services/core/headless_surface.h"

#include <cstdio>

namespace keldar {

void HeadlessSurface::AwaitInput(Nanos) { throw SessionEnded(SessionEnded::Reason::InputClosed); }

void HeadlessSurface::SleepUntil(Nanos when) {
  if (when > now_) now_ = when;
}

void HeadlessSurface::ReplaceProcess(const std::string& host_path, std::string& report) {
  report = host_path + ": no program is started without a terminal";
}

void HeadlessSurface::ReportStartFailure(const std::string& report) {
  std::fprintf(stderr, "keldar: %s\n", report.c_str());
}

}  // namespace keldar
