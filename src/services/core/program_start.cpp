/*
 * Resolves a DOS name to a host path and reports a failure through the active surface; a name that
 * does not resolve is never tried.
 */
#include "services/core/program_start.h"

#include "services/core/error_text.h"
#include "services/core/surface.h"
#include "services/dos/dos_files.h"

namespace keldar {

void StartInPlace(const std::string& dos_name) {
  Surface& s = ActiveSurface();
  std::string host_path;
  int error = 0;
  ResolveDosName(dos_name, host_path, error);
  // Without a NUL, find gives npos and the whole name is kept.
  std::string shown = dos_name.substr(0, dos_name.find('\0'));
  std::string report;
  if (error != 0) {
    report = shown + ": " + DosErrorText(error);
  } else {
    s.ReplaceProcess(host_path, report);
  }
  s.ReportStartFailure(report);
}

}  // namespace keldar
