// The DOS file-handle services over Linux file descriptors: existence, open, create,
// close, read, write, seeks, position, size and truncation, writes and reads at a
// position, the length and identity of a file, and the host path of a name.
#include "services/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/dos/dos_names.h"
#include "services/dos/dos_size.h"
#include "services/dos/dos_transfer.h"

namespace keldar {
namespace {

// The inode number is unique only within one file system, so the device goes with it. Handles and
// names both pass through here, which makes their identities comparable with ==.
FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

DosFiles::DosFiles(HostFiles& host) : host_(host) {}

// A name that is empty, or that starts with a zero byte, is refused here as path not found and
// never reaches the resolver.
dos::ResolvedPath DosFiles::ResolveName(std::string_view name) {
  const std::string_view dos_name = dos::NameBeforeZero(name);
  if (dos_name.empty()) return {dos::kPathNotFound, {}};
  return resolver_.Resolve(dos_name);
}

// The name is resolved first, so its error wins over a bad access mode. Only the low two bits of
// access count: 0x42 & 3 is 2, read and write, while a remainder of 3 is refused.
DosResult<int> DosFiles::OpenDosName(std::string_view name, int access) {
  const dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<int>::Failure(resolved.error);
  switch (access & 3) {
    case kAccessRead: return opener_.Open(resolved.host, O_RDONLY);
    case kAccessWrite: return opener_.Open(resolved.host, O_WRONLY);
    case kAccessReadWrite: return opener_.Open(resolved.host, O_RDWR);
    default: return DosResult<int>::Failure(dos::kInvalidAccess);
  }
}

// The test is a real open, closed again at once, so a file that is there but may not be read also
// gives 0.
int DosFiles::FileExists(std::string_view name) {
  const DosResult<int> opened = OpenDosName(name, kAccessRead);
  if (!opened) return 0;
  close(*opened);
  return -1;
}

DosResult<int> DosFiles::FileOpen(std::string_view name, int access, int /*sharing*/) {
  // Sharing modes are accepted; nothing on Linux enforces them between programs.
  return OpenDosName(name, access);
}

DosResult<int> DosFiles::FileCreate(std::string_view name, int attribute) {
  const dos::ResolvedPath resolved = ResolveName(name);
  // File not found is no obstacle to a create: resolved.host is then the path to be made. Any
  // other error ends the call before something is created or emptied.
  if (resolved.error != 0 && resolved.error != dos::kFileNotFound) {
    return DosResult<int>::Failure(resolved.error);
  }
  DosResult<int> created = opener_.Open(resolved.host, O_RDWR | O_CREAT | O_TRUNC);
  // Linux checks permissions when a file is opened, so the handle just returned can still write;
  // the read-only mode binds later opens.
  if (created && (attribute & 1) != 0) fchmod(*created, 0444);
  return created;
}

void DosFiles::FileClose(int handle) { close(handle); }

FileReadResult DosFiles::FileRead(int handle, std::string buffer) {
  const FileWriteResult moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    return read(handle, buffer.data() + at, n);
  });
  return {std::move(buffer), moved.count, moved.error};
}

FileWriteResult DosFiles::FileWrite(int handle, std::string_view data) {
  return dos::MoveBytes(data.size(), [&](std::size_t at, std::size_t n) {
    return host_.Write(handle, data.data() + at, n);
  });
}

void DosFiles::FileSeek(int handle, long position) {
  if (position < 1) return;  // before the start: DOS would fail it too
  lseek(handle, static_cast<off_t>(position - 1), SEEK_SET);
}

void DosFiles::FileSeekEnd(int handle) { lseek(handle, 0, SEEK_END); }

void DosFiles::FileSeekRelative(int handle, long offset) {
  lseek(handle, static_cast<off_t>(offset), SEEK_CUR);
}

// Record 3 of length 128 starts at (3 - 1) x 128 = 256. The arithmetic is unsigned, so record 0
// wraps to 65535 rather than giving a negative offset, and the largest product, 65535 x 65535,
// still fits 32 bits.
void DosFiles::FileSeekRecord(int handle, int record_length, int record_number) {
  // DOS multiplies two 16-bit words into a 32-bit offset.
  const std::uint32_t offset = static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                                   static_cast<unsigned>(record_number) - 1u)) *
                               static_cast<std::uint16_t>(record_length);
  lseek(handle, static_cast<off_t>(offset), SEEK_SET);
}

// Positions count from 1, so 0 is free to mean failure, as on a pipe, which cannot seek.
long DosFiles::FilePos(int handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<long>(at) + 1;
}

// The size is found by moving to the end and back, so nothing else may use this handle's position
// in between. A handle that cannot seek gives 0 before anything moves.
long DosFiles::FileSize(int handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  if (at < 0) return 0;
  const off_t end = lseek(handle, 0, SEEK_END);
  lseek(handle, at, SEEK_SET);
  return dos::DosSize(end);
}

int DosFiles::FileTruncate(int handle, long length) {
  if (length < 0) return dos::kInvalidAccess;
  // The seek comes first and leaves the position at the new end. A length beyond the present size
  // extends the file with zero bytes. If the seek fails, ftruncate is not called, so errno belongs
  // to the call that failed.
  if (lseek(handle, static_cast<off_t>(length), SEEK_SET) < 0 ||
      ftruncate(handle, static_cast<off_t>(length)) != 0) {
    return dos::ErrorFromErrno(errno);
  }
  return 0;
}

FileWriteResult DosFiles::FileWriteAt(int handle, long position, std::string_view data) {
  if (position < 1) return {0, dos::kInvalidAccess};
  const off_t start = static_cast<off_t>(position - 1);
  return dos::MoveBytes(data.size(), [&](std::size_t at, std::size_t n) {
    // The offset is worked out afresh for each piece: for position 101, start is 100, and once 40
    // bytes are written the next piece goes to offset 140.
    return host_.WriteAt(handle, data.data() + at, n, start + static_cast<off_t>(at));
  });
}

FileReadResult DosFiles::FileReadAt(int handle, long position, std::string buffer) {
  // The buffer is handed back even when the position is refused, because the caller gave it up by
  // value.
  if (position < 1) return {std::move(buffer), 0, dos::kInvalidAccess};
  const off_t start = static_cast<off_t>(position - 1);
  const FileWriteResult moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    return pread(handle, buffer.data() + at, n, start + static_cast<off_t>(at));
  });
  return {std::move(buffer), moved.count, moved.error};
}

// Asking for the status leaves the position alone, where FileSize has to move it and put it back.
DosResult<long long> DosFiles::FileLength(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) return DosResult<long long>::Failure(dos::ErrorFromErrno(errno));
  return static_cast<long long>(st.st_size);
}

// This follows the open file itself, even after a rename or delete. A result different from
// NameIdentity's shows that the name now leads to another file.
DosResult<FileIdentity> DosFiles::HandleIdentity(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) {
    return DosResult<FileIdentity>::Failure(dos::ErrorFromErrno(errno));
  }
  return IdentityOf(st);
}

DosResult<FileIdentity> DosFiles::NameIdentity(std::string_view name) {
  const dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<FileIdentity>::Failure(resolved.error);
  struct stat st;
  // As an open finds the file: through a symbolic link to where it leads.
  if (stat(resolved.host.c_str(), &st) != 0) {
    return DosResult<FileIdentity>::Failure(dos::ErrorFromErrno(errno));
  }
  return IdentityOf(st);
}

// Unlike FileCreate, this passes on every resolver error, file not found included, so a path comes
// back only for a name that resolved.
DosResult<std::string> DosFiles::ResolveDosName(std::string_view name) {
  dos::ResolvedPath resolved = ResolveName(name);
  if (resolved.error != 0) return DosResult<std::string>::Failure(resolved.error);
  return std::move(resolved.host);
}

std::string DosFiles::LastOpenFailure() const {
  const int err = opener_.last_errno();
  // An error number of 0 would read as success in a failure message, so EIO stands in for it.
  return std::strerror(err != 0 ? err : EIO);
}

}  // namespace keldar
