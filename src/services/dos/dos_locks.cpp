// The locks of a file: over the whole file, one opening's at a time, of both kinds that
// Linux programs take (open-file-description locks and flocks), asked for again while
// another opening holds a conflicting one of either kind.
#include <fcntl.h>
#include <sys/file.h>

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

int FlockOperation(LockKind kind) {
  switch (kind) {
    case LockKind::Shared: return LOCK_SH;
    case LockKind::Exclusive: return LOCK_EX;
    default: return LOCK_UN;
  }
}

// Another opening holds a conflicting lock (or the try was cut short): try again.
bool IsBusy(int err) { return err == EAGAIN || err == EACCES || err == EINTR; }

// The file system keeps no locks of this kind (a network or a special file system, or a
// kernel without open-file-description locks).
bool IsRefusal(int err) {
  return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS;
}

// The errno of a lock call's result: 0 when it succeeded.
int ErrnoOf(int result) { return result == 0 ? 0 : errno; }

}  // namespace

int DosFiles::FileLock(int handle, LockKind kind, long wait_ms) {
  for (long waited = 0;; waited += kLockRetryMs) {
    const int by_fcntl = ErrnoOf(host_.LockWhole(handle, LockType(kind)));
    int busy = by_fcntl;
    if (by_fcntl == 0 || IsRefusal(by_fcntl)) {
      const int by_flock = ErrnoOf(host_.FlockWhole(handle, FlockOperation(kind)));
      if (by_flock == 0 || IsRefusal(by_flock)) {
        return IsRefusal(by_fcntl) && IsRefusal(by_flock) ? dos::kInvalidFunction : 0;
      }
      // The flock is another's: the fcntl lock goes again, so that nothing is held while
      // the wait goes on.
      if (by_fcntl == 0) host_.LockWhole(handle, F_UNLCK);
      busy = by_flock;
    }
    if (!IsBusy(busy)) return dos::ErrorFromErrno(busy);
    if (waited >= wait_ms) return dos::kLockViolation;
    host_.Pause(kLockRetryMs * 1'000'000L);
  }
}

}  // namespace keldar
