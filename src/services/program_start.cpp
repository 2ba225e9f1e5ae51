#include "services/program_start.h"

#include "services/dos_files.h"
#include "services/surface.h"

namespace keldar {

void StartInPlace(const std::string& dos_name) {
  Surface& s = ActiveSurface();
  std::string host_path;
  int error = 0;
  ResolveDosName(dos_name, host_path, error);
  std::string shown = dos_name.substr(0, dos_name.find('\0'));
  std::string report;
  if (error != 0) {
    report = shown + ": " + (error == 2 ? "File not found" : "Path not found");
  } else {
    s.ReplaceProcess(host_path, report);
  }
  s.ReportStartFailure(report);
}

}  // namespace keldar
