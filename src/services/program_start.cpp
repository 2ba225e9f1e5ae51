#include "services/program_start.h"

#include <string>

#include "services/core/cp437.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/platform.h"

namespace keldar {

void StartInPlace(Platform& platform, std::string_view dos_name) {
  // Every report names the file as the user knows it: the Linux path of the directory the
  // user named, whether it is missing or could not be started. The program started is
  // given the file's whole path, as it does not know keldar's directory.
  HeldDirectory& directory = platform.directory;
  const DosResult<ReachedEntry> reached = directory.Reach(dos_name);
  const std::string report =
      reached ? platform.surface.ReplaceProcess(directory.HostPath(reached->host),
                                                directory.UserFile(reached->host))
              : directory.UserFile(Cp437ToUtf8(dos_name)) + ": " + DosErrorText(reached.error());
  platform.surface.ReportStartFailure(report);
}

}  // namespace keldar
