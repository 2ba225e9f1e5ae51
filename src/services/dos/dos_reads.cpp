// A file's size and the bytes at a position, and a readable file's size, each by its DOS
// name in as few host calls as they take: the inode the name's resolution looked at, one
// open, one positioned read, the close. What they give is what the handle services give
// for the same steps.
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "services/dos/dos_files.h"

namespace keldar {

DosResult<FileHead> DosFiles::ReadFileHead(std::string_view name, long position,
                                           std::string buffer) {
  const dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<FileHead>::Failure(resolved.error);
  const DosResult<dos::OpenedToRead> opened = opener_.OpenToRead(resolved);
  if (!opened) return DosResult<FileHead>::Failure(opened.error());
  // A position before the start is not taken: the read starts where the file does. A
  // regular file is read at the position; anything else is moved to it first and read.
  const long from = std::max(position, 1L);
  FileHead head{opened->size, {}};
  if (opened->regular) {
    head.read = FileReadAt(opened->fd, from, std::move(buffer));
  } else {
    FileSeek(opened->fd, from);
    head.read = FileRead(opened->fd, std::move(buffer));
  }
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
