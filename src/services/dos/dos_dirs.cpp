// The current drive and directory as DOS shows them: drive Z: is "/", and the working
// directory is given without its leading "/", with "\" between its parts.
#include "services/dos/dos_dirs.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "services/core/locale_text.h"
#include "services/dos/dos_errors.h"

namespace keldar {

std::string CurrentDrive(std::string drive) {
  if (!drive.empty()) drive[0] = 'Z';
  return drive;
}

DosResult<std::string> CurrentDir(int buffer_length) {
  // A buffer too short for DOS's own 64 characters takes no report.
  if (buffer_length < 64) return DosResult<std::string>::Failure(dos::kInvalidAccess, EINVAL);
  // Each shown character takes at most four UTF-8 bytes on the host.
  std::vector<char> cwd(PATH_MAX + 4 * static_cast<std::size_t>(buffer_length) + 2);
  if (getcwd(cwd.data(), cwd.size()) == nullptr) {
    return DosResult<std::string>::Failure(dos::ErrorFromErrno(errno), errno);
  }
  // A directory out of reach of the root (behind a changed root) has no DOS path.
  if (cwd[0] != '/') return DosResult<std::string>::Failure(dos::kPathNotFound, ENOENT);
  std::string shown = LocaleTextToCp437(cwd.data() + 1);
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  if (shown.size() > static_cast<std::size_t>(buffer_length)) {
    return DosResult<std::string>::Failure(dos::ErrorFromErrno(ERANGE), ERANGE);
  }
  return shown;
}

std::string WorkingDirectoryDosPath() {
  const std::string drive = CurrentDrive("x") + ":";
  const DosResult<std::string> dir = CurrentDir(kDirBufferLength);
  return !dir || dir->empty() ? drive + "\\" : drive + "\\" + *dir + "\\";
}

}  // namespace keldar
