#include "support/fault_files.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace keldar {

void FaultFiles::FailNthWrite(int nth, int err, int moved, int count) {
  countdown_ = std::max(nth, 0);
  failing_ = nth > 0 ? std::max(count, 0) : 0;
  err_ = err;
  moved_ = moved;
}

bool FaultFiles::NextWriteFails() {
  if (countdown_ > 0 && --countdown_ > 0) return false;
  if (failing_ == 0) return false;
  --failing_;
  return true;
}

ssize_t FaultFiles::Write(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  const bool rest = continues_ && fd == rest_fd_ && bytes == rest_data_ && size == rest_size_;
  continues_ = false;
  if (!rest) {
    faulty_ = NextWriteFails();
    allowed_ = faulty_ ? static_cast<std::size_t>(std::max(moved_, 0))
                       : std::numeric_limits<std::size_t>::max();
  }
  if (faulty_ && allowed_ == 0) {
    errno = err_;
    return -1;
  }
  const ssize_t written = HostFiles::Write(fd, data, std::min(size, allowed_));
  const int host_errno = errno;
  std::size_t done = 0;
  if (written > 0) {
    done = static_cast<std::size_t>(written);
    if (faulty_) allowed_ -= done;
  }
  // A short write, or one the host broke off before any byte moved, is asked for again.
  if ((written > 0 && done < size) || (written < 0 && host_errno == EINTR)) {
    continues_ = true;
    rest_fd_ = fd;
    rest_data_ = bytes + done;
    rest_size_ = size - done;
  }
  errno = host_errno;
  return written;
}

DIR* FaultFiles::OpenDirectory(const char* path) {
  ++directory_reads_;
  return HostFiles::OpenDirectory(path);
}

}  // namespace keldar
