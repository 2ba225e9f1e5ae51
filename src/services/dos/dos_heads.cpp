// Reads the heads of many listed files on a few threads at once, so that listing a large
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

namespace keldar {

namespace {

using dos::DosSize;
using dos::ErrorFromErrno;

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

// A listed file opened for reading as OpenEntryToRead opens it. The name was a file when
// the directory was read, so it is opened at once and looked at through its descriptor:
// that saves a second walk of the directory for each file.
DosResult<dos::OpenedToRead> OpenListedFile(int dir, const std::string& host) {
  const int fd = openat(dir, host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return DosResult<dos::OpenedToRead>::Failure(ErrorFromErrno(errno), errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return DosResult<dos::OpenedToRead>::Failure(ErrorFromErrno(err), err);
  }
  if (const std::optional<DosResult<int>> refused = dos::RefusedKind(st.st_mode)) {
    close(fd);
    return DosResult<dos::OpenedToRead>::FailureOf(*refused);
  }
  // A device tells its size by its end.
  const bool regular = S_ISREG(st.st_mode);
  return dos::OpenedToRead{fd, DosSize(regular ? st.st_size : lseek(fd, 0, SEEK_END)), regular};
}

}  // namespace

std::vector<DosResult<FileHead>> DosFiles::ReadListedFiles(const dos::ListedNames& names,
                                                           const std::vector<std::size_t>& places,
                                                           long position, std::size_t length) {
  const int dir = directory_.Fd();
  std::vector<DosResult<FileHead>> read(places.size(),
                                        DosResult<FileHead>::Failure(dos::kFileNotFound));
  // The threads share only what reads the directory through its descriptor and changes
  // nothing.
  const auto size_of = [&](std::string host) -> DosResult<FileHead> {
    const DosResult<ReachedEntry> reached = directory_.Look(std::move(host));
    if (!reached) return DosResult<FileHead>::FailureOf(reached);
    const DosResult<long> size = SizeOfEntry(*reached);
    if (!size) return DosResult<FileHead>::FailureOf(size);
    return FileHead{*size, {}};
  };
  const auto head_of = [&](const std::string& host) -> DosResult<FileHead> {
    const DosResult<dos::OpenedToRead> opened = OpenListedFile(dir, host);
    if (!opened) return DosResult<FileHead>::FailureOf(opened);
    return ReadOpenedFile(*opened, position, std::string(length, ' '));
  };
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (;;) {
      const std::size_t first = next.fetch_add(kBatch);
      if (first >= places.size()) return;
      const std::size_t end = std::min(first + kBatch, places.size());
      for (std::size_t i = first; i < end; ++i) {
        read[i] = length == 0 ? size_of(names.Host(places[i])) : head_of(names.Host(places[i]));
      }
    }
  };
  const std::size_t threads =
      std::min({kMostThreads, Processors(), places.size() / kFilesPerThread + 1});
  std::vector<std::thread> helpers;
  {
    // The helpers start while the signals are held, so they hold them all their life and
    // the caller's thread takes them.
    const SignalHold hold;
    for (std::size_t k = 1; k < threads; ++k) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // the threads already started do the rest
      }
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return read;
}

}  // namespace keldar
