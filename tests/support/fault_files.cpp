/*
 * Puts planned faults between the caller and HostFiles. Both kinds of write meet in Transfer,
 * which asks BeginWrite for a fault only when a new DOS write starts. The chosen fault and its
 * remaining byte allowance stay in members between calls, so the rest of a short write meets the
 * same fault. Locks and directory opens check their own refusal values before they reach the host.
 */
#include "support/fault_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace keldar {

void FaultFiles::FailNthWrite(int nth, int err, int moved, int count) {
  faults_.clear();
  actions_.clear();
  seen_ = 0;
  // A remainder still expected from before would otherwise pass as a continuation and escape the
  // new count.
  continues_ = false;
  AlsoFailWrites(nth, err, moved, count);
}

void FaultFiles::AlsoFailWrites(int nth, int err, int moved, int count) {
  if (nth <= 0 || count == 0) return;
  // Both ends are inclusive: nth 3 with count 2 gives last 4.
  const int last = count == kEveryWrite ? kEveryWrite : nth + count - 1;
  // fault_ points into this vector, so add faults between DOS writes, not during one.
  faults_.push_back({nth, last, err, std::max(moved, 0)});
}

void FaultFiles::BeforeNthWrite(int nth, std::function<void()> action) {
  actions_.push_back({nth, std::move(action)});
}

const FaultFiles::Fault* FaultFiles::BeginWrite() {
  ++seen_;
  for (const Action& action : actions_) {
    if (action.nth == seen_) action.run();
  }
  // Where ranges overlap, the fault planned first wins.
  for (const Fault& fault : faults_) {
    if (seen_ >= fault.first && (fault.last == kEveryWrite || seen_ <= fault.last)) return &fault;
  }
  return nullptr;
}

ssize_t FaultFiles::Transfer(int fd, const void* data, std::size_t size, off_t offset) {
  const char* bytes = static_cast<const char*>(data);
  const bool rest = continues_ && fd == rest_fd_ && bytes == rest_data_ && size == rest_size_ &&
                    offset == rest_offset_;
  continues_ = false;
  if (!rest) {
    fault_ = BeginWrite();
    allowed_ = fault_ != nullptr ? static_cast<std::size_t>(fault_->moved)
                                 : std::numeric_limits<std::size_t>::max();
  }
  // With moved 3 and size 10, the first call writes 3 bytes, and the call for the other 7 fails
  // here.
  if (fault_ != nullptr && allowed_ == 0) {
    errno = fault_->err;
    return -1;
  }
  const std::size_t asked = std::min(size, allowed_);
  const ssize_t written =
      offset < 0 ? HostFiles::Write(fd, data, asked) : HostFiles::WriteAt(fd, data, asked, offset);
  const int host_errno = errno;
  std::size_t done = 0;
  if (written > 0) {
    done = static_cast<std::size_t>(written);
    if (fault_ != nullptr) allowed_ -= done;
  }
  // A short write, or one the host broke off before any byte moved, is asked for again.
  if ((written > 0 && done < size) || (written < 0 && host_errno == EINTR)) {
    continues_ = true;
    rest_fd_ = fd;
    rest_data_ = bytes + done;
    // After EINTR done is 0, so the identical request is expected again and not counted twice.
    rest_size_ = size - done;
    rest_offset_ = offset < 0 ? -1 : offset + static_cast<off_t>(done);
  }
  errno = host_errno;
  return written;
}

ssize_t FaultFiles::Write(int fd, const void* data, std::size_t size) {
  return Transfer(fd, data, size, -1);
}

ssize_t FaultFiles::WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
  return Transfer(fd, data, size, offset);
}

int FaultFiles::LockWhole(int fd, short type) {
  if (fcntl_refusal_ != 0) {
    errno = fcntl_refusal_;
    return -1;
  }
  if (type == F_WRLCK && busy_tries_ != 0) {
    // kEveryWrite is negative, so it is never used up.
    if (busy_tries_ > 0) --busy_tries_;
    errno = EAGAIN;
    return -1;
  }
  return HostFiles::LockWhole(fd, type);
}

int FaultFiles::FlockWhole(int fd, int operation) {
  if (flock_refusal_ != 0) {
    errno = flock_refusal_;
    return -1;
  }
  return HostFiles::FlockWhole(fd, operation);
}

void FaultFiles::Pause(long nanoseconds) { paused_ += nanoseconds; }

int FaultFiles::OpenDirectory(int dir) {
  // Counted before the refusal, so refused opens count too.
  ++directory_reads_;
  if (directory_refusal_ != 0) {
    errno = directory_refusal_;
    return -1;
  }
  return HostFiles::OpenDirectory(dir);
}

}  // namespace keldar
