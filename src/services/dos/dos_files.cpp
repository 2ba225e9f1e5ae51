// The DOS file-handle services over Linux file descriptors: existence, open, create,
// close, read, write, seeks, position, size and truncation, writes and reads at a
// position, and the length and identity of a file.
#include "services/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "services/core/cp437.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_open.h"
#include "services/dos/dos_size.h"
#include "services/dos/dos_transfer.h"

namespace keldar {
namespace {

// Inode numbers are unique only within one file system, so the device number goes with them. Two
// hard links to one file give equal identities.
FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// open(2)'s flags for a DOS access mode; nothing for the mode DOS does not have.
std::optional<int> AccessFlags(int access) {
  // Only the low two bits choose the mode, so higher bits in access are ignored. Of the four
  // values they can hold, three have flags and the fourth gives nothing, which callers report as
  // kInvalidAccess.
  switch (access & 3) {
    case kAccessRead: return O_RDONLY;
    case kAccessWrite: return O_WRONLY;
    case kAccessReadWrite: return O_RDWR;
    default: return std::nullopt;
  }
}

// The failure of a call of the host's that just failed.
template <typename T>
DosResult<T> HostFailure() {
  // Reads errno, so it must come straight after the failed call, before another library call can
  // overwrite it.
  return DosResult<T>::Failure(dos::ErrorFromErrno(errno), errno);
}

}  // namespace

// The effective user is read once here, and FileExists checks read access against that stored
// value, not against a later one.
DosFiles::DosFiles(HostFiles& host, HeldDirectory& directory)
    : host_(host), directory_(directory), search_(directory), euid_(geteuid()) {}

// The name is first resolved to an entry, which is then opened relative to the held directory's
// descriptor. The descriptor returned belongs to the caller, who ends it with FileClose.
DosResult<int> DosFiles::OpenName(std::string_view name, int flags) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<int>::FailureOf(reached);
  return dos::OpenEntry(directory_.Fd(), *reached, flags);
}

// The answer is an error number, not a truth value: 0 means the file is there and can be read.
int DosFiles::FileExists(std::string_view name) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return reached.error();
  // A regular file is answered from its known status and an access check, which saves opening and
  // closing it.
  if (reached->inode && S_ISREG(reached->inode->st_mode)) {
    const int denied = dos::ReadAccess(directory_.Fd(), *reached, euid_);
    return denied == 0 ? 0 : dos::ErrorFromErrno(denied);
  }
  // For anything else, or where no inode is known, only a real open tells; its descriptor is
  // closed again at once.
  const DosResult<int> opened = dos::OpenEntry(directory_.Fd(), *reached, O_RDONLY);
  if (!opened) return opened.error();
  close(*opened);
  return 0;
}

DosResult<int> DosFiles::FileOpen(std::string_view name, int access, int /*sharing*/) {
  // Sharing modes are accepted; nothing on Linux enforces them between programs.
  const std::optional<int> flags = AccessFlags(access);
  if (!flags) return DosResult<int>::Failure(dos::kInvalidAccess, EINVAL);
  return OpenName(name, *flags);
}

DosResult<int> DosFiles::FileOpenToRead(std::string_view name) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<int>::FailureOf(reached);
  return dos::OpenEntryNonBlocking(directory_.Fd(), *reached, O_RDONLY);
}

// The mode is checked before the name is looked up, so a bad mode gives kInvalidAccess even when
// the file does not exist.
DosResult<int> DosFiles::FileOpenRegular(std::string_view name, int access) {
  const std::optional<int> flags = AccessFlags(access);
  if (!flags) return DosResult<int>::Failure(dos::kInvalidAccess, EINVAL);
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<int>::FailureOf(reached);
  return dos::OpenRegularEntry(directory_.Fd(), *reached, *flags);
}

// Only kFileNotFound lets the creation go on without a reached entry; any other failure, such as a
// missing path, is returned as it is.
DosResult<int> DosFiles::FileCreate(std::string_view name, int attribute) {
  DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached && reached.error() != dos::kFileNotFound) return DosResult<int>::FailureOf(reached);
  // A new file takes the name as it was given.
  const std::string host = reached ? reached->host : Cp437ToUtf8(dos::NameBeforeZero(name));
  // O_TRUNC empties a file that already exists. The 0666, less the process's umask, applies only
  // to a file made here; an existing one keeps its permissions.
  const int created = openat(directory_.Fd(), host.c_str(),
                             O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (created < 0) return HostFailure<int>();
  // Bit 0 of the attribute asks for read-only. Linux checks permissions at the open, so this
  // handle can still write after the mode becomes 0444.
  if ((attribute & 1) != 0) fchmod(created, 0444);
  return created;
}

void DosFiles::FileClose(int handle) { close(handle); }

// The buffer's size is the number of bytes asked for. It comes back at that same size, so only the
// count beside it tells how much of it was read.
DosResult<BytesRead> DosFiles::FileRead(int handle, std::string buffer) {
  const DosResult<int> moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    return read(handle, buffer.data() + at, n);
  });
  if (!moved) return DosResult<BytesRead>::FailureOf(moved);
  return BytesRead{std::move(buffer), *moved};
}

DosResult<int> DosFiles::FileWrite(int handle, std::string_view data) {
  return dos::MoveBytes(data.size(), [&](std::size_t at, std::size_t n) {
    return host_.Write(handle, data.data() + at, n);
  });
}

// Positions count from 1, so position 1 is offset 0 and 101 is offset 100. A position below 1
// leaves the handle where it was.
void DosFiles::FileSeek(int handle, long position) {
  if (position < 1) return;  // before the start: DOS would fail it too
  lseek(handle, static_cast<off_t>(position - 1), SEEK_SET);
}

void DosFiles::FileSeekEnd(int handle) { lseek(handle, 0, SEEK_END); }

// The offset is a distance, so nothing is subtracted here; a negative one moves back.
void DosFiles::FileSeekRelative(int handle, long offset) {
  lseek(handle, static_cast<off_t>(offset), SEEK_CUR);
}

// Records count from 1: length 128 and number 3 give (3 - 1) * 128 = 256. Both factors are cut to
// 16 bits, so number 0 wraps to 65535, and the largest product still fits the 32 bits.
void DosFiles::FileSeekRecord(int handle, int record_length, int record_number) {
  // DOS multiplies two 16-bit words into a 32-bit offset.
  const std::uint32_t offset = static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                                   static_cast<unsigned>(record_number) - 1u)) *
                               static_cast<std::uint16_t>(record_length);
  lseek(handle, static_cast<off_t>(offset), SEEK_SET);
}

// The 1 added matches FileSeek, so a position read here can be handed back to it unchanged.
DosResult<long> DosFiles::FilePos(int handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  if (at < 0) return HostFailure<long>();
  return static_cast<long>(at) + 1;
}

// The size is found by seeking to the end, so a handle that cannot seek, such as a pipe, fails
// with kSeekError.
DosResult<long> DosFiles::FileSize(int handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  if (at < 0) return HostFailure<long>();
  const off_t end = lseek(handle, 0, SEEK_END);
  if (end < 0) return HostFailure<long>();
  // Puts back the position the handle had, which the seek to the end moved.
  lseek(handle, at, SEEK_SET);
  return dos::DosSize(end);
}

// Here length is a byte count, not a position from 1, so 0 empties the file. A length beyond the
// end makes the file grow, and the added part reads as zeros. On success the handle stands at the
// new end.
int DosFiles::FileTruncate(int handle, long length) {
  if (length < 0) return dos::kInvalidAccess;
  if (lseek(handle, static_cast<off_t>(length), SEEK_SET) < 0 ||
      ftruncate(handle, static_cast<off_t>(length)) != 0) {
    return dos::ErrorFromErrno(errno);
  }
  return 0;
}

// Unlike FileSeek, a position below 1 is reported as an error.
DosResult<int> DosFiles::FileWriteAt(int handle, long position, std::string_view data) {
  if (position < 1) return DosResult<int>::Failure(dos::kInvalidAccess, EINVAL);
  const off_t start = static_cast<off_t>(position - 1);
  return dos::MoveBytes(data.size(), [&](std::size_t at, std::size_t n) {
    // Adding at puts each piece behind the one before: for position 11, once 4 bytes are written,
    // the next goes to offset 10 + 4 = 14.
    return host_.WriteAt(handle, data.data() + at, n, start + static_cast<off_t>(at));
  });
}

DosResult<BytesRead> DosFiles::FileReadAt(int handle, long position, std::string buffer) {
  if (position < 1) return DosResult<BytesRead>::Failure(dos::kInvalidAccess, EINVAL);
  const off_t start = static_cast<off_t>(position - 1);
  const DosResult<int> moved = dos::MoveBytes(buffer.size(), [&](std::size_t at, std::size_t n) {
    // pread leaves the handle's own position alone, so these reads can be mixed with FileRead.
    return pread(handle, buffer.data() + at, n, start + static_cast<off_t>(at));
  });
  if (!moved) return DosResult<BytesRead>::FailureOf(moved);
  return BytesRead{std::move(buffer), *moved};
}

// Asks for the file's status instead of seeking as FileSize does, so the position never moves, and
// the length is not passed through DosSize.
DosResult<long long> DosFiles::FileLength(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) return HostFailure<long long>();
  return static_cast<long long>(st.st_size);
}

// One fstat gives both values, so the identity and the length belong to the same look at the file.
DosResult<FileStatus> DosFiles::HandleStatus(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) return HostFailure<FileStatus>();
  return FileStatus{IdentityOf(st), static_cast<long long>(st.st_size)};
}

DosResult<FileIdentity> DosFiles::NameIdentity(std::string_view name) {
  const DosResult<ReachedEntry> reached = directory_.Reach(name);
  if (!reached) return DosResult<FileIdentity>::FailureOf(reached);
  // As an open finds the file: through a symbolic link to where it leads.
  if (!reached->inode) return DosResult<FileIdentity>::Failure(dos::kFileNotFound, ENOENT);
  // Built as in HandleStatus, so the two can be compared to tell whether a name leads to the file
  // a handle has open.
  return IdentityOf(*reached->inode);
}

}  // namespace keldar
