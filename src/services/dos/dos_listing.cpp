// The held listing of one directory and the count of directory reads.
#include "services/dos/dos_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"

namespace keldar::dos {
namespace {

// A change made within this long before a read began may carry the same time stamp as a
// change made just after it (file systems stamp with a clock that moves in ticks), so a
// listing read that soon after a change is used once and then read again.
constexpr long kStampSettlesNs = 100'000'000;

long directory_reads = 0;

// Orders names by their ASCII upper-case forms.
int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(UpperAscii(a[i]));
    const unsigned char y = static_cast<unsigned char>(UpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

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

bool SameStamp(const DirectoryStamp& a, const DirectoryStamp& b) {
  return a.device == b.device && a.inode == b.inode && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

// True when `when` lies more than the settling time before `began`.
bool SettledBefore(const timespec& when, const timespec& began) {
  const long long when_ns = static_cast<long long>(when.tv_sec) * 1'000'000'000 + when.tv_nsec;
  const long long began_ns = static_cast<long long>(began.tv_sec) * 1'000'000'000 + began.tv_nsec;
  return when_ns < began_ns - kStampSettlesNs;
}

DirectoryStamp StampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

struct HeldListing {
  bool held = false;
  bool settled = false;  // read long enough after the directory's last change to be kept
  DirectoryStamp stamp;
  MixedCaseNames names;

  bool StandsFor(const DirectoryStamp& now) const {
    return held && settled && SameStamp(stamp, now);
  }
};

HeldListing& TheListing() {
  static HeldListing listing;
  return listing;
}

}  // namespace

DIR* OpenDirectoryStream(const std::string& host) {
  ++directory_reads;
  return opendir(host.empty() ? "." : host.c_str());
}

void MixedCaseNames::Offer(std::string_view name) {
  if (!MixesCases(name)) return;
  starts_.push_back(bytes_.size());
  bytes_.append(name);
  bytes_ += '\0';
}

std::string_view MixedCaseNames::At(std::size_t start) const {
  return std::string_view(bytes_.data() + start);
}

void MixedCaseNames::Sort() {
  std::sort(starts_.begin(), starts_.end(),
            [&](std::size_t a, std::size_t b) { return CompareFolded(At(a), At(b)) < 0; });
}

void MixedCaseNames::Find(std::string_view upper, std::vector<std::string>& out) const {
  auto it = std::lower_bound(starts_.begin(), starts_.end(), upper, [&](std::size_t a, auto key) {
    return CompareFolded(At(a), key) < 0;
  });
  for (; it != starts_.end() && CompareFolded(At(*it), upper) == 0; ++it) {
    out.emplace_back(At(*it));
  }
}

bool StampOfDirectory(int fd, DirectoryStamp& stamp) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  stamp = StampOf(st);
  return true;
}

timespec ReadBegins() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

void HoldListing(const DirectoryStamp& stamp, const timespec& began, MixedCaseNames names) {
  HeldListing& listing = TheListing();
  names.Sort();
  listing.names = std::move(names);
  listing.stamp = stamp;
  listing.held = true;
  listing.settled = SettledBefore(stamp.modified, began) && SettledBefore(stamp.changed, began);
}

bool FindMixedCaseNames(const std::string& dir, std::string_view upper,
                        std::vector<std::string>& out) {
  struct stat st;
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
  HeldListing& listing = TheListing();
  if (!listing.StandsFor(StampOf(st))) {
    const timespec began = ReadBegins();
    DIR* stream = OpenDirectoryStream(dir);
    if (stream == nullptr) return false;
    DirectoryStamp stamp;
    MixedCaseNames names;
    bool complete = StampOfDirectory(dirfd(stream), stamp);
    while (complete) {
      errno = 0;
      const dirent* entry = readdir(stream);
      if (entry == nullptr) {
        complete = errno == 0;
        break;
      }
      names.Offer(entry->d_name);
    }
    closedir(stream);
    if (!complete) return false;
    HoldListing(stamp, began, std::move(names));
  }
  listing.names.Find(upper, out);
  return true;
}

}  // namespace keldar::dos

namespace keldar {

long DirectoryReads() { return dos::directory_reads; }

}  // namespace keldar
