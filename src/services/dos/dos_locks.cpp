// The locks of a file: open-file-description locks over the whole file, one opening's at a
// time, asked for again while another opening holds a conflicting one.
#include <fcntl.h>

#include <cerrno>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"

namespace keldar {
namespace {

short LockType(LockKind kind) {
  switch (kind) {
    case LockKind::Shared: return F_RDLCK;
    case LockKind::Exclusive: return F_WRLCK;
    default: return F_UNLCK;
  }
}

// Another opening holds a conflicting lock (or the try was cut short): try again.
bool IsBusy(int err) { return err == EAGAIN || err == EACCES || err == EINTR; }

// The file system keeps no locks of this kind (a network or a special file system, or a
// kernel without open-file-description locks).
bool IsRefusal(int err) {
  return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS;
}

}  // namespace

int DosFiles::FileLock(int handle, LockKind kind, long wait_ms) {
  const short type = LockType(kind);
  for (long waited = 0;; waited += kLockRetryMs) {
    if (host_.LockWhole(handle, type) == 0) return 0;
    const int err = errno;
    if (IsRefusal(err)) return dos::kInvalidFunction;
    if (!IsBusy(err)) return dos::ErrorFromErrno(err);
    if (waited >= wait_ms) return dos::kLockViolation;
    host_.Pause(kLockRetryMs * 1'000'000L);
  }
}

}  // namespace keldar
