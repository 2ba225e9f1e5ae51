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
#include "services/dos/dos_transfer.h"

namespace keldar {

DosResult<FileHead> DosFiles::ReadFileHead(std::string_view name, long position,
                                           std::string buffer) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<FileHead>::FailureOf(reached);
  const DosResult<dos::OpenedToRead> opened = dos::OpenEntryToRead(directory_.Fd(), *reached);
  if (!opened) return DosResult<FileHead>::FailureOf(opened);
  return ReadOpenedFile(*opened, position, std::move(buffer));
}

FileHead DosFiles::ReadOpenedFile(const dos::OpenedToRead& file, long position,
                                  std::string buffer) {
  // A position before the start is not taken: the read starts where the file does. A
  // regular file is read at the position; anything else is moved to it first and read.
  // Bytes that could not be read keep what the buffer held.
  const off_t from = static_cast<off_t>(std::max(position, 1L) - 1);
  if (!file.regular) lseek(file.fd, from, SEEK_SET);
  char* const bytes = buffer.data();
  const DosResult<int> moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    return file.regular ? pread(file.fd, bytes + at, n, from + static_cast<off_t>(at))
                        : read(file.fd, bytes + at, n);
  });
  close(file.fd);
  return FileHead{file.size, {std::move(buffer), moved ? *moved : 0}};
}

DosResult<long> DosFiles::FileSizeOf(std::string_view name) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<long>::FailureOf(reached);
  return SizeOfEntry(*reached);
}

DosResult<long> DosFiles::SizeOfEntry(const ReachedEntry& entry) const {
  if (entry.inode && S_ISREG(entry.inode->st_mode)) {
    // A file counts only where it could be opened for reading.
    const int denied = dos::ReadAccess(directory_.Fd(), entry, euid_);
    if (denied != 0) return DosResult<long>::Failure(dos::ErrorFromErrno(denied), denied);
    return dos::DosSize(entry.inode->st_size);
  }
  const DosResult<dos::OpenedToRead> opened = dos::OpenEntryToRead(directory_.Fd(), entry);
  if (!opened) return DosResult<long>::FailureOf(opened);
  close(opened->fd);
  return opened->size;
}

}  // namespace keldar
