// Where the DOS services reach the host's file system for what can fail on its own: the
// writes, the locks of both kinds and the waits between their tries, and the openings of a
// directory to read its entries. The host's own calls by default; a test substitutes a file system
// that fails, waits or counts.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace keldar {

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // As write(2).
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  // As pwrite(2).
  virtual ssize_t WriteAt(int fd, const void* data, std::size_t size, off_t offset);
  // As fcntl(2) F_OFD_SETLK over the whole file, with the lock type F_RDLCK, F_WRLCK or
  // F_UNLCK: 0, or -1 and errno.
  virtual int LockWhole(int fd, short type);
  // As flock(2) with LOCK_NB, for the operation LOCK_SH, LOCK_EX or LOCK_UN: 0, or -1 and
  // errno.
  virtual int FlockWhole(int fd, int operation);
  // Sleeps for the whole time, whatever signal comes meanwhile: between tries of a lock.
  virtual void Pause(long nanoseconds);
  // The directory of the descriptor dir opened afresh to read its entries from the first
  // (openat(2) of "." in it): the new descriptor, or -1 and errno.
  virtual int OpenDirectory(int dir);
};

}  // namespace keldar
