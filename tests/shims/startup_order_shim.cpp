// A library for LD_PRELOAD in end-to-end tests: notes in the file named by
// KELDAR_STARTUP_LOG, one line each and in order, the first write to a terminal ("screen",
// with " after libasound" when libasound was loaded by then), the first dlopen of
// libasound ("sound library"; ALSA's own loads of its modules follow), each console tone
// request ("console tone") and
// each locale category taken from the environment ("locale LC_CTYPE", "locale LC_ALL").
// Every call goes on to the system unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/kd.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Write = ssize_t (*)(int, const void*, size_t);

Write RealWrite() {
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  return real;
}

void Note(const char* line) {
  const char* path = std::getenv("KELDAR_STARTUP_LOG");
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t n = RealWrite()(fd, line, std::strlen(line));
  close(fd);
}

bool AlsaLoaded() {
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static bool screen_seen = false;
  if (!screen_seen && isatty(fd)) {
    screen_seen = true;
    Note(AlsaLoaded() ? "screen after libasound\n" : "screen\n");
  }
  return RealWrite()(fd, data, size);
}

extern "C" void* dlopen(const char* file, int mode) noexcept {
  using Open = void* (*)(const char*, int);
  static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  static bool alsa_seen = false;
  const bool loads = file != nullptr && (mode & RTLD_NOLOAD) == 0;
  if (!alsa_seen && loads && std::strstr(file, "libasound") != nullptr) {
    alsa_seen = true;
    Note("sound library\n");
  }
  return real(file, mode);
}

extern "C" char* setlocale(int category, const char* locale) noexcept {
  using SetLocale = char* (*)(int, const char*);
  static const SetLocale real = reinterpret_cast<SetLocale>(dlsym(RTLD_NEXT, "setlocale"));
  if (locale != nullptr && locale[0] == '\0') {
    const char* name = category == LC_ALL        ? "LC_ALL"
                       : category == LC_CTYPE    ? "LC_CTYPE"
                       : category == LC_MESSAGES ? "LC_MESSAGES"
                                                 : "another category";
    Note(("locale " + std::string(name) + "\n").c_str());
  }
  return real(category, locale);
}

extern "C" int ioctl(int fd, unsigned long request, ...) {
  using Ioctl = int (*)(int, unsigned long, ...);
  static const Ioctl real = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (request == KDMKTONE) Note("console tone\n");
  return real(fd, request, argument);
}
