#include "services/program_start.h"

#include <string>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/platform.h"

namespace keldar {

void StartInPlace(Platform& platform, std::string_view dos_name) {
  const DosResult<std::string> host_path = platform.dos.ResolveDosName(dos_name);
  // The name as the user knows it: a DOS name ends at its zero byte.
  const std::string_view shown = dos_name.substr(0, dos_name.find('\0'));
  const std::string report = host_path
                                 ? platform.surface.ReplaceProcess(*host_path)
                                 : std::string(shown) + ": " + DosErrorText(host_path.error());
  platform.surface.ReportStartFailure(report);
}

}  // namespace keldar
