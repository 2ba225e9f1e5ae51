#include "services/program_start.h"

#include <string>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/platform.h"
#include "services/user_path.h"

namespace keldar {

void StartInPlace(Platform& platform, std::string_view dos_name) {
  // Every report names the file as the user knows it: the Linux path of the directory the
  // user named, whether it is missing or could not be started.
  const DosResult<std::string> host_path = platform.dos.ResolveDosName(dos_name);
  const std::string shown = UserPath(platform, dos_name, host_path);
  const std::string report = host_path ? platform.surface.ReplaceProcess(*host_path, shown)
                                       : shown + ": " + DosErrorText(host_path.error());
  platform.surface.ReportStartFailure(report);
}

}  // namespace keldar
