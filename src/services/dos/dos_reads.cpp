// A file's size and the bytes at a position, and a readable file's size, each by its DOS
// name in as few host calls as they take: the inode the name's resolution looked at, one
// open, one positioned read, the close. What they give is what the handle services give
// for the same steps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_transfer.h"

namespace keldar {
namespace {

// FileRead's rule over a read at `offset` of the whole buffer: all bytes read gives 0, fewer
// -1 with the true count, a failure before any byte its DOS number. A regular file is read
// at the offset; anything else is moved to it first and read, as a seek and a read would.
FileReadResult ReadAt(int fd, bool regular, off_t offset, std::string buffer) {
  if (buffer.empty()) return {std::move(buffer), 0, dos::kShortTransfer};
  if (!regular) lseek(fd, offset, SEEK_SET);
  const FileWriteResult moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    return regular ? pread(fd, buffer.data() + at, n, offset + static_cast<off_t>(at))
                   : read(fd, buffer.data() + at, n);
  });
  return {std::move(buffer), moved.count, moved.error};
}

}  // namespace

DosResult<FileHead> DosFiles::ReadFileHead(std::string_view name, long position,
                                           std::string buffer) {
  const dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<FileHead>::Failure(resolved.error);
  const DosResult<dos::OpenedToRead> opened = opener_.OpenToRead(resolved);
  if (!opened) return DosResult<FileHead>::Failure(opened.error());
  // A position before the start is not taken: the read starts where the file does.
  const off_t offset = position < 1 ? 0 : static_cast<off_t>(position - 1);
  FileHead head{opened->size, ReadAt(opened->fd, opened->regular, offset, std::move(buffer))};
  close(opened->fd);
  return head;
}

DosResult<long> DosFiles::ReadableFileSize(std::string_view name) {
  const dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<long>::Failure(resolved.error);
  const DosResult<dos::OpenedToRead> opened = opener_.OpenToRead(resolved);
  if (!opened) return DosResult<long>::Failure(opened.error());
  close(opened->fd);
  return opened->size;
}

}  // namespace keldar
