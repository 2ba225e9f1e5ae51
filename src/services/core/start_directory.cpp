/*
 * Checks a path, enters it, and turns the first failure's errno value into a message.
 */
#include "services/core/start_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keldar {

std::optional<std::string> EnterStartDirectory(const std::string& dir) {
  struct stat st {};
  int cause = 0;
  if (stat(dir.c_str(), &st) != 0) {
    cause = errno;
  } else if (!S_ISDIR(st.st_mode)) {
    // stat succeeded here and set no errno, so the cause is supplied by hand.
    cause = ENOTDIR;
  } else if (chdir(dir.c_str()) != 0) {
    cause = errno;
  }
  if (cause == 0) return std::nullopt;
  return dir + ": " + std::strerror(cause);
}

}  // namespace keldar
