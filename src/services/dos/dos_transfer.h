// The one rule of the DOS services' reads and writes: they give the number of bytes moved,
// which is fewer than asked at the end of a file or on a full disk (DOS's error -1, which
// the caller tells from the count); a failure before any byte moved gives its DOS number
// and errno; a transfer of nothing makes no call of the host's and gives -1. An
// interrupted call is carried on.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_result.h"

namespace keldar::dos {

// transfer(at, n) moves up to n bytes from byte `at` of the caller's data, as read(2) or
// write(2) would, and gives what they give.
template <typename Transfer>
DosResult<int> MoveBytes(std::size_t length, Transfer transfer) {
  if (length == 0) return DosResult<int>::Failure(kShortTransfer);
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
  if (failure != 0 && done == 0 && !IsDiskFull(failure)) {
    return DosResult<int>::Failure(ErrorFromErrno(failure), failure);
  }
  return static_cast<int>(done);
}

}  // namespace keldar::dos
