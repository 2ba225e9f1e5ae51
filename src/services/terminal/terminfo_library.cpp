#include "services/terminal/terminfo_library.h"

#include <dlfcn.h>

// The library's header defines a macro for every capability name; it stays in this file.
#include <term.h>

namespace keldar {
namespace {

// The ABI the header describes; the second name is that of a library built with its
// terminfo part inside.
constexpr const char* kSonames[] = {"libtinfo.so.6", "libncursesw.so.6"};

// The entry points used.
struct TerminfoLibrary {
  decltype(&::setupterm) setupterm;
  decltype(&::tigetnum) tigetnum;
  decltype(&::tigetstr) tigetstr;
  decltype(&::set_curterm) set_curterm;
  decltype(&::del_curterm) del_curterm;
};

template <typename F>
F Find(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

std::optional<TerminfoLibrary> LoadTerminfoLibrary() {
  for (const char* soname : kSonames) {
    // Never closed: the library keeps what it read of its database for the next call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    const TerminfoLibrary tinfo{
        Find<decltype(&::setupterm)>(library, "setupterm"),
        Find<decltype(&::tigetnum)>(library, "tigetnum"),
        Find<decltype(&::tigetstr)>(library, "tigetstr"),
        Find<decltype(&::set_curterm)>(library, "set_curterm"),
        Find<decltype(&::del_curterm)>(library, "del_curterm"),
    };
    if (tinfo.setupterm != nullptr && tinfo.tigetnum != nullptr && tinfo.tigetstr != nullptr &&
        tinfo.set_curterm != nullptr && tinfo.del_curterm != nullptr) {
      return tinfo;
    }
  }
  return std::nullopt;
}

std::string StringCap(const TerminfoLibrary& tinfo, const char* name) {
  const char* value = tinfo.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace

std::optional<TerminfoEntry> ReadWithTerminfoLibrary(const std::string& term, int fd) {
  const std::optional<TerminfoLibrary> tinfo = LoadTerminfoLibrary();
  if (!tinfo) return std::nullopt;
  int status = 0;
  // With a status to fill, the library prints nothing of its own. A terminal refused as
  // generic or hard-copy may still have been made the current one.
  if (tinfo->setupterm(term.c_str(), fd, &status) != 0) {  // 0: the library's OK
    tinfo->del_curterm(tinfo->set_curterm(nullptr));
    return std::nullopt;
  }
  TerminfoEntry entry;
  entry.colours = tinfo->tigetnum("colors");
  entry.kmous = StringCap(*tinfo, "kmous");
  entry.acsc = StringCap(*tinfo, "acsc");
  entry.smacs = StringCap(*tinfo, "smacs");
  entry.rmacs = StringCap(*tinfo, "rmacs");
  entry.enacs = StringCap(*tinfo, "enacs");
  // The library keeps the description it read as its current one; nothing else needs it.
  tinfo->del_curterm(tinfo->set_curterm(nullptr));
  return entry;
}

}  // namespace keldar
