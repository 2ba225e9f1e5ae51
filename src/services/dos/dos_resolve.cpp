// DOS names to host paths: drive Z: is "/", and a name that begins with the start
// directory's rendering begins in that real directory. The other parts are found one by
// one in the real bytes of the directory entries: the exact name first, else the first in
// byte order of the entries that differ from it only in ASCII case. A listing held for the
// directory that covers the name answers for it where the exact name is not what it holds.
#include "services/dos/dos_resolve.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_result.h"

namespace keldar::dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Join(const std::string& dir, const std::string& entry) {
  if (dir.empty()) return entry;
  if (dir.back() == '/') return dir + entry;
  return dir + "/" + entry;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of a directory a part leads to, with what was learned of it on the way.
struct FoundPart {
  std::string host;
  std::optional<struct stat> inode;
  unsigned char listed_type = DT_UNKNOWN;
};

// The first in byte order of the entries of dir that differ from `exact` (which is not
// there) only in ASCII case, else 2. The upper-case form, when it is there, is always that
// one. An entry in one case throughout can only be the upper- or the lower-case form of the
// name, so those two are asked for directly; the held listing has the rest.
DosResult<std::string> FindCaseTwin(HeldListing& listing, const std::string& dir,
                                    const std::string& exact) {
  const std::string upper = AsciiUpper(exact);
  const std::string lower = AsciiLower(exact);
  if (upper != exact && Exists(Join(dir, upper))) return upper;
  std::vector<std::string> twins;
  if (lower != exact && lower != upper && Exists(Join(dir, lower))) twins.push_back(lower);
  if (upper != lower) {
    const std::optional<std::vector<std::string>> mixed = listing.FindMixedCaseNames(dir, upper);
    if (!mixed) return DosResult<std::string>::Failure(kFileNotFound);
    twins.insert(twins.end(), mixed->begin(), mixed->end());
  }
  // The exact name was just found missing; a listing that still has it is out of date.
  std::erase(twins, exact);
  if (twins.empty()) return DosResult<std::string>::Failure(kFileNotFound);
  return *std::min_element(twins.begin(), twins.end());
}

// The entry of `part` inside `dir`; 2 when there is none; else a DOS number.
DosResult<FoundPart> FindPart(HeldListing& listing, const std::string& dir, std::string_view part) {
  const std::string exact = Cp437ToUtf8(part);
  if (exact.size() > NAME_MAX) return DosResult<FoundPart>::Failure(kFileNotFound);
  const std::string path = Join(dir, exact);
  if (path.size() >= PATH_MAX) return DosResult<FoundPart>::Failure(kPathNotFound);
  // A name in upper case is a DOS name as a search lists it. Where the listing held for dir
  // covers it and holds something other than the exact name (nothing, or a twin in another
  // case), a look at the directory's stamp tells whether that still stands.
  if (!HasLowerAscii(part)) {
    const std::optional<CoveredNames::Answer> covered = listing.Covered(dir, part);
    if (covered && (covered->entry == nullptr || covered->entry->host != exact) &&
        listing.StandsFor(dir)) {
      if (covered->entry == nullptr) return DosResult<FoundPart>::Failure(kFileNotFound);
      return FoundPart{covered->entry->host, std::nullopt, covered->entry->type};
    }
  }
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    return FoundPart{exact, S_ISLNK(st.st_mode) ? std::nullopt : std::optional(st), DT_UNKNOWN};
  }
  if (errno != ENOENT) return DosResult<FoundPart>::Failure(ErrorFromErrno(errno));
  const DosResult<std::string> twin = FindCaseTwin(listing, dir, exact);
  if (!twin) return DosResult<FoundPart>::Failure(twin.error());
  return FoundPart{*twin, std::nullopt, DT_UNKNOWN};
}

std::vector<std::string_view> SplitParts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < name.size()) {
    while (pos < name.size() && IsSeparator(name[pos])) ++pos;
    const std::size_t begin = pos;
    while (pos < name.size() && !IsSeparator(name[pos])) ++pos;
    if (pos > begin) parts.push_back(name.substr(begin, pos - begin));
  }
  return parts;
}

// True when the parts begin with the start directory's rendered parts.
bool BeginsWithStartDirectory(const std::vector<std::string_view>& parts,
                              const StartDirectory& start) {
  if (parts.size() < start.parts.size()) return false;
  for (std::size_t i = 0; i < start.parts.size(); ++i) {
    if (parts[i] != start.parts[i]) return false;
  }
  return true;
}

// Where a walk over the parts begins, and the first part it takes: the root, or the start
// directory's real path when an absolute name begins with its rendering; the current
// directory (an empty path) for a relative name.
struct WalkStart {
  std::string path;
  std::size_t first = 0;
};

WalkStart StartOfWalk(bool absolute, const std::vector<std::string_view>& parts,
                      const std::optional<StartDirectory>& start) {
  if (!absolute) return {};
  if (start && BeginsWithStartDirectory(parts, *start)) return {start->host, start->parts.size()};
  return {"/", 0};
}

}  // namespace

ResolvedPath NameResolver::Resolve(std::string_view name) {
  // A Linux path has room for PATH_MAX bytes; a longer name cannot name a file here.
  if (name.size() >= PATH_MAX) return {kPathNotFound, {}};
  std::size_t pos = 0;
  if (name.size() >= 2 && name[1] == ':') {
    if ((name[0] | 0x20) != 'z') return {kInvalidDrive, {}};
    pos = 2;
  }
  const bool absolute = pos < name.size() && IsSeparator(name[pos]);
  const std::vector<std::string_view> parts = SplitParts(name.substr(pos));

  auto [path, i] = StartOfWalk(absolute, parts, start_);
  std::optional<struct stat> inode;
  unsigned char listed_type = DT_UNKNOWN;
  for (; i < parts.size(); ++i) {
    const DosResult<FoundPart> found = FindPart(listing_, path, parts[i]);
    if (found.error() == kFileNotFound) {
      if (i + 1 < parts.size()) return {kPathNotFound, {}};
      std::string host = Join(path, Cp437ToUtf8(parts[i]));
      if (host.size() >= PATH_MAX) return {kPathNotFound, {}};
      return {kFileNotFound, std::move(host)};
    }
    if (!found) return {found.error(), {}};
    path = Join(path, found->host);
    inode = found->inode;
    listed_type = found->listed_type;
  }
  if (path.size() >= PATH_MAX) return {kPathNotFound, {}};
  ResolvedPath resolved(0, path.empty() ? "." : path);
  resolved.inode = inode;
  resolved.listed_type = listed_type;
  return resolved;
}

std::string NameResolver::HostPathOf(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && (name[0] | 0x20) != 'z') return Cp437ToUtf8(name);
  const std::size_t pos = name.size() >= 2 && name[1] == ':' ? 2 : 0;
  const bool absolute = pos < name.size() && IsSeparator(name[pos]);
  const std::vector<std::string_view> parts = SplitParts(name.substr(pos));
  auto [path, i] = StartOfWalk(absolute, parts, start_);
  bool found = true;
  for (; i < parts.size(); ++i) {
    const DosResult<FoundPart> part =
        found ? FindPart(listing_, path, parts[i]) : DosResult<FoundPart>::Failure(0);
    found = part.ok();
    path = Join(path, found ? part->host : Cp437ToUtf8(parts[i]));
  }
  return path.empty() ? "." : path;
}

}  // namespace keldar::dos

namespace keldar {

std::string DosFiles::HostPathOf(std::string_view name) {
  return resolver_.HostPathOf(dos::NameBeforeZero(name));
}

}  // namespace keldar
