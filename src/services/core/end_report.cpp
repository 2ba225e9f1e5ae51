/*
 * Passes the line to whichever surface is active at the call.
 */
#include "services/core/end_report.h"

#include "services/core/surface.h"

namespace keldar {

void ReportAtEnd(const std::string& line) { ActiveSurface().ReportAtEnd(line); }

}  // namespace keldar
