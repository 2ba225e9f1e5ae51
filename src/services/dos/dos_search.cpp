// DOS directory searches over Linux directories: FindFirst and FindNext see the entries
// with valid 8.3 names, in upper case, each DOS name once; the Found services read the last
// entry found. SearchPatterns reads a directory once for several patterns.
// A search takes the entry types that the directory read gives and asks for an entry's
// inode only when a caller wants what only the inode has (its size, time or write bit), or
// when the read leaves its type open (a symbolic link counts as what it points at).
#include "services/dos/dos_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_size.h"

namespace keldar {
namespace dos {
namespace {

constexpr int kReadOnly = 1;
constexpr int kHidden = 2;
constexpr int kSystem = 4;
constexpr int kDirectory = 16;
constexpr int kArchive = 32;

}  // namespace

EntryAttributes AttributesOf(const PassEntry& entry, int fd, int mask, bool with_inode) {
  EntryAttributes found;
  unsigned char type = entry.type;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    // A symbolic link counts as what it points at.
    found.inode.emplace();
    if (fstatat(fd, entry.host.data(), &*found.inode, 0) != 0) {
      found.inode.reset();
      return found;
    }
    type = S_ISREG(found.inode->st_mode)   ? DT_REG
           : S_ISDIR(found.inode->st_mode) ? DT_DIR
                                           : DT_UNKNOWN;
  }
  // Only files and directories are DOS entries; a pipe, a socket or a device is not.
  if (type == DT_DIR) {
    found.attribute = kDirectory;
  } else if (type == DT_REG) {
    found.attribute = kArchive;
  } else {
    return found;
  }
  const bool dot_entry = entry.host == "." || entry.host == "..";
  if (!dot_entry && entry.host.front() == '.') found.attribute |= kHidden;
  if ((found.attribute & (kHidden | kSystem | kDirectory) & ~mask) != 0) return found;
  found.found = true;
  if (with_inode && !found.inode) {
    found.inode.emplace();
    if (fstatat(fd, entry.host.data(), &*found.inode, 0) != 0) found.inode.reset();
  }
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

void DirectorySearch::End() { pass_.reset(); }

int DirectorySearch::Begin(const std::string& dir, std::string_view pattern, int attributes) {
  End();
  pass_ = std::make_unique<EntryPass>(listing_, dir, std::vector{PatternFieldBytes(pattern)});
  if (!pass_->Opened()) {
    End();
    return kPathNotFound;
  }
  host_ = std::make_shared<const std::string>(dir);
  attributes_ = attributes;
  return Next();
}

// The next entry of the open search that matches its pattern and attribute mask, made the
// found entry only when there is one.
int DirectorySearch::Next() {
  if (pass_ == nullptr) return kNoMoreFiles;
  while (const std::optional<PassEntry> entry = pass_->Next()) {
    const EntryAttributes found = AttributesOf(*entry, pass_->Fd(), attributes_, false);
    if (!found.found) continue;
    found_.name.assign(entry->name);
    found_.attribute = found.attribute;
    found_.dir = host_;
    found_.host_name.assign(entry->host);
    found_.inode_asked = found.inode.has_value();
    found_.inode_known = found.inode.has_value();
    if (found.inode) found_.inode = *found.inode;
    return 0;
  }
  End();
  return kNoMoreFiles;
}

const struct stat* DirectorySearch::FoundInode() {
  if (!found_.inode_asked && found_.dir != nullptr) {
    found_.inode_asked = true;
    // An open pass is the one that found the entry: a new search or the end drops it.
    if (pass_ != nullptr && pass_->Fd() >= 0) {
      found_.inode_known = fstatat(pass_->Fd(), found_.host_name.c_str(), &found_.inode, 0) == 0;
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

}  // namespace

DosResult<std::string> DosFiles::SearchedDirectory(std::string_view directory) {
  const dos::ResolvedPath resolved = resolver_.Resolve(directory);
  if (resolved.error != 0) {
    return DosResult<std::string>::Failure(resolved.error == dos::kFileNotFound ? dos::kPathNotFound
                                                                                : resolved.error);
  }
  return resolved.host;
}

int DosFiles::FindFirst(std::string_view pattern, int attributes) {
  search_.End();
  const std::string_view text = dos::NameBeforeZero(pattern);
  if (text.empty()) return dos::kPathNotFound;
  const dos::PatternParts parts = dos::SplitSearchPattern(text);
  const DosResult<std::string> dir = SearchedDirectory(parts.directory);
  if (!dir) return dir.error();
  if (parts.wildcard.empty()) return dos::kPathNotFound;
  return search_.Begin(*dir, parts.wildcard, attributes);
}

int DosFiles::SearchPatterns(const std::vector<std::string>& patterns, int attributes, bool sizes,
                             const std::function<void(const FoundFile&)>& found) {
  if (patterns.empty() || patterns.size() > dos::EntryPass::kMostPatterns) {
    return dos::kPathNotFound;
  }
  const dos::PatternParts first = dos::SplitSearchPattern(dos::NameBeforeZero(patterns.front()));
  const std::string_view directory = first.directory;
  if (first.wildcard.empty()) return dos::kPathNotFound;
  // A pattern of another directory, or without a last part, keeps a place that no name fills.
  constexpr dos::FieldBytes kNoName{'\0', '\0', '\0', '\0', '\0', '\0',
                                    '\0', '\0', '\0', '\0', '\0'};
  std::vector<dos::FieldBytes> fields;
  for (const std::string& pattern : patterns) {
    const dos::PatternParts parts = dos::SplitSearchPattern(dos::NameBeforeZero(pattern));
    const bool here = parts.directory == directory && !parts.wildcard.empty();
    fields.push_back(here ? dos::PatternFieldBytes(parts.wildcard) : kNoName);
  }
  const DosResult<std::string> dir = SearchedDirectory(directory);
  if (!dir) return dir.error();
  dos::EntryPass pass(listing_, *dir, std::move(fields));
  if (!pass.Opened()) return dos::kPathNotFound;
  int count = 0;
  while (const std::optional<dos::PassEntry> entry = pass.Next()) {
    const dos::EntryAttributes attributes_of =
        dos::AttributesOf(*entry, pass.Fd(), attributes, sizes);
    if (!attributes_of.found) continue;
    const struct stat* inode = attributes_of.inode ? &*attributes_of.inode : nullptr;
    FoundFile file;
    file.pattern = std::countr_zero(entry->patterns);
    file.name = entry->name.substr(0, 12);
    file.attribute = dos::WithReadOnlyBit(attributes_of.attribute, inode);
    file.size = sizes ? static_cast<long>(dos::EntrySize(inode)) : 0;
    found(file);
    ++count;
  }
  return count > 0 ? 0 : dos::kNoMoreFiles;
}

int DosFiles::FindNext() { return search_.Next(); }

std::string DosFiles::FoundName() const { return search_.found().name.substr(0, 12); }

int DosFiles::FoundAttr() {
  const int bits = dos::WithReadOnlyBit(search_.found().attribute, search_.FoundInode());
  return static_cast<signed char>(static_cast<unsigned char>(bits));
}

int DosFiles::FoundDirectoryBit() const { return search_.found().attribute & dos::kDirectory; }

long DosFiles::FoundSize() { return static_cast<long>(dos::EntrySize(search_.FoundInode())); }

SizeWords DosFiles::FoundSizeWords() {
  const std::uint32_t size = dos::EntrySize(search_.FoundInode());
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
