// A library for LD_PRELOAD in end-to-end tests: writes into a file named CONFIG.AD1
// (write() and pwrite(), counted together from 1) fail or wait on cue, as a failing or a
// slow disk would, and its opens for writing can be refused, as for a read-only file
// where the test cannot make one. Every other write and open goes through.
//
//   KELDAR_FAIL_CONFIG_WRITE  which writes fail with EIO: a comma-separated list of "N"
//                             (the Nth, before any byte moves), "N/M" (the Nth, once its
//                             first M bytes are in), "N+" or "N+/M" (the Nth and every
//                             one after it)
//   KELDAR_SLOW_CONFIG_WRITE  "N:MS": the Nth write waits MS milliseconds before it goes
//                             on (or fails)
//   KELDAR_CONFIG_WRITE_MARK  a file that the slowed write fills with the process id when
//                             its wait begins, for a test to act on meanwhile
//   KELDAR_REFUSE_CONFIG_OPEN the errno number with which every open of CONFIG.AD1 for
//                             writing fails (13 for EACCES, 30 for EROFS)
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Write = ssize_t (*)(int, const void*, size_t);
using WriteAt = ssize_t (*)(int, const void*, size_t, off_t);

struct Failing {
  long first;
  bool onward;
  long moved;
};

struct Plan {
  std::vector<Failing> failing;
  long slow_nth = 0;
  long slow_ms = 0;
  std::string mark;
  int open_refusal = 0;
};

Plan ReadPlan() {
  Plan plan;
  if (const char* fail = std::getenv("KELDAR_FAIL_CONFIG_WRITE")) {
    const std::string list = fail;
    std::size_t at = 0;
    while (at < list.size()) {
      std::size_t end = list.find(',', at);
      if (end == std::string::npos) end = list.size();
      const std::string item = list.substr(at, end - at);
      Failing f{std::atol(item.c_str()), item.find('+') != std::string::npos, 0};
      const std::size_t slash = item.find('/');
      if (slash != std::string::npos) f.moved = std::atol(item.c_str() + slash + 1);
      if (f.first > 0) plan.failing.push_back(f);
      at = end + 1;
    }
  }
  if (const char* slow = std::getenv("KELDAR_SLOW_CONFIG_WRITE")) {
    plan.slow_nth = std::atol(slow);
    if (const char* colon = std::strchr(slow, ':')) plan.slow_ms = std::atol(colon + 1);
  }
  if (const char* mark = std::getenv("KELDAR_CONFIG_WRITE_MARK")) plan.mark = mark;
  if (const char* refusal = std::getenv("KELDAR_REFUSE_CONFIG_OPEN")) {
    plan.open_refusal = std::atoi(refusal);
  }
  return plan;
}

const Plan& ThePlan() {
  static const Plan plan = ReadPlan();
  return plan;
}

Write RealWrite() {
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  return real;
}

WriteAt RealWriteAt() {
  static const WriteAt real = reinterpret_cast<WriteAt>(dlsym(RTLD_NEXT, "pwrite"));
  return real;
}

// True when the path's last part is CONFIG.AD1.
bool NamesConfigRecord(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return std::strcmp(slash != nullptr ? slash + 1 : path, "CONFIG.AD1") == 0;
}

bool IsConfigRecord(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return NamesConfigRecord(target);
}

// The process id in the mark file, put there whole (written aside, then renamed).
void Mark(const std::string& path) {
  const std::string aside = path + ".new";
  const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string pid = std::to_string(getpid());
  [[maybe_unused]] const ssize_t n = RealWrite()(fd, pid.data(), pid.size());
  close(fd);
  rename(aside.c_str(), path.c_str());
}

void SleepMs(long ms) {
  timespec left{ms / 1000, (ms % 1000) * 1'000'000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// How many bytes of a write into the record may move before it fails; -1: it does not fail.
long Planned(long nth) {
  const Plan& plan = ThePlan();
  if (nth == plan.slow_nth && plan.slow_ms > 0) {
    if (!plan.mark.empty()) Mark(plan.mark);
    SleepMs(plan.slow_ms);
  }
  for (const Failing& f : plan.failing) {
    if (nth == f.first || (f.onward && nth > f.first)) return f.moved;
  }
  return -1;
}

long writes_seen = 0;

template <typename Transfer>
ssize_t Shimmed(int fd, size_t size, Transfer transfer) {
  if (!IsConfigRecord(fd)) return transfer(size);
  const long moved = Planned(++writes_seen);
  if (moved < 0) return transfer(size);
  if (moved > 0) transfer(std::min(size, static_cast<size_t>(moved)));
  errno = EIO;
  return -1;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  return Shimmed(fd, size, [&](size_t n) { return RealWrite()(fd, data, n); });
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  return Shimmed(fd, size, [&](size_t n) { return RealWriteAt()(fd, data, n, offset); });
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  return pwrite(fd, data, size, offset);
}

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

// The mode argument that an open with these flags takes after them, 0 when it takes none.
mode_t ModeArgument(int flags, va_list args) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? va_arg(args, mode_t) : 0;
}

// The real openat(), refused for CONFIG.AD1 opened for writing when the plan says so.
int OpenAtAsPlanned(int dir, const char* path, int flags, mode_t mode) {
  const int refusal = ThePlan().open_refusal;
  if (refusal != 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_RDONLY &&
      NamesConfigRecord(path)) {
    errno = refusal;
    return -1;
  }
  static const OpenAt real = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, "openat"));
  return real(dir, path, flags, mode);
}

}  // namespace

// keldar opens every file of its directory with openat().
extern "C" int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  return OpenAtAsPlanned(dir, path, flags, mode);
}

// The same function under the name that 64-bit file offsets by request give it.
extern "C" int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));
