// DOS names to host paths, with the start directory that a name's leading directories may
// stand for (dos_start_dir.h).
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/dos/dos_listing.h"
#include "services/dos/dos_start_dir.h"

namespace keldar::dos {

// Where a DOS name leads: error 0 and the host path; 2 when only the final part is missing,
// with the host path where that part would be (for creating it); else the error alone.
struct ResolvedPath {
  ResolvedPath(int error_number = 0, std::string host_path = {})  // NOLINT: {error, host}
      : error(error_number), host(std::move(host_path)) {}

  int error = 0;
  std::string host;
  // What the resolution learned of the entry found, for a caller that would ask again: its
  // inode, when the last part was looked at and is no symbolic link; else its type as an
  // unchanged listing holds it (DT_UNKNOWN when none does).
  std::optional<struct stat> inode;
  unsigned char listed_type = DT_UNKNOWN;
};

class NameResolver {
 public:
  // listing: where names that differ in case are looked up; it must outlive the resolver.
  explicit NameResolver(HeldListing& listing) : listing_(listing) {}

  // Resolves a DOS name (code page 437, already cut at its zero byte); a name beginning
  // with the held start directory's rendering begins in that directory. Each part is the
  // entry of that exact name, else the first in byte order of those that differ from it
  // only in case. The error is 3 for
  // a missing directory on the way or a name too long for the platform, 15 for a drive
  // other than Z:, or the DOS number of another failure. An empty name stands for the
  // working directory (".").
  ResolvedPath Resolve(std::string_view dos_name);

  // The host path a DOS name stands for, to show the user: what Resolve finds as far as
  // the name's parts lead, and its other parts after it as the name gives them (in UTF-8,
  // "/" between them), where they lead nowhere. A name of another drive than Z: has no host
  // path: it is given as it is, in UTF-8.
  std::string HostPathOf(std::string_view dos_name);

  // The directory CurrentDir reported, held for the names that begin with its rendering;
  // nothing when its report failed.
  void HoldStartDirectory(std::optional<StartDirectory> start) { start_ = std::move(start); }

 private:
  HeldListing& listing_;
  std::optional<StartDirectory> start_;
};

}  // namespace keldar::dos
