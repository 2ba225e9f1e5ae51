// Entries of the directory opened as DOS handles.
#include "services/dos/dos_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_size.h"

namespace keldar::dos {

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
  if (!entry.inode) return DosResult<int>::Failure(kFileNotFound, ENOENT);
  if (std::optional<DosResult<int>> refused = RefusedKind(entry.inode->st_mode)) return *refused;
  const int opened =
      openat(dir, entry.host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) return DosResult<int>::Failure(ErrorFromErrno(errno), errno);
  // What was opened may have taken the entry's place since it was looked at.
  struct stat st;
  if (fstat(opened, &st) != 0) {
    const int err = errno;
    close(opened);
    return DosResult<int>::Failure(ErrorFromErrno(err), err);
  }
  if (std::optional<DosResult<int>> refused = RefusedKind(st.st_mode)) {
    close(opened);
    return *refused;
  }
  const int status = fcntl(opened, F_GETFL);
  if (status >= 0 && !S_ISCHR(st.st_mode)) fcntl(opened, F_SETFL, status & ~O_NONBLOCK);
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
