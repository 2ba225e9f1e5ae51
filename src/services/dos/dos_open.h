// The opening of a resolved host path as a DOS handle, and the cause of the last open that
// failed.
#pragma once

#include <sys/types.h>

#include <string>

#include "services/dos/dos_resolve.h"
#include "services/dos/dos_result.h"

namespace keldar::dos {

// A file opened only to be read and closed again, with its size as FileSize gives it.
struct OpenedToRead {
  int fd = -1;
  long size = 0;
  bool regular = false;  // a regular file, read at any position without moving to it
};

class HostOpener {
 public:
  // The descriptor of a regular file or a device opened with the open(2) flags (never a
  // directory, a pipe or a socket), or the DOS error.
  DosResult<int> Open(const std::string& host, int flags);
  // The resolved name opened for reading as Open opens it, but without asking again what
  // the resolution already knows of its inode, and non-blocking throughout (it is only read
  // and closed). The caller closes the descriptor.
  DosResult<OpenedToRead> OpenToRead(const ResolvedPath& resolved);
  // The host's errno of the last failed open; 0 when none failed.
  int last_errno() const { return last_errno_; }

 private:
  int Refuse(mode_t mode);

  int last_errno_ = 0;
};

}  // namespace keldar::dos
