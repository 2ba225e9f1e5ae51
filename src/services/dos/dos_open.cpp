// Host paths opened as DOS handles: regular files and devices only. O_NONBLOCK keeps the
// open itself from waiting on a device. Files block again for their reads and writes; a
// character device stays non-blocking, so that a name leading to a terminal or a similar
// device can never make the program wait for its input.
#include "services/dos/dos_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_size.h"

namespace keldar::dos {
namespace {

bool IsRefusedType(mode_t mode) { return S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

}  // namespace

int HostOpener::Refuse(mode_t mode) {
  last_errno_ = S_ISDIR(mode) ? EISDIR : EINVAL;
  return kAccessDenied;
}

DosResult<int> HostOpener::Open(const std::string& host, int flags) {
  struct stat st;
  if (stat(host.c_str(), &st) == 0 && IsRefusedType(st.st_mode)) {
    return DosResult<int>::Failure(Refuse(st.st_mode));
  }
  const int opened = open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) {
    last_errno_ = errno;
    return DosResult<int>::Failure(ErrorFromErrno(errno));
  }
  if (fstat(opened, &st) != 0 || IsRefusedType(st.st_mode)) {
    close(opened);
    return DosResult<int>::Failure(Refuse(st.st_mode));
  }
  const int status = fcntl(opened, F_GETFL);
  if (status >= 0 && !S_ISCHR(st.st_mode)) fcntl(opened, F_SETFL, status & ~O_NONBLOCK);
  return opened;
}

DosResult<OpenedToRead> HostOpener::OpenToRead(const ResolvedPath& resolved) {
  const char* host = resolved.host.c_str();
  struct stat st;
  // An entry an unchanged listing holds as a regular file is that same file still; any
  // other is looked at before it is opened, so that no pipe is ever opened.
  bool known = resolved.inode.has_value();
  if (known) {
    st = *resolved.inode;
  } else if (resolved.listed_type != DT_REG) {
    known = stat(host, &st) == 0;
  }
  if (known && IsRefusedType(st.st_mode)) {
    return DosResult<OpenedToRead>::Failure(Refuse(st.st_mode));
  }
  const int opened = open(host, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (opened < 0) {
    last_errno_ = errno;
    return DosResult<OpenedToRead>::Failure(ErrorFromErrno(errno));
  }
  if (!known && fstat(opened, &st) != 0) {
    last_errno_ = errno;
    close(opened);
    return DosResult<OpenedToRead>::Failure(ErrorFromErrno(last_errno_));
  }
  if (!known && IsRefusedType(st.st_mode)) {
    close(opened);
    return DosResult<OpenedToRead>::Failure(Refuse(st.st_mode));
  }
  OpenedToRead file{opened, 0, S_ISREG(st.st_mode)};
  // A device tells its size by its end, as FileSize finds it.
  const off_t end = file.regular ? st.st_size : lseek(opened, 0, SEEK_END);
  if (!file.regular) lseek(opened, 0, SEEK_SET);
  file.size = DosSize(end);
  return file;
}

}  // namespace keldar::dos
