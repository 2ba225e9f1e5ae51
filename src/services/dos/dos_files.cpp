// The DOS file-handle services over Linux file descriptors: existence, open, create,
// close, read, write, seeks, position, size and truncation.
#include "services/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "services/dos/dos_names.h"

namespace keldar {
namespace {

bool IsRefusedType(mode_t mode) { return S_ISDIR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

// The host's cause of the last failed open, kept for LastOpenFailure.
int last_open_errno = 0;

int RefuseType(mode_t mode) {
  last_open_errno = S_ISDIR(mode) ? EISDIR : EINVAL;
  return dos::kAccessDenied;
}

// The write fault of FailNthWrite: writes left before it, how many fail, and how.
struct WriteFault {
  int countdown = 0;
  int failing = 0;
  int err = 0;
  int moved = 0;
} write_fault;

// Counts a write against the fault; true when this one is to fail.
bool NextWriteFails() {
  if (write_fault.countdown > 0 && --write_fault.countdown > 0) return false;
  if (write_fault.failing == 0) return false;
  --write_fault.failing;
  return true;
}

// Opens a resolved host path as a DOS handle: regular files and devices only.
// O_NONBLOCK keeps the open itself from waiting on a device. Files block again for their
// reads and writes; a character device stays non-blocking, so that a name leading to a
// terminal or a similar device can never make the program wait for its input.
int OpenHost(const std::string& host, int flags, int& fd) {
  struct stat st;
  if (stat(host.c_str(), &st) == 0 && IsRefusedType(st.st_mode)) return RefuseType(st.st_mode);
  const int opened = open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (opened < 0) {
    last_open_errno = errno;
    return dos::ErrorFromErrno(errno);
  }
  if (fstat(opened, &st) != 0 || IsRefusedType(st.st_mode)) {
    close(opened);
    return RefuseType(st.st_mode);
  }
  const int status = fcntl(opened, F_GETFL);
  if (status >= 0 && !S_ISCHR(st.st_mode)) fcntl(opened, F_SETFL, status & ~O_NONBLOCK);
  fd = opened;
  return 0;
}

// The host path of a caller's name, which ends at its first zero byte; an empty name
// names no file.
int ResolveName(const std::string& name, std::string& host) {
  const std::string_view dos_name = dos::NameBeforeZero(name);
  if (dos_name.empty()) return dos::kPathNotFound;
  return dos::ResolvePath(dos_name, host);
}

// Opens an existing file by its DOS name; never creates or empties one.
int OpenDosName(const std::string& name, int access, int& fd) {
  std::string host;
  const int error = ResolveName(name, host);
  if (error != 0) return error;
  switch (access & 3) {
    case kAccessRead: return OpenHost(host, O_RDONLY, fd);
    case kAccessWrite: return OpenHost(host, O_WRONLY, fd);
    case kAccessReadWrite: return OpenHost(host, O_RDWR, fd);
    default: return dos::kInvalidAccess;
  }
}

bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// The shared rule of reads and writes: all bytes moved gives 0; fewer (end of file, a full
// disk) gives -1 with the true count; a failure before any byte moved gives its DOS number.
template <typename Transfer>
void MoveBytes(std::size_t length, Transfer transfer, int& count, int& error) {
  if (length == 0) {
    count = 0;
    error = -1;
    return;
  }
  std::size_t done = 0;
  int failure = 0;
  while (done < length) {
    const ssize_t moved = transfer(done, length - done);
    if (moved > 0) {
      done += static_cast<std::size_t>(moved);
    } else if (moved == 0) {
      break;
    } else if (errno != EINTR) {
      failure = errno;
      break;
    }
  }
  if (failure != 0 && done == 0 && !IsDiskFull(failure)) {
    count = 0;
    error = dos::ErrorFromErrno(failure);
    return;
  }
  count = static_cast<int>(done);
  error = done == length ? 0 : -1;
}

}  // namespace

void FileExists(const std::string& name, int& result) { result = FileExists(name); }

int FileExists(const std::string& name) {
  int fd = -1;
  if (OpenDosName(name, kAccessRead, fd) != 0) return 0;
  close(fd);
  return -1;
}

void FileOpen(const std::string& name, const int& access, const int& /*sharing*/, int& handle,
              int& error) {
  // Sharing modes are accepted; nothing on Linux enforces them between programs.
  int fd = -1;
  error = OpenDosName(name, access, fd);
  if (error == 0) handle = fd;
}

void FileCreate(const std::string& name, const int& attribute, int& handle, int& error) {
  std::string host;
  error = ResolveName(name, host);
  if (error != 0 && error != dos::kFileNotFound) return;
  int fd = -1;
  error = OpenHost(host, O_RDWR | O_CREAT | O_TRUNC, fd);
  if (error != 0) return;
  if ((attribute & 1) != 0) fchmod(fd, 0444);
  handle = fd;
}

void FileClose(const int& handle) { close(handle); }

void FileRead(const int& handle, std::string& buffer, int& count, int& error) {
  MoveBytes(
      buffer.size(),
      [&](std::size_t at, std::size_t n) { return read(handle, buffer.data() + at, n); }, count,
      error);
}

void FileWrite(const int& handle, const std::string& data, int& count, int& error) {
  const bool faulty = NextWriteFails();
  const std::size_t allowed =
      faulty ? std::min(data.size(), static_cast<std::size_t>(std::max(write_fault.moved, 0)))
             : data.size();
  MoveBytes(
      data.size(),
      [&](std::size_t at, std::size_t n) -> ssize_t {
        if (at >= allowed) {
          errno = write_fault.err;
          return -1;
        }
        return write(handle, data.data() + at, std::min(n, allowed - at));
      },
      count, error);
}

void FileSeek(const int& handle, const long& position) {
  if (position < 1) return;  // before the start: DOS would fail it too
  lseek(handle, static_cast<off_t>(position - 1), SEEK_SET);
}

void FileSeekEnd(const int& handle) { lseek(handle, 0, SEEK_END); }

void FileSeekRelative(const int& handle, const long& offset) {
  lseek(handle, static_cast<off_t>(offset), SEEK_CUR);
}

void FileSeekRecord(const int& handle, const int& record_length, const int& record_number) {
  // DOS multiplies two 16-bit words into a 32-bit offset.
  const std::uint32_t offset = static_cast<std::uint32_t>(static_cast<std::uint16_t>(
                                   static_cast<unsigned>(record_number) - 1u)) *
                               static_cast<std::uint16_t>(record_length);
  lseek(handle, static_cast<off_t>(offset), SEEK_SET);
}

void FilePos(const int& handle, long& position) { position = FilePos(handle); }

long FilePos(const int& handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  return at < 0 ? 0 : static_cast<long>(at) + 1;
}

void FileSize(const int& handle, long& size) { size = FileSize(handle); }

long FileSize(const int& handle) {
  const off_t at = lseek(handle, 0, SEEK_CUR);
  if (at < 0) return 0;
  const off_t end = lseek(handle, 0, SEEK_END);
  lseek(handle, at, SEEK_SET);
  return end < 0 ? 0 : static_cast<long>(end);
}

void FileTruncate(const int& handle, const long& length, int& error) {
  if (length < 0) {
    error = dos::kInvalidAccess;
    return;
  }
  if (lseek(handle, static_cast<off_t>(length), SEEK_SET) < 0 ||
      ftruncate(handle, static_cast<off_t>(length)) != 0) {
    error = dos::ErrorFromErrno(errno);
    return;
  }
  error = 0;
}

void LastOpenFailure(std::string& reason) {
  reason = std::strerror(last_open_errno != 0 ? last_open_errno : EIO);
}

void FailNthWrite(const int& nth, const int& err, const int& moved, const int& count) {
  write_fault = {std::max(nth, 0), nth > 0 ? std::max(count, 0) : 0, err, moved};
}

void ResolveDosName(const std::string& name, std::string& host_path, int& error) {
  std::string host;
  error = ResolveName(name, host);
  if (error == 0) host_path = host;
}

}  // namespace keldar
