// DOS directory searches over Linux directories: FindFirst and FindNext see the entries
// with valid 8.3 names, in upper case; the Found services read the last entry found.
// A search takes the entry types that the directory read gives and asks for an entry's
// inode only when a caller wants what only the inode has (its size, time or write bit), or
// when the read leaves its type open (a symbolic link counts as what it points at).
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "services/core/cp437.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_listing.h"
#include "services/dos/dos_names.h"

namespace keldar {
namespace {

constexpr int kReadOnly = 1;
constexpr int kHidden = 2;
constexpr int kSystem = 4;
constexpr int kDirectory = 16;
constexpr int kArchive = 32;

// The largest size a DOS entry holds: a signed 32-bit number.
constexpr off_t kLargestSize = INT32_MAX;

// The one search in progress. The directory stays open between FindFirst and FindNext and
// is read as the search goes, so a large directory costs only what is read of it. A search
// that reads its directory to the end hands the directory's listing on to the held one.
struct Search {
  DIR* dir = nullptr;
  std::shared_ptr<const std::string> host;  // the directory's host path
  long number = 0;                          // tells this search from the ones before it
  std::string fields;
  int attributes = 0;
  dos::DirectoryStamp stamp;
  timespec began{};
  dos::MixedCaseNames names;

  void Close() {
    if (dir != nullptr) closedir(dir);
    dir = nullptr;
    names = {};
  }
};

Search& TheSearch() {
  static Search search;
  return search;
}

struct FoundEntry {
  std::string name;   // as DOS shows it
  int attribute = 0;  // every bit but read-only, which needs the inode
  std::shared_ptr<const std::string> dir;
  long search = 0;
  std::string host_name;
  bool inode_asked = false;
  bool inode_known = false;
  struct stat inode {};
};

FoundEntry& TheFound() {
  static FoundEntry found;
  return found;
}

// The found entry's inode, asked for once: through the open directory while its search
// goes on, else by its path. Null when the entry has gone, or nothing was ever found.
const struct stat* InodeOf(FoundEntry& found) {
  if (!found.inode_asked && found.dir != nullptr) {
    found.inode_asked = true;
    const Search& search = TheSearch();
    if (search.dir != nullptr && search.number == found.search) {
      found.inode_known = fstatat(dirfd(search.dir), found.host_name.c_str(), &found.inode, 0) == 0;
    } else {
      const std::string path = *found.dir + "/" + found.host_name;
      found.inode_known = stat(path.c_str(), &found.inode) == 0;
    }
  }
  return found.inode_known ? &found.inode : nullptr;
}

// DOS packs time and date into words; times outside 1980-2107 are held at those limits.
void PackTime(time_t when, std::uint16_t& time_word, std::uint16_t& date_word) {
  struct tm t {};
  if (localtime_r(&when, &t) == nullptr || t.tm_year < 80) {
    time_word = 0;
    date_word = (1 << 5) | 1;
    return;
  }
  if (t.tm_year > 207) {
    time_word = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    date_word = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    return;
  }
  time_word = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  date_word =
      static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

void PackedTimeOfFound(std::uint16_t& time_word, std::uint16_t& date_word) {
  const struct stat* inode = InodeOf(TheFound());
  PackTime(inode != nullptr ? inode->st_mtime : 0, time_word, date_word);
}

std::uint32_t SizeOfFound() {
  const struct stat* inode = InodeOf(TheFound());
  if (inode == nullptr || S_ISDIR(inode->st_mode)) return 0;
  return static_cast<std::uint32_t>(inode->st_size > kLargestSize ? kLargestSize : inode->st_size);
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The code page 437 form of a host name, false when it has none that names it again: a
// name with characters outside code page 437, or one of two host names that look alike in
// it, would name nothing or the other entry.
bool ShownName(std::string_view host, std::string& shown) {
  if (IsAscii(host)) {
    shown.assign(host);
    return true;
  }
  shown = Utf8ToCp437(host);
  return Cp437ToUtf8(shown) == host;
}

// The next entry of the open search that matches its pattern and attribute mask, put into
// `found` only when there is one.
int NextMatch(Search& search, FoundEntry& found) {
  if (search.dir == nullptr) return dos::kNoMoreFiles;
  std::string shown;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(search.dir);
    if (d == nullptr) break;
    const std::string_view host(d->d_name);
    search.names.Offer(host);
    const bool dot_entry = host == "." || host == "..";
    if (!ShownName(host, shown)) continue;
    if (!dot_entry && !dos::IsValid83(shown)) continue;
    const std::string name = dos::AsciiUpper(shown);
    if (!dos::FieldsMatch(search.fields, dos::NameFields(name))) continue;

    unsigned char type = d->d_type;
    struct stat inode;
    const bool inode_known = type == DT_LNK || type == DT_UNKNOWN;
    if (inode_known) {
      if (fstatat(dirfd(search.dir), d->d_name, &inode, 0) != 0) continue;  // dangling, or gone
      type = S_ISREG(inode.st_mode) ? DT_REG : S_ISDIR(inode.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    // Only files and directories are DOS entries; a pipe, a socket or a device is not.
    int attribute = 0;
    if (type == DT_DIR) {
      attribute = kDirectory;
    } else if (type == DT_REG) {
      attribute = kArchive;
    } else {
      continue;
    }
    if (!dot_entry && host.front() == '.') attribute |= kHidden;
    if ((attribute & (kHidden | kSystem | kDirectory) & ~search.attributes) != 0) continue;
    found.name = name;
    found.attribute = attribute;
    found.dir = search.host;
    found.search = search.number;
    found.host_name.assign(host);
    found.inode_asked = inode_known;
    found.inode_known = inode_known;
    if (inode_known) found.inode = inode;
    return 0;
  }
  // Read to its end, the directory is listed whole.
  if (errno == 0) dos::HoldListing(search.stamp, search.began, std::move(search.names));
  search.Close();
  return dos::kNoMoreFiles;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void FindFirst(const std::string& pattern, const int& attributes, int& error) {
  Search& search = TheSearch();
  search.Close();
  ++search.number;
  const std::string_view text = dos::NameBeforeZero(pattern);
  if (text.empty()) {
    error = dos::kPathNotFound;
    return;
  }
  // The directory is everything up to the last separator (or the drive); the rest is the
  // wildcard pattern.
  std::size_t split = text.size();
  while (split > 0 && !IsSeparator(text[split - 1])) --split;
  if (split == 0 && text.size() >= 2 && text[1] == ':') split = 2;
  const std::string_view last = text.substr(split);
  std::string host;
  const int resolved = dos::ResolvePath(text.substr(0, split), host);
  if (resolved != 0) {
    error = resolved == dos::kFileNotFound ? dos::kPathNotFound : resolved;
    return;
  }
  if (last.empty()) {
    error = dos::kPathNotFound;
    return;
  }
  search.began = dos::ReadBegins();
  search.dir = dos::OpenDirectoryStream(host);
  if (search.dir == nullptr || !dos::StampOfDirectory(dirfd(search.dir), search.stamp)) {
    search.Close();
    error = dos::kPathNotFound;
    return;
  }
  search.host = std::make_shared<const std::string>(host);
  search.fields = dos::PatternFields(last);
  search.attributes = attributes;
  error = NextMatch(search, TheFound());
}

void FindNext(int& error) { error = NextMatch(TheSearch(), TheFound()); }

void FoundName(std::string& buffer, int& length) {
  if (buffer.size() < 12) return;
  const std::string& name = TheFound().name;
  const std::size_t n = name.size() < 12 ? name.size() : 12;
  buffer.replace(0, n, name, 0, n);
  length = static_cast<int>(n);
}

void FoundAttr(int& attribute) {
  FoundEntry& found = TheFound();
  int bits = found.attribute;
  const struct stat* inode = InodeOf(found);
  if (inode != nullptr && (inode->st_mode & S_IWUSR) == 0) bits |= kReadOnly;
  attribute = static_cast<signed char>(static_cast<unsigned char>(bits));
}

void FoundDirectoryBit(int& bit) { bit = TheFound().attribute & kDirectory; }

void FoundSize(long& size) { size = static_cast<long>(SizeOfFound()); }

void FoundSizeWords(int& low, int& high) {
  const std::uint32_t size = SizeOfFound();
  low = static_cast<int>(size & 0xFFFF);
  high = static_cast<int>(size >> 16);
}

void FoundTime(int& hours, int& minutes, int& seconds) {
  std::uint16_t time_word = 0, date_word = 0;
  PackedTimeOfFound(time_word, date_word);
  hours = time_word >> 11;
  minutes = (time_word >> 5) & 63;
  seconds = (time_word & 31) * 2;
}

void FoundDate(int& month, int& day, int& year) {
  std::uint16_t time_word = 0, date_word = 0;
  PackedTimeOfFound(time_word, date_word);
  month = (date_word >> 5) & 15;
  day = date_word & 31;
  year = (date_word >> 9) + 1980;
}

}  // namespace keldar
