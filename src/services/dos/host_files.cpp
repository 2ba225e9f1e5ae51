// The host's own calls behind HostFiles.
#include "services/dos/host_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace keldar {

// Forwards writes, whole-file locks and directory opening to the host, leaving results and errno
// for the caller; the pause alone retries.
ssize_t HostFiles::Write(int fd, const void* data, std::size_t size) {
  return write(fd, data, size);
}

ssize_t HostFiles::WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
  return pwrite(fd, data, size, offset);
}

int HostFiles::LockWhole(int fd, short type) {
  // F_OFD_SETLK demands an l_pid of 0, so the empty braces must stay.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long the file grows
  return fcntl(fd, F_OFD_SETLK, &lock);
}

int HostFiles::FlockWhole(int fd, int operation) { return flock(fd, operation | LOCK_NB); }

void HostFiles::Pause(long nanoseconds) {
  timespec left{nanoseconds / 1'000'000'000L, nanoseconds % 1'000'000'000L};
  // An interrupted nanosleep leaves the unslept remainder in left, so the next turn sleeps only
  // that.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int HostFiles::OpenDirectory(int dir) {
  return openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace keldar
