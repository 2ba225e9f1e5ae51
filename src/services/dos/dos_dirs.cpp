// The current drive and directory as DOS shows them: drive Z: is "/", and the working
// directory is given without its leading "/", with "\" between its parts.
#include "services/dos/dos_dirs.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "services/core/locale_text.h"
#include "services/dos/dos_errors.h"

namespace keldar {

std::string CurrentDrive(std::string drive) {
  if (!drive.empty()) drive[0] = 'Z';
  return drive;
}

namespace {

// The working directory as the system gives it, at most size bytes with its zero; nothing,
// with errno, when it is longer or cannot be told. Most paths fit a buffer on the stack;
// a longer one is read again into one of the whole size, which is not cleared first.
std::optional<std::string> Getcwd(std::size_t size) {
  char path[PATH_MAX + 1];
  if (getcwd(path, std::min(size, sizeof path)) != nullptr) return std::string(path);
  if (errno != ERANGE || size <= sizeof path) return std::nullopt;
  const std::unique_ptr<char[]> buffer(new char[size]);
  if (getcwd(buffer.get(), size) == nullptr) return std::nullopt;
  return std::string(buffer.get());
}

// The room the working directory is read into for a DOS buffer of this length: each shown
// character takes at most four UTF-8 bytes on the host.
std::size_t HostRoomFor(int buffer_length) {
  return PATH_MAX + 4 * static_cast<std::size_t>(buffer_length) + 2;
}

// The DOS form of the directory at the host path, as CurrentDir gives it.
DosResult<std::string> DosDirOf(const std::string& host_path, int buffer_length) {
  // A directory out of reach of the root (behind a changed root) has no DOS path.
  if (host_path.empty() || host_path[0] != '/') {
    return DosResult<std::string>::Failure(dos::kPathNotFound, ENOENT);
  }
  std::string shown = LocaleTextToCp437(std::string_view(host_path).substr(1));
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  if (shown.size() > static_cast<std::size_t>(buffer_length)) {
    return DosResult<std::string>::Failure(dos::ErrorFromErrno(ERANGE), ERANGE);
  }
  return shown;
}

}  // namespace

DosResult<std::string> CurrentDir(int buffer_length) {
  // A buffer too short for DOS's own 64 characters takes no report.
  if (buffer_length < 64) return DosResult<std::string>::Failure(dos::kInvalidAccess, EINVAL);
  const std::optional<std::string> cwd = Getcwd(HostRoomFor(buffer_length));
  if (!cwd) return DosResult<std::string>::Failure(dos::ErrorFromErrno(errno), errno);
  return DosDirOf(*cwd, buffer_length);
}

WorkingDirectoryPaths ReadWorkingDirectoryPaths() {
  const std::optional<std::string> cwd = Getcwd(HostRoomFor(kDirBufferLength));
  WorkingDirectoryPaths paths;
  // A path longer than the system's limit would name nothing to a program started there.
  if (cwd && !cwd->empty() && (*cwd)[0] == '/' && cwd->size() <= PATH_MAX) paths.host = *cwd;
  const std::string drive = CurrentDrive("x") + ":";
  const DosResult<std::string> dir =
      cwd ? DosDirOf(*cwd, kDirBufferLength) : DosResult<std::string>::Failure(dos::kPathNotFound);
  paths.dos = !dir || dir->empty() ? drive + "\\" : drive + "\\" + *dir + "\\";
  return paths;
}

std::string WorkingDirectoryDosPath() { return ReadWorkingDirectoryPaths().dos; }

}  // namespace keldar
