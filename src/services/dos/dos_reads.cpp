// A file's size and the bytes at a position, and a file's size alone, each by its DOS name
// in as few host calls as they take: the look at the entry that reaching the name makes,
// one open, one positioned read and the close; for the size alone, the look. What they
// give is what the handle services give for the same steps.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_open.h"
#include "services/dos/dos_size.h"

namespace keldar {

DosResult<FileHead> DosFiles::ReadFileHead(std::string_view name, long position,
                                           std::string buffer) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<FileHead>::FailureOf(reached);
  const DosResult<dos::OpenedToRead> opened = dos::OpenEntryToRead(directory_.Fd(), *reached);
  if (!opened) return DosResult<FileHead>::FailureOf(opened);
  // A position before the start is not taken: the read starts where the file does. A
  // regular file is read at the position; anything else is moved to it first and read.
  // Bytes that could not be read keep what the buffer held.
  const long from = std::max(position, 1L);
  FileHead head{opened->size, {buffer, 0}};
  if (!opened->regular) FileSeek(opened->fd, from);
  DosResult<BytesRead> read = opened->regular ? FileReadAt(opened->fd, from, std::move(buffer))
                                              : FileRead(opened->fd, std::move(buffer));
  if (read) head.read = std::move(*read);
  close(opened->fd);
  return head;
}

DosResult<long> DosFiles::FileSizeOf(std::string_view name) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<long>::FailureOf(reached);
  if (reached->inode && S_ISREG(reached->inode->st_mode)) {
    // A file counts only where it could be opened for reading.
    const int denied = dos::ReadAccess(directory_.Fd(), *reached, euid_);
    if (denied != 0) return DosResult<long>::Failure(dos::ErrorFromErrno(denied), denied);
    return dos::DosSize(reached->inode->st_size);
  }
  const DosResult<dos::OpenedToRead> opened = dos::OpenEntryToRead(directory_.Fd(), *reached);
  if (!opened) return DosResult<long>::FailureOf(opened);
  close(opened->fd);
  return opened->size;
}

}  // namespace keldar
