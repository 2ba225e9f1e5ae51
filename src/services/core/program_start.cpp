#include "services/core/program_start.h"

#include "services/core/surface.h"
#include "services/dos/dos_files.h"

namespace keldar {
namespace {

std::string ErrorName(int error) {
  switch (error) {
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kAccessDenied: return "Access denied";
    case dos::kInvalidDrive: return "Invalid drive";
    default: return "DOS error " + std::to_string(error);
  }
}

}  // namespace

void StartInPlace(const std::string& dos_name) {
  Surface& s = ActiveSurface();
  std::string host_path;
  int error = 0;
  ResolveDosName(dos_name, host_path, error);
  std::string shown = dos_name.substr(0, dos_name.find('\0'));
  std::string report;
  if (error != 0) {
    report = shown + ": " + ErrorName(error);
  } else {
    s.ReplaceProcess(host_path, report);
  }
  s.ReportStartFailure(report);
}

}  // namespace keldar
