// DOS directory searches over Linux directories: FindFirst and FindNext see the entries
// with valid 8.3 names, in upper case; the Found services read the last entry found.
// A search takes the entry types that the directory read gives and asks for an entry's
// inode only when a caller wants what only the inode has (its size, time or write bit), or
// when the read leaves its type open (a symbolic link counts as what it points at).
#include "services/dos/dos_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "services/core/cp437.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"

namespace keldar {
namespace dos {
namespace {

constexpr int kReadOnly = 1;
constexpr int kHidden = 2;
constexpr int kSystem = 4;
constexpr int kDirectory = 16;
constexpr int kArchive = 32;

// The largest size a DOS entry holds: a signed 32-bit number.
constexpr off_t kLargestSize = INT32_MAX;

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The code page 437 form of a host name; nothing when it has none that names it again: a
// name with characters outside code page 437, or one of two host names that look alike in
// it, would name nothing or the other entry.
std::optional<std::string> ShownName(std::string_view host) {
  if (IsAscii(host)) return std::string(host);
  std::string shown = Utf8ToCp437(host);
  if (Cp437ToUtf8(shown) != host) return std::nullopt;
  return shown;
}

}  // namespace

void DirectorySearch::Close() {
  if (dir_ != nullptr) closedir(dir_);
  dir_ = nullptr;
  names_ = {};
}

void DirectorySearch::End() {
  Close();
  ++number_;
}

int DirectorySearch::Begin(const std::string& dir, std::string_view pattern, int attributes) {
  End();
  began_ = ReadBegins();
  dir_ = listing_.OpenDirectory(dir);
  const std::optional<DirectoryStamp> stamp =
      dir_ != nullptr ? StampOfDirectory(dirfd(dir_)) : std::nullopt;
  if (!stamp) {
    Close();
    return kPathNotFound;
  }
  stamp_ = *stamp;
  host_ = std::make_shared<const std::string>(dir);
  fields_ = PatternFields(pattern);
  attributes_ = attributes;
  return Next();
}

// The next entry of the open search that matches its pattern and attribute mask, made the
// found entry only when there is one.
int DirectorySearch::Next() {
  if (dir_ == nullptr) return kNoMoreFiles;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(dir_);
    if (d == nullptr) break;
    const std::string_view host(d->d_name);
    names_.Offer(host);
    const bool dot_entry = host == "." || host == "..";
    const std::optional<std::string> shown = ShownName(host);
    if (!shown) continue;
    if (!dot_entry && !IsValid83(*shown)) continue;
    std::string name = AsciiUpper(*shown);
    if (!FieldsMatch(fields_, NameFields(name))) continue;

    unsigned char type = d->d_type;
    struct stat inode;
    const bool inode_known = type == DT_LNK || type == DT_UNKNOWN;
    if (inode_known) {
      if (fstatat(dirfd(dir_), d->d_name, &inode, 0) != 0) continue;  // dangling, or gone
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
    if ((attribute & (kHidden | kSystem | kDirectory) & ~attributes_) != 0) continue;
    found_.name = std::move(name);
    found_.attribute = attribute;
    found_.dir = host_;
    found_.search = number_;
    found_.host_name.assign(host);
    found_.inode_asked = inode_known;
    found_.inode_known = inode_known;
    if (inode_known) found_.inode = inode;
    return 0;
  }
  // Read to its end, the directory is listed whole.
  if (errno == 0) listing_.Hold(stamp_, began_, std::move(names_));
  Close();
  return kNoMoreFiles;
}

const struct stat* DirectorySearch::FoundInode() {
  if (!found_.inode_asked && found_.dir != nullptr) {
    found_.inode_asked = true;
    if (dir_ != nullptr && number_ == found_.search) {
      found_.inode_known = fstatat(dirfd(dir_), found_.host_name.c_str(), &found_.inode, 0) == 0;
    } else {
      const std::string path = *found_.dir + "/" + found_.host_name;
      found_.inode_known = stat(path.c_str(), &found_.inode) == 0;
    }
  }
  return found_.inode_known ? &found_.inode : nullptr;
}

}  // namespace dos

namespace {

// DOS packs time and date into words; times outside 1980-2107 are held at those limits.
struct PackedTime {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

PackedTime PackTime(time_t when) {
  struct tm t {};
  if (localtime_r(&when, &t) == nullptr || t.tm_year < 80) return {0, (1 << 5) | 1};
  if (t.tm_year > 207) {
    return {static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29),
            static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31)};
  }
  return {static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2)),
          static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday)};
}

PackedTime PackedTimeOf(const struct stat* inode) {
  return PackTime(inode != nullptr ? inode->st_mtime : 0);
}

std::uint32_t SizeOf(const struct stat* inode) {
  if (inode == nullptr || S_ISDIR(inode->st_mode)) return 0;
  return static_cast<std::uint32_t>(inode->st_size > dos::kLargestSize ? dos::kLargestSize
                                                                       : inode->st_size);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

int DosFiles::FindFirst(std::string_view pattern, int attributes) {
  search_.End();
  const std::string_view text = dos::NameBeforeZero(pattern);
  if (text.empty()) return dos::kPathNotFound;
  // The directory is everything up to the last separator (or the drive); the rest is the
  // wildcard pattern.
  std::size_t split = text.size();
  while (split > 0 && !IsSeparator(text[split - 1])) --split;
  if (split == 0 && text.size() >= 2 && text[1] == ':') split = 2;
  const std::string_view last = text.substr(split);
  const dos::ResolvedPath resolved = resolver_.Resolve(text.substr(0, split));
  if (resolved.error != 0) {
    return resolved.error == dos::kFileNotFound ? dos::kPathNotFound : resolved.error;
  }
  if (last.empty()) return dos::kPathNotFound;
  return search_.Begin(resolved.host, last, attributes);
}

int DosFiles::FindNext() { return search_.Next(); }

std::string DosFiles::FoundName() const { return search_.found().name.substr(0, 12); }

int DosFiles::FoundAttr() {
  int bits = search_.found().attribute;
  const struct stat* inode = search_.FoundInode();
  if (inode != nullptr && (inode->st_mode & S_IWUSR) == 0) bits |= dos::kReadOnly;
  return static_cast<signed char>(static_cast<unsigned char>(bits));
}

int DosFiles::FoundDirectoryBit() const { return search_.found().attribute & dos::kDirectory; }

long DosFiles::FoundSize() { return static_cast<long>(SizeOf(search_.FoundInode())); }

SizeWords DosFiles::FoundSizeWords() {
  const std::uint32_t size = SizeOf(search_.FoundInode());
  return {static_cast<int>(size & 0xFFFF), static_cast<int>(size >> 16)};
}

FoundClock DosFiles::FoundTime() {
  const std::uint16_t word = PackedTimeOf(search_.FoundInode()).time;
  return {word >> 11, (word >> 5) & 63, (word & 31) * 2};
}

FoundCalendar DosFiles::FoundDate() {
  const std::uint16_t word = PackedTimeOf(search_.FoundInode()).date;
  return {(word >> 5) & 15, word & 31, (word >> 9) + 1980};
}

}  // namespace keldar
