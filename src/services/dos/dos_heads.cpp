// The starts of many listed files read at once, on a few threads: listing a large
// directory takes a fraction of the time one thread would take.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "services/core/signal_hold.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_open.h"
#include "services/dos/dos_size.h"
#include "services/dos/dos_transfer.h"

namespace keldar {

namespace {

using dos::DosSize;
using dos::ErrorFromErrno;
using dos::MoveBytes;

// More threads than this gain little: the file system's own locks take over.
constexpr std::size_t kMostThreads = 12;
// Fewer files than this for each thread are read sooner by fewer threads.
constexpr std::size_t kFilesPerThread = 256;
// The files a thread takes at a time.
constexpr std::size_t kBatch = 64;

// The processors this process may run on.
std::size_t Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
}

// What a host name of the directory leads to, as reaching its DOS name finds it: a symbolic
// link that leads nowhere is an entry without an inode.
DosResult<ReachedEntry> LookAt(int dir, std::string host) {
  struct stat st;
  if (fstatat(dir, host.c_str(), &st, 0) == 0) return ReachedEntry{std::move(host), st};
  const int err = errno;
  if (err == ENOENT && fstatat(dir, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    return ReachedEntry{std::move(host), std::nullopt};
  }
  return DosResult<ReachedEntry>::Failure(ErrorFromErrno(err), err);
}

// The size of a file, by its entry where it is a regular file, else by its end.
DosResult<FileHead> SizeOfListedFile(int dir, std::string host) {
  const DosResult<ReachedEntry> reached = LookAt(dir, std::move(host));
  if (!reached) return DosResult<FileHead>::FailureOf(reached);
  if (reached->inode && S_ISREG(reached->inode->st_mode)) {
    return FileHead{DosSize(reached->inode->st_size), {}};
  }
  const DosResult<dos::OpenedToRead> opened = dos::OpenEntryToRead(dir, *reached);
  if (!opened) return DosResult<FileHead>::FailureOf(opened);
  close(opened->fd);
  return FileHead{opened->size, {}};
}

// The size and the first bytes of a file, as ReadFileHead reads them. A listed name was a
// file when it was read: it is opened at once and looked at through its descriptor, which
// saves a second walk of the directory for each.
DosResult<FileHead> HeadOfListedFile(int dir, const std::string& host, long position,
                                     std::size_t length) {
  const int fd = openat(dir, host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return DosResult<FileHead>::Failure(ErrorFromErrno(errno), errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return DosResult<FileHead>::Failure(ErrorFromErrno(err), err);
  }
  if (const std::optional<DosResult<int>> refused = dos::RefusedKind(st.st_mode)) {
    close(fd);
    return DosResult<FileHead>::FailureOf(*refused);
  }
  // As ReadFileHead reads: a regular file at the position, a device moved to it; a device
  // tells its size by its end.
  const bool regular = S_ISREG(st.st_mode);
  const off_t from = static_cast<off_t>(std::max(position, 1L) - 1);
  FileHead head{DosSize(regular ? st.st_size : lseek(fd, 0, SEEK_END)),
                {std::string(length, ' '), 0}};
  if (!regular) lseek(fd, from, SEEK_SET);
  char* const buffer = head.read.buffer.data();
  const DosResult<int> moved = MoveBytes(length, [&](std::size_t at, std::size_t n) {
    return regular ? pread(fd, buffer + at, n, from + static_cast<off_t>(at))
                   : read(fd, buffer + at, n);
  });
  if (moved) head.read.count = *moved;
  close(fd);
  return head;
}

}  // namespace

std::vector<DosResult<FileHead>> DosFiles::ReadListedFiles(const dos::ListedNames& names,
                                                           const std::vector<std::size_t>& places,
                                                           long position, std::size_t length) {
  const int dir = directory_.Fd();
  std::vector<DosResult<FileHead>> read(places.size(),
                                        DosResult<FileHead>::Failure(dos::kFileNotFound));
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (;;) {
      const std::size_t first = next.fetch_add(kBatch);
      if (first >= places.size()) return;
      const std::size_t end = std::min(first + kBatch, places.size());
      for (std::size_t i = first; i < end; ++i) {
        read[i] = length == 0 ? SizeOfListedFile(dir, names.Host(places[i]))
                              : HeadOfListedFile(dir, names.Host(places[i]), position, length);
      }
    }
  };
  const std::size_t threads =
      std::min({kMostThreads, Processors(), places.size() / kFilesPerThread + 1});
  std::vector<std::thread> helpers;
  {
    // The helpers are made with the signals held, and so hold them all their life.
    const SignalHold hold;
    for (std::size_t k = 1; k < threads; ++k) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // the threads there are do the rest
      }
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return read;
}

}  // namespace keldar
