// The one directory search in progress and the last entry it found, and what a search
// makes of an entry that a read of the directory found. FindFirst reads the directory once
// and keeps the names it found; each FindNext takes the next of them and looks at its
// entry then.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/dos_index.h"
#include "services/dos/dos_pass.h"

namespace keldar {

class HeldDirectory;

struct SizeWords {
  int low = 0;
  int high = 0;
  bool operator==(const SizeWords&) const = default;
};
struct FoundClock {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool operator==(const FoundClock&) const = default;
};
struct FoundCalendar {
  int month = 0;
  int day = 0;
  int year = 0;
  bool operator==(const FoundCalendar&) const = default;
};

namespace dos {

// The last entry a search found.
struct FoundEntry {
  std::string name;   // as DOS shows it
  int attribute = 0;  // every bit but read-only, which the inode gives
  bool inode_known = false;
  struct stat inode {};
};

// What a search makes of an entry its read found: whether it is a DOS entry the mask lets
// through, its attribute (every bit but read-only) and its inode where it was looked at.
struct EntryAttributes {
  bool found = false;
  int attribute = 0;
  std::optional<struct stat> inode;
};
// The attributes of an entry of the directory dir; not found when it is no DOS entry (a
// pipe, a socket, a device, a dangling link, an entry gone) or the mask leaves it out.
// with_inode asks for the inode of every entry; else only where the type needs it.
EntryAttributes AttributesOf(const PassEntry& entry, int dir, int mask, bool with_inode);
// The read-only bit of an inode (the owner's write bit missing) added to an attribute.
int WithReadOnlyBit(int attribute, const struct stat* inode);
// The size a DOS entry holds: 0 for a directory or an unknown inode, at most 2,147,483,647.
std::uint32_t EntrySize(const struct stat* inode);

// A pattern as a name of the directory: cut at its zero byte, "Z:" taken off. 0, or the
// error for a pattern of another drive (15) or directory, or an empty one (3).
int PatternOfDirectory(std::string_view& pattern);

class DirectorySearch {
 public:
  // directory: the directory searched; it must outlive the search.
  explicit DirectorySearch(HeldDirectory& directory) : directory_(directory) {}

  // A new search for the wildcard pattern and attribute mask: 0 and its first entry, 3
  // when the directory cannot be read, or 18 when nothing matches.
  int Begin(std::string_view pattern, int attributes);
  // 0 and the next entry of the search, else 18.
  int Next();

  const FoundEntry& found() const { return found_; }

 private:
  HeldDirectory& directory_;
  ListedNames names_;  // what the search found, in the order they come
  std::size_t next_ = 0;
  int attributes_ = 0;
  FoundEntry found_;
};

}  // namespace dos
}  // namespace keldar
