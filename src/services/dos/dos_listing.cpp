// The held listing of one directory, and the opening of every directory read.
#include "services/dos/dos_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "services/dos/dos_names.h"

namespace keldar::dos {
namespace {

// A change made within this long before a read began may carry the same time stamp as a
// change made just after it (file systems stamp with a clock that moves in ticks), so a
// listing read that soon after a change is used once and then read again.
constexpr long kStampSettlesNs = 100'000'000;

// Letters alone decide: "Readme" mixes, while "README", "readme" and "R2" do not.
bool MixesCases(std::string_view name) {
  bool upper = false;
  bool lower = false;
  for (char c : name) {
    upper = upper || (c >= 'A' && c <= 'Z');
    lower = lower || (c >= 'a' && c <= 'z');
  }
  return upper && lower;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The size is left out. The change time is compared as well because a program can set the
// modification time back.
bool SameStamp(const DirectoryStamp& a, const DirectoryStamp& b) {
  return a.device == b.device && a.inode == b.inode && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

// True when `when` lies more than the settling time before `began`.
bool SettledBefore(const timespec& when, const timespec& began) {
  const long long when_ns = static_cast<long long>(when.tv_sec) * 1'000'000'000 + when.tv_nsec;
  const long long began_ns = static_cast<long long>(began.tv_sec) * 1'000'000'000 + began.tv_nsec;
  // With a read begun at 5.000 s, a change at 4.899 s is settled and one at 4.900 s is not, nor is
  // any later than the start.
  return when_ns < began_ns - kStampSettlesNs;
}

DirectoryStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_size};
}

}  // namespace

// counts_ takes its size from the member patterns_, not the moved-from parameter, so patterns_
// must stay declared first.
CoveredNames::CoveredNames(std::vector<FieldBytes> patterns)
    : patterns_(std::move(patterns)), counts_(patterns_.size(), 0) {
  for (std::size_t i = 0; i < patterns_.size() && i < 32; ++i) open_ |= 1u << i;
}

void CoveredNames::Keep(unsigned patterns, std::string_view name, std::string_view host,
                        unsigned char type) {
  unsigned kept = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    if (((patterns & open_) >> i & 1u) == 0) continue;
    if (++counts_[i] <= kMostPerPattern) {
      kept |= 1u << i;
    } else {
      // The 1025th match closes the pattern: with an entry left out, its absence would no longer
      // prove a name missing. Entries kept earlier still carry the bit until Sort.
      open_ &= ~(1u << i);
    }
  }
  // An entry matching several open patterns is stored once, with a bit for each.
  if (kept != 0) entries_.push_back({std::string(name), std::string(host), type, kept});
}

void CoveredNames::Sort() {
  // An entry stays while at least one of its patterns is open, so one kept for patterns 0 and 1
  // outlives the closing of 0.
  std::erase_if(entries_, [&](const Entry& e) { return (e.patterns & open_) == 0; });
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

// An empty answer means unknown, not missing. The fields fold case but the search compares exact
// bytes, so the name must come in upper case. The entry pointer leads into entries_ and lasts only
// until the next Hold replaces them.
CoveredNames::Answer CoveredNames::Find(std::string_view name) const {
  const std::optional<FieldBytes> fields = FieldBytesOf83(name);
  if (!fields || name == "." || name == "..") return {};
  bool covered = false;
  for (std::size_t i = 0; i < patterns_.size() && !covered; ++i) {
    covered = (open_ >> i & 1u) != 0 && FieldsMatch(patterns_[i], *fields);
  }
  if (!covered) return {};
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), name,
                       [](const Entry& e, std::string_view key) { return e.name < key; });
  return {true, it != entries_.end() && it->name == name ? &*it : nullptr};
}

DIR* HeldListing::OpenDirectory(const std::string& dir) { return host_.OpenDirectory(dir.c_str()); }

void MixedCaseNames::Offer(std::string_view name) {
  if (!MixesCases(name)) return;
  // An offset stays right when bytes_ grows and moves; a pointer would not. "Ab" and "Cd" start at
  // 0 and 3.
  starts_.push_back(bytes_.size());
  bytes_.append(name);
  bytes_ += '\0';
}

std::string_view MixedCaseNames::At(std::size_t start) const {
  return std::string_view(bytes_.data() + start);
}

void MixedCaseNames::Sort() {
  // Only the offsets move. Names equal but for case become neighbours, which Find relies on.
  std::sort(starts_.begin(), starts_.end(),
            [&](std::size_t a, std::size_t b) { return CompareFolded(At(a), At(b)) < 0; });
}

std::vector<std::string> MixedCaseNames::Find(std::string_view upper) const {
  std::vector<std::string> found;
  auto it = std::lower_bound(starts_.begin(), starts_.end(), upper, [&](std::size_t a, auto key) {
    return CompareFolded(At(a), key) < 0;
  });
  // "ReadMe" and "Readme" are both returned for "README".
  for (; it != starts_.end() && CompareFolded(At(*it), upper) == 0; ++it) {
    found.emplace_back(At(*it));
  }
  return found;
}

std::optional<DirectoryStamp> StampOfDirectory(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return StampOf(st);
}

timespec ReadBegins() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool HeldListing::StandsFor(const DirectoryStamp& now) const {
  return held_ && settled_ && SameStamp(stamp_, now);
}

// A read that passes no dir or covered names clears those of the search before it, so Covered then
// knows nothing.
void HeldListing::Hold(const DirectoryStamp& stamp, const timespec& began, MixedCaseNames names,
                       std::string dir, CoveredNames covered) {
  names.Sort();
  names_ = std::move(names);
  covered.Sort();
  dir_ = std::move(dir);
  covered_ = std::move(covered);
  stamp_ = stamp;
  held_ = true;
  settled_ = SettledBefore(stamp.modified, began) && SettledBefore(stamp.changed, began);
}

std::optional<CoveredNames::Answer> HeldListing::Covered(const std::string& dir,
                                                         std::string_view name) const {
  // The working directory is "" to the resolver and "." to a search.
  const std::string_view asked = dir.empty() ? std::string_view(".") : std::string_view(dir);
  // Paths are compared as text, so another spelling of the same directory gets no answer.
  if (!held_ || !settled_ || dir_.empty() || asked != dir_) return std::nullopt;
  const CoveredNames::Answer answer = covered_.Find(name);
  if (!answer.covered) return std::nullopt;
  return answer;
}

bool HeldListing::StandsFor(const std::string& dir) const {
  struct stat st;
  return stat(dir.empty() ? "." : dir.c_str(), &st) == 0 && StandsFor(StampOf(st));
}

std::optional<std::vector<std::string>> HeldListing::FindMixedCaseNames(const std::string& dir,
                                                                        std::string_view upper) {
  struct stat st;
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return std::nullopt;
  if (!StandsFor(StampOf(st))) {
    // Taken before the stamp, so that a change made in between counts as unsettled.
    const timespec began = ReadBegins();
    DIR* stream = OpenDirectory(dir);
    if (stream == nullptr) return std::nullopt;
    // Stamped before the first entry is read: a change during the read then shows as a newer stamp
    // later.
    const std::optional<DirectoryStamp> stamp = StampOfDirectory(dirfd(stream));
    MixedCaseNames names;
    bool complete = stamp.has_value();
    while (complete) {
      // readdir returns null both at the end and on failure; only errno tells them apart.
      errno = 0;
      const dirent* entry = readdir(stream);
      if (entry == nullptr) {
        complete = errno == 0;
        break;
      }
      names.Offer(entry->d_name);
    }
    closedir(stream);
    // A partial read is never held; the earlier listing stays as it was.
    if (!complete) return std::nullopt;
    Hold(*stamp, began, std::move(names));
  }
  // A fresh read answers this call even when unsettled; the next call reads again.
  return names_.Find(upper);
}

}  // namespace keldar::dos
