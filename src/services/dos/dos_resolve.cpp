// DOS names to host paths: drive Z: is "/", parts are found one by one, exactly first,
// then by their code page 437 rendering, then without regard to ASCII case.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_names.h"

namespace keldar::dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

std::string Join(const std::string& dir, const std::string& entry) {
  if (dir.empty()) return entry;
  if (dir.back() == '/') return dir + entry;
  return dir + "/" + entry;
}

struct Part {
  std::size_t begin;
  std::size_t end;
};

// The entries of one directory with their code page 437 renderings, read once when the
// first part in that directory needs a scan.
class Listing {
 public:
  explicit Listing(std::string dir) : dir_(std::move(dir)) {}

  // 0 and the host name of the one entry rendered as `part`, else 2 (none, several, or a
  // directory that can be searched but not read).
  int Find(std::string_view part, std::string& found) {
    if (!loaded_) Load();
    if (unreadable_) return kFileNotFound;
    const Entry* exact = nullptr;
    const Entry* folded = nullptr;
    int exact_count = 0;
    int folded_count = 0;
    for (const Entry& e : entries_) {
      if (e.shown == part) {
        exact = &e;
        ++exact_count;
      } else if (EqualIgnoringAsciiCase(e.shown, part)) {
        folded = &e;
        ++folded_count;
      }
    }
    // Two entries that show alike cannot be told apart: neither is taken.
    const Entry* pick = exact_count > 0 ? (exact_count == 1 ? exact : nullptr)
                                        : (folded_count == 1 ? folded : nullptr);
    if (pick == nullptr) return kFileNotFound;
    found = pick->host;
    return 0;
  }

 private:
  struct Entry {
    std::string host;
    std::string shown;
  };

  void Load() {
    loaded_ = true;
    DIR* dir = opendir(dir_.empty() ? "." : dir_.c_str());
    if (dir == nullptr) {
      unreadable_ = true;
      return;
    }
    while (const dirent* d = readdir(dir)) {
      const std::string_view name(d->d_name);
      if (name == "." || name == "..") continue;
      entries_.push_back({std::string(name), Utf8ToCp437(name)});
    }
    closedir(dir);
  }

  std::string dir_;
  bool loaded_ = false;
  bool unreadable_ = false;
  std::vector<Entry> entries_;
};

// 0 and the host name of `part` inside `dir`; 2 when there is none; else a DOS number.
int FindPart(const std::string& dir, std::string_view part, std::optional<Listing>& listing,
             std::string& found) {
  const std::string exact = Cp437ToUtf8(part);
  if (exact.size() > NAME_MAX) return kFileNotFound;
  const std::string path = Join(dir, exact);
  if (path.size() >= PATH_MAX) return kPathNotFound;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    found = exact;
    return 0;
  }
  if (errno != ENOENT) return ErrorFromErrno(errno);
  if (!listing) listing.emplace(dir);
  return listing->Find(part, found);
}

}  // namespace

int ResolvePath(std::string_view name, std::string& host) {
  // A Linux path has room for PATH_MAX bytes; a longer name cannot name a file here.
  if (name.size() >= PATH_MAX) return kPathNotFound;
  std::size_t pos = 0;
  if (name.size() >= 2 && name[1] == ':') {
    if ((name[0] | 0x20) != 'z') return kInvalidDrive;
    pos = 2;
  }
  std::string path;
  if (pos < name.size() && IsSeparator(name[pos])) path = "/";

  std::vector<Part> parts;
  while (pos < name.size()) {
    while (pos < name.size() && IsSeparator(name[pos])) ++pos;
    const std::size_t begin = pos;
    while (pos < name.size() && !IsSeparator(name[pos])) ++pos;
    if (pos > begin) parts.push_back({begin, pos});
  }

  std::size_t i = 0;
  while (i < parts.size()) {
    std::optional<Listing> listing;
    std::string found;
    int error = kFileNotFound;
    std::size_t j = i;
    // A part that is not there may be the first piece of a host name that holds a "\".
    for (; j < parts.size(); ++j) {
      if (j > i) {
        const std::string_view gap =
            name.substr(parts[j - 1].end, parts[j].begin - parts[j - 1].end);
        if (gap.find('/') != std::string_view::npos) break;
        if (parts[j].end - parts[i].begin > NAME_MAX) break;
      }
      error = FindPart(path, name.substr(parts[i].begin, parts[j].end - parts[i].begin), listing,
                       found);
      if (error != kFileNotFound) break;
    }
    if (error == kFileNotFound) {
      if (i + 1 < parts.size()) return kPathNotFound;
      host = Join(path, Cp437ToUtf8(name.substr(parts[i].begin, parts[i].end - parts[i].begin)));
      return host.size() >= PATH_MAX ? kPathNotFound : kFileNotFound;
    }
    if (error != 0) return error;
    path = Join(path, found);
    i = j + 1;
  }
  if (path.size() >= PATH_MAX) return kPathNotFound;
  host = path.empty() ? "." : path;
  return 0;
}

}  // namespace keldar::dos
