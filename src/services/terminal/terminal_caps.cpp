#include "services/terminal/terminal_caps.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "services/terminal/terminfo_entry.h"
#include "services/terminal/terminfo_library.h"
#include "services/terminal/terminfo_search.h"

namespace keldar {
namespace {

// The library's longest terminal name.
constexpr std::size_t kMaxNameSize = 512;

// A string capability without its padding ("$<5>", "$<2*/>"), which only delays output on
// terminals of long ago.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

TerminalCaps CapsOf(const TerminfoEntry& entry) {
  TerminalCaps caps;
  caps.described = true;
  caps.colours = entry.colours > 0 ? entry.colours : 0;
  caps.mouse = !WithoutPadding(entry.kmous).empty();
  caps.acsc = WithoutPadding(entry.acsc);
  caps.smacs = WithoutPadding(entry.smacs);
  caps.rmacs = WithoutPadding(entry.rmacs);
  caps.enacs = WithoutPadding(entry.enacs);
  return caps;
}

// The file's first bytes, as many as the library reads; nothing when it cannot be read.
std::optional<std::string> ReadDescriptionFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Room for the most the library reads, not filled first: a description is a few pages.
  const std::unique_ptr<char[]> buffer(new char[kTerminfoReadLimit]);
  std::size_t got = 0;
  while (got < kTerminfoReadLimit) {
    const ssize_t n = read(fd, buffer.get() + got, kTerminfoReadLimit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got == 0) return std::nullopt;
  return std::string(buffer.get(), got);
}

}  // namespace

std::optional<TerminalCaps> ReadTerminfoDirectly(const std::string& term,
                                                 const TerminfoEnvironment& env) {
  // Names the library refuses, or looks up in a way not followed here.
  if (term.empty() || term == "." || term == ".." || term.size() > kMaxNameSize ||
      term.find_first_of("/:") != std::string::npos) {
    return std::nullopt;
  }
  const std::optional<std::vector<std::string>> places = TerminfoPlaces(env);
  if (!places) return std::nullopt;
  for (const std::string& directory : *places) {
    const std::string path = TerminfoFile(directory, term);
    if (path.size() + 1 > PATH_MAX) return std::nullopt;
    const std::optional<std::string> bytes = ReadDescriptionFile(path);
    if (!bytes) continue;
    // The first description found is the one; the library looks further only past one it
    // finds garbled, and refuses a generic or hard-copy terminal: left to it.
    const std::optional<TerminfoEntry> entry = ParseTerminfoEntry(*bytes);
    if (!entry || entry->generic || entry->hard_copy) return std::nullopt;
    return CapsOf(*entry);
  }
  return std::nullopt;
}

TerminalCaps ReadTerminfoByLibrary(const std::string& term, int fd) {
  if (term.empty()) return {};
  const std::optional<TerminfoEntry> entry = ReadWithTerminfoLibrary(term, fd);
  return entry ? CapsOf(*entry) : TerminalCaps{};
}

TerminalCaps ReadTerminalCaps(const std::string& term, int fd) {
  if (term.empty()) return {};
  if (std::optional<TerminalCaps> caps =
          ReadTerminfoDirectly(term, TerminfoEnvironmentOfProcess())) {
    return *caps;
  }
  return ReadTerminfoByLibrary(term, fd);
}

bool ShowsColours(const TerminalCaps& caps, const char* no_color) {
  if (no_color != nullptr && no_color[0] != '\0') return false;
  return !caps.described || caps.colours >= 8;
}

}  // namespace keldar
