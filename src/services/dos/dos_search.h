// The one directory search in progress and the last entry it found. The directory stays
// open between the first entry and the next and is read as the search goes (an EntryPass),
// so a large directory costs only what is read of it; a search that reads its directory to
// the end hands the directory's listing on to the held one. Each DOS name is found once.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/dos/dos_listing.h"
#include "services/dos/dos_pass.h"

namespace keldar::dos {

// The last entry a search found.
struct FoundEntry {
  std::string name;                        // as DOS shows it
  int attribute = 0;                       // every bit but read-only, which needs the inode
  std::shared_ptr<const std::string> dir;  // the host path of its directory
  std::string host_name;
  bool inode_asked = false;
  bool inode_known = false;
  struct stat inode {};
};

// What a search makes of an entry its pass found: whether it is a DOS entry the mask lets
// through, its attribute (every bit but read-only) and its inode where it was looked at.
struct EntryAttributes {
  bool found = false;
  int attribute = 0;
  std::optional<struct stat> inode;
};
// The attributes of an entry of the open directory fd; not found when it is no DOS entry (a
// pipe, a socket, a device, a dangling link, an entry gone) or the mask leaves it out.
// with_inode asks for the inode of every entry; else only where the type needs it.
EntryAttributes AttributesOf(const PassEntry& entry, int fd, int mask, bool with_inode);
// The read-only bit of an inode (the owner's write bit missing) added to an attribute.
int WithReadOnlyBit(int attribute, const struct stat* inode);
// The size a DOS entry holds: 0 for a directory or an unknown inode, at most 2,147,483,647.
std::uint32_t EntrySize(const struct stat* inode);

class DirectorySearch {
 public:
  // listing: where directories are opened and a whole read is handed on; it must outlive
  // the search.
  explicit DirectorySearch(HeldListing& listing) : listing_(listing) {}
  ~DirectorySearch() { End(); }
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Ends the search in progress; the entry it found stays.
  void End();
  // A new search of the host directory dir for the wildcard pattern (the last part of a
  // DOS name) and attribute mask: 0 and its first entry, 3 when the directory cannot be
  // read, or 18 when nothing matches.
  int Begin(const std::string& dir, std::string_view pattern, int attributes);
  // 0 and the next entry of the search, else 18.
  int Next();

  const FoundEntry& found() const { return found_; }
  // The found entry's inode, asked for once: through the open directory while its search
  // goes on, else by its path. Null when the entry has gone, or nothing was ever found.
  const struct stat* FoundInode();

 private:
  HeldListing& listing_;
  // Held only while the search that found the entry goes on.
  std::unique_ptr<EntryPass> pass_;
  std::shared_ptr<const std::string> host_;  // the directory's host path
  int attributes_ = 0;
  FoundEntry found_;
};

}  // namespace keldar::dos
