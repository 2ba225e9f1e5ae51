// A library for LD_PRELOAD in end-to-end tests: each read of a directory's entries
// (getdents64) takes KELDAR_SLOW_DIR_MS milliseconds and gives at most KELDAR_SLOW_DIR_BYTES
// bytes of them, so that even a small directory is read slowly, in many batches, as a large
// one or one on a slow file system is. Without the variables every call goes on unchanged.
#include <dirent.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>

namespace {

long Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::atol(value);
}

}  // namespace

extern "C" ssize_t getdents64(int fd, void* buffer, size_t size) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "getdents64"));
  const long ms = Setting("KELDAR_SLOW_DIR_MS");
  const long most = Setting("KELDAR_SLOW_DIR_BYTES");
  if (ms > 0) {
    timespec wait{ms / 1000, (ms % 1000) * 1'000'000};
    while (nanosleep(&wait, &wait) != 0) {
    }
  }
  return real(fd, buffer, most > 0 ? std::min(size, static_cast<size_t>(most)) : size);
}
