// The host's own calls behind HostFiles.
#include "services/dos/host_files.h"

#include <unistd.h>

namespace keldar {

ssize_t HostFiles::Write(int fd, const void* data, std::size_t size) {
  return write(fd, data, size);
}

DIR* HostFiles::OpenDirectory(const char* path) { return opendir(*path == '\0' ? "." : path); }

}  // namespace keldar
