// Entries of the directory opened as DOS handles.
#include "services/dos/dos_open.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_size.h"

namespace keldar::dos {

namespace {

// File systems whose files are a kernel's interfaces rather than stored bytes: what is
// written there is a command (a sysctl, a cgroup's setting), read back as anything.
bool HoldsKernelInterfaces(const struct statfs& fs) {
  switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC: return true;
    default: return false;
  }
}

// The failure of an update's open when the descriptor leads to anything but a regular file
// of a file system that stores files; nothing when it leads to one.
std::optional<DosResult<int>> RefusedForUpdate(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return DosResult<int>::Failure(ErrorFromErrno(errno), errno);
  if (S_ISDIR(st.st_mode)) return DosResult<int>::Failure(kAccessDenied, EISDIR);
  if (!S_ISREG(st.st_mode)) return DosResult<int>::Failure(kNotRegularFile);
  struct statfs fs;
  if (fstatfs(fd, &fs) == 0 && HoldsKernelInterfaces(fs)) {
    return DosResult<int>::Failure(kNotRegularFile);
  }
  return std::nullopt;
}

// The failure of an open(2) that just failed.
DosResult<int> OpenFailure() { return DosResult<int>::Failure(ErrorFromErrno(errno), errno); }

// The failure of an update's open(2) that just failed: where the name leads to what an
// update may not write (a kernel's interface that refuses the open), that, as a look
// through a descriptor that opens nothing tells it; else the open's error.
DosResult<int> UpdateOpenFailure(int dir, const ReachedEntry& entry) {
  const DosResult<int> failure = OpenFailure();
  const int looked_at = openat(dir, entry.host.c_str(), O_PATH | O_CLOEXEC);
  if (looked_at < 0) return failure;
  const std::optional<DosResult<int>> refused = RefusedForUpdate(looked_at);
  close(looked_at);
  return refused ? *refused : failure;
}

// An open file and the kind of file it is.
struct OpenedKind {
  int fd = -1;
  mode_t mode = 0;
};

// The reached entry opened non-blocking, as OpenEntry opens it, with the kind the opened
// descriptor has.
DosResult<OpenedKind> OpenOfKind(int dir, const ReachedEntry& entry, int flags) {
  using Result = DosResult<OpenedKind>;
  if (!entry.inode) return Result::Failure(kFileNotFound, ENOENT);
  if (std::optional<DosResult<int>> refused = RefusedKind(entry.inode->st_mode)) {
    return Result::FailureOf(*refused);
  }
  const int opened =
      openat(dir, entry.host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) return Result::Failure(ErrorFromErrno(errno), errno);
  // What was opened may have taken the entry's place since it was looked at.
  struct stat st;
  if (fstat(opened, &st) != 0) {
    const int err = errno;
    close(opened);
    return Result::Failure(ErrorFromErrno(err), err);
  }
  if (std::optional<DosResult<int>> refused = RefusedKind(st.st_mode)) {
    close(opened);
    return Result::FailureOf(*refused);
  }
  return OpenedKind{opened, st.st_mode};
}

}  // namespace

std::optional<DosResult<int>> RefusedKind(mode_t mode) {
  if (S_ISDIR(mode)) return DosResult<int>::Failure(kAccessDenied, EISDIR);
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return DosResult<int>::Failure(kAccessDenied, EINVAL);
  return std::nullopt;
}

int ReadAccess(int dir, const ReachedEntry& entry, uid_t euid) {
  const struct stat& inode = *entry.inode;
  if (inode.st_uid == euid && (inode.st_mode & S_IRUSR) != 0) return 0;
  if (faccessat(dir, entry.host.c_str(), R_OK, AT_EACCESS) == 0) return 0;
  return errno;
}

DosResult<int> OpenEntry(int dir, const ReachedEntry& entry, int flags) {
  const DosResult<OpenedKind> opened = OpenOfKind(dir, entry, flags);
  if (!opened) return DosResult<int>::FailureOf(opened);
  const int status = fcntl(opened->fd, F_GETFL);
  if (status >= 0 && !S_ISCHR(opened->mode)) fcntl(opened->fd, F_SETFL, status & ~O_NONBLOCK);
  return opened->fd;
}

DosResult<int> OpenEntryNonBlocking(int dir, const ReachedEntry& entry, int flags) {
  const DosResult<OpenedKind> opened = OpenOfKind(dir, entry, flags);
  if (!opened) return DosResult<int>::FailureOf(opened);
  return opened->fd;
}

DosResult<int> OpenRegularEntry(int dir, const ReachedEntry& entry, int flags) {
  if (!entry.inode) return DosResult<int>::Failure(kFileNotFound, ENOENT);
  // Reaching the entry looked at what it leads to: anything but a regular file is refused
  // unopened. Its file system is known once it is open, and nothing is written before.
  if (S_ISDIR(entry.inode->st_mode)) return DosResult<int>::Failure(kAccessDenied, EISDIR);
  if (!S_ISREG(entry.inode->st_mode)) return DosResult<int>::Failure(kNotRegularFile);
  // O_NONBLOCK keeps the open from waiting, should a pipe have taken the name's place.
  const int opened =
      openat(dir, entry.host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) return UpdateOpenFailure(dir, entry);
  if (const std::optional<DosResult<int>> refused = RefusedForUpdate(opened)) {
    close(opened);
    return *refused;
  }
  // The descriptor keeps O_NONBLOCK: it leads to a regular file, and Linux does not look at
  // the flag in a regular file's reads and writes, so clearing it would cost two calls for
  // nothing.
  return opened;
}

DosResult<OpenedToRead> OpenEntryToRead(int dir, const ReachedEntry& entry) {
  if (!entry.inode) return DosResult<OpenedToRead>::Failure(kFileNotFound, ENOENT);
  if (std::optional<DosResult<int>> refused = RefusedKind(entry.inode->st_mode)) {
    return DosResult<OpenedToRead>::FailureOf(*refused);
  }
  const int opened = openat(dir, entry.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (opened < 0) return DosResult<OpenedToRead>::Failure(ErrorFromErrno(errno), errno);
  OpenedToRead file{opened, 0, S_ISREG(entry.inode->st_mode)};
  // A device tells its size by its end, as FileSize finds it.
  const off_t end = file.regular ? entry.inode->st_size : lseek(opened, 0, SEEK_END);
  if (!file.regular) lseek(opened, 0, SEEK_SET);
  file.size = DosSize(end);
  return file;
}

}  // namespace keldar::dos
