// A library for LD_PRELOAD in end-to-end tests: the Nth write() into a file named
// CONFIG.AD1 (N from KELDAR_FAIL_CONFIG_WRITE) fails with EIO before any byte moves, as a
// failing disk would. Every other write goes through.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsConfigRecord(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const char* slash = std::strrchr(target, '/');
  return slash != nullptr && std::strcmp(slash + 1, "CONFIG.AD1") == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  static const long fail_at = [] {
    const char* value = std::getenv("KELDAR_FAIL_CONFIG_WRITE");
    return value != nullptr ? std::atol(value) : 0L;
  }();
  static long seen = 0;
  if (fail_at > 0 && IsConfigRecord(fd) && ++seen == fail_at) {
    errno = EIO;
    return -1;
  }
  return real(fd, data, size);
}
