// The one rule of the DOS services' reads and writes: all bytes moved gives 0; fewer (end
// of file, a full disk) gives -1 with the true count; a failure before any byte moved gives
// its DOS number. An interrupted call is carried on.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"

namespace keldar::dos {

// transfer(at, n) moves up to n bytes from byte `at` of the caller's data, as read(2) or
// write(2) would, and gives what they give.
template <typename Transfer>
FileWriteResult MoveBytes(std::size_t length, Transfer transfer) {
  if (length == 0) return {0, kShortTransfer};
  std::size_t done = 0;
  int failure = 0;
  while (done < length) {
    const ssize_t moved = transfer(done, length - done);
    if (moved > 0) {
      done += static_cast<std::size_t>(moved);
    } else if (moved == 0) {
      break;
    } else if (errno != EINTR) {
      failure = errno;
      break;
    }
  }
  if (failure != 0 && done == 0 && !IsDiskFull(failure)) return {0, ErrorFromErrno(failure)};
  return {static_cast<int>(done), done == length ? 0 : kShortTransfer};
}

}  // namespace keldar::dos
