// DOS directory searches over the directory worked on: FindFirst and FindNext see the
// entries with valid 8.3 names, in upper case, each DOS name once; the Found services read
// the last entry found. SearchPatterns reads the directory once for several patterns.
// A read takes the entry types that the directory gives and asks for an entry's inode only
// when a caller wants what only the inode has (its size), or when the type is open (a
// symbolic link counts as what it points at).
#include "services/dos/dos_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_size.h"
#include "services/dos/held_directory.h"

namespace keldar {
namespace dos {
namespace {

constexpr int kReadOnly = 1;
constexpr int kHidden = 2;
constexpr int kSystem = 4;
constexpr int kDirectory = 16;
constexpr int kArchive = 32;

// The attribute of an entry, a directory or a file (every bit but read-only); nothing when
// the mask leaves it out.
std::optional<int> AttributeOf(std::string_view host, bool directory, int mask) {
  int attribute = directory ? kDirectory : kArchive;
  const bool dot_entry = host == "." || host == "..";
  if (!dot_entry && host.front() == '.') attribute |= kHidden;
  if ((attribute & (kHidden | kSystem | kDirectory) & ~mask) != 0) return std::nullopt;
  return attribute;
}

}  // namespace

EntryAttributes AttributesOf(const PassEntry& entry, int dir, int mask, bool with_inode) {
  EntryAttributes found;
  unsigned char type = entry.type;
  const auto look = [&] {
    found.inode.emplace();
    if (fstatat(dir, entry.host.data(), &*found.inode, 0) != 0) found.inode.reset();
  };
  if (type == DT_LNK || type == DT_UNKNOWN) {
    // A symbolic link counts as what it points at.
    look();
    if (!found.inode) return found;
    type = S_ISREG(found.inode->st_mode)   ? DT_REG
           : S_ISDIR(found.inode->st_mode) ? DT_DIR
                                           : DT_UNKNOWN;
  }
  // Only files and directories are DOS entries; a pipe, a socket or a device is not.
  if (type != DT_DIR && type != DT_REG) return found;
  const std::optional<int> attribute = AttributeOf(entry.host, type == DT_DIR, mask);
  if (!attribute) return found;
  found.found = true;
  found.attribute = *attribute;
  if (with_inode && !found.inode) look();
  return found;
}

int WithReadOnlyBit(int attribute, const struct stat* inode) {
  if (inode != nullptr && (inode->st_mode & S_IWUSR) == 0) attribute |= kReadOnly;
  return attribute;
}

std::uint32_t EntrySize(const struct stat* inode) {
  if (inode == nullptr || S_ISDIR(inode->st_mode)) return 0;
  return static_cast<std::uint32_t>(DosSize(inode->st_size));
}

int PatternOfDirectory(std::string_view& pattern) {
  pattern = NameBeforeZero(pattern);
  if (pattern.size() >= 2 && pattern[1] == ':') {
    if ((pattern[0] | 0x20) != 'z') return kInvalidDrive;
    pattern.remove_prefix(2);
  }
  if (pattern.empty() || pattern.find_first_of("\\/") != std::string_view::npos) {
    return kPathNotFound;
  }
  return 0;
}

int DirectorySearch::Begin(std::string_view pattern, int attributes) {
  names_ = {};
  next_ = 0;
  if (const int error = PatternOfDirectory(pattern)) return error;
  const DosResult<ListedNames> found =
      directory_.Read({PatternFieldBytes(pattern)}, [&](const PassEntry& entry) {
        return AttributesOf(entry, directory_.Fd(), attributes, false).found;
      });
  if (!found) return found.error();
  names_ = *found;
  attributes_ = attributes;
  return Next();
}

// The next entry of the search that is still there as it was found, made the found entry
// only when there is one.
int DirectorySearch::Next() {
  while (next_ < names_.Count()) {
    const std::size_t place = next_++;
    const std::string host = names_.Host(place);
    struct stat st;
    if (fstatat(directory_.Fd(), host.c_str(), &st, 0) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    const std::optional<int> attribute = AttributeOf(host, S_ISDIR(st.st_mode), attributes_);
    if (!attribute) continue;
    found_ = {std::string(names_.Name(place)), *attribute, true, st};
    return 0;
  }
  names_ = {};
  return kNoMoreFiles;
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

const struct stat* FoundInode(const dos::FoundEntry& found) {
  return found.inode_known ? &found.inode : nullptr;
}

PackedTime PackedTimeOf(const struct stat* inode) {
  return PackTime(inode != nullptr ? inode->st_mtime : 0);
}

}  // namespace

int DosFiles::FindFirst(std::string_view pattern, int attributes) {
  return search_.Begin(pattern, attributes);
}

DosResult<dos::ListedNames> DosFiles::SearchPatterns(
    const std::vector<std::string>& patterns, int attributes, bool sizes,
    const std::function<bool(const FoundFile&)>& found) {
  if (patterns.empty() || patterns.size() > dos::DirectoryPass::kMostPatterns) {
    return DosResult<dos::ListedNames>::Failure(dos::kPathNotFound);
  }
  // A pattern of another directory keeps a place that no name fills.
  constexpr dos::FieldBytes kNoName{'\0', '\0', '\0', '\0', '\0', '\0',
                                    '\0', '\0', '\0', '\0', '\0'};
  std::vector<dos::FieldBytes> fields;
  for (const std::string& text : patterns) {
    std::string_view pattern = text;
    const int error = dos::PatternOfDirectory(pattern);
    if (error != 0 && fields.empty()) return DosResult<dos::ListedNames>::Failure(error);
    fields.push_back(error == 0 ? dos::PatternFieldBytes(pattern) : kNoName);
  }
  bool any = false;
  DosResult<dos::ListedNames> listed =
      directory_.Read(std::move(fields), [&](const dos::PassEntry& entry) {
        const dos::EntryAttributes attributes_of =
            dos::AttributesOf(entry, directory_.Fd(), attributes, sizes);
        if (!attributes_of.found) return false;
        any = true;
        const struct stat* inode = attributes_of.inode ? &*attributes_of.inode : nullptr;
        FoundFile file;
        file.pattern = std::countr_zero(entry.patterns);
        file.name = entry.name;
        file.attribute = dos::WithReadOnlyBit(attributes_of.attribute, inode);
        file.size = sizes ? static_cast<long>(dos::EntrySize(inode)) : 0;
        return found(file);
      });
  if (listed && !any) return DosResult<dos::ListedNames>::Failure(dos::kNoMoreFiles);
  return listed;
}

int DosFiles::FindNext() { return search_.Next(); }

std::string DosFiles::FoundName() const { return search_.found().name.substr(0, 12); }

int DosFiles::FoundAttr() const {
  const int bits = dos::WithReadOnlyBit(search_.found().attribute, FoundInode(search_.found()));
  return static_cast<signed char>(static_cast<unsigned char>(bits));
}

int DosFiles::FoundDirectoryBit() const { return search_.found().attribute & dos::kDirectory; }

long DosFiles::FoundSize() const {
  return static_cast<long>(dos::EntrySize(FoundInode(search_.found())));
}

SizeWords DosFiles::FoundSizeWords() const {
  const std::uint32_t size = dos::EntrySize(FoundInode(search_.found()));
  return {static_cast<int>(size & 0xFFFF), static_cast<int>(size >> 16)};
}

FoundClock DosFiles::FoundTime() const {
  const std::uint16_t word = PackedTimeOf(FoundInode(search_.found())).time;
  return {word >> 11, (word >> 5) & 63, (word & 31) * 2};
}

FoundCalendar DosFiles::FoundDate() const {
  const std::uint16_t word = PackedTimeOf(FoundInode(search_.found())).date;
  return {(word >> 5) & 15, word & 31, (word >> 9) + 1980};
}

}  // namespace keldar
