// The directory worked on: its opening, its names for the user and the screen, and the
// entries its names reach.
#include "services/dos/held_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_dirs.h"
#include "services/dos/dos_errors.h"

namespace keldar {

DirectoryOpening::DirectoryOpening(int fd, int cause, std::string given)
    : fd_(fd), cause_(cause), given_(std::move(given)) {}

DirectoryOpening::DirectoryOpening(DirectoryOpening&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), cause_(other.cause_), given_(std::move(other.given_)) {}

DirectoryOpening& DirectoryOpening::operator=(DirectoryOpening&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    cause_ = other.cause_;
    given_ = std::move(other.given_);
  }
  return *this;
}

DirectoryOpening::~DirectoryOpening() {
  if (fd_ >= 0) close(fd_);
}

DirectoryOpening DirectoryOpening::WorkingDirectory() {
  const int fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return DirectoryOpening(fd, fd < 0 ? errno : 0, "");
}

DosResult<DirectoryOpening> DirectoryOpening::Named(const std::string& path) {
  // A descriptor without read access: a directory that may be entered but not listed is
  // still worked on, as when keldar is started in it.
  DirectoryOpening opening(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC), 0, path);
  if (opening.fd_ < 0 || fchdir(opening.fd_) != 0) {
    return DosResult<DirectoryOpening>::Failure(dos::ErrorFromErrno(errno), errno);
  }
  return opening;
}

HeldDirectory::HeldDirectory(HostFiles& host, DirectoryOpening opening)
    : HeldDirectory(host, std::move(opening), ReadWorkingDirectoryPaths()) {}

HeldDirectory::HeldDirectory(HostFiles& host, DirectoryOpening opening, WorkingDirectoryPaths paths)
    : host_(host),
      opening_(std::move(opening)),
      host_path_(std::move(paths.host)),
      dos_path_(std::move(paths.dos)) {}

std::string HeldDirectory::UserName() const {
  return opening_.given_.empty() ? std::string(".") : opening_.given_;
}

std::string HeldDirectory::UserFile(std::string_view host_name) const {
  std::string path = opening_.given_;
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path + std::string(host_name);
}

std::string HeldDirectory::UserPath(std::string_view dos_name) {
  const DosResult<ReachedEntry> reached = Reach(dos_name);
  return UserFile(reached ? reached->host : Cp437ToUtf8(dos::NameBeforeZero(dos_name)));
}

std::string HeldDirectory::HostPath(std::string_view host_name) const {
  // Where the system cannot tell the directory's path, it is still the working one.
  if (host_path_.empty()) return "./" + std::string(host_name);
  return host_path_ + (host_path_.ends_with('/') ? "" : "/") + std::string(host_name);
}

DosResult<ReachedEntry> HeldDirectory::Look(std::string host) const {
  struct stat st;
  if (fstatat(Fd(), host.c_str(), &st, 0) == 0) return ReachedEntry{std::move(host), st};
  const int err = errno;
  // A symbolic link that leads nowhere is an entry all the same.
  if (err == ENOENT && fstatat(Fd(), host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    return ReachedEntry{std::move(host), std::nullopt};
  }
  return DosResult<ReachedEntry>::Failure(dos::ErrorFromErrno(err), err);
}

DosResult<ReachedEntry> HeldDirectory::Reach(std::string_view asked) {
  std::string_view name = dos::NameBeforeZero(asked);
  if (name.size() >= 2 && name[1] == ':') {
    if ((name[0] | 0x20) != 'z') return DosResult<ReachedEntry>::Failure(dos::kInvalidDrive);
    name.remove_prefix(2);
  }
  if (Fd() < 0) return DosResult<ReachedEntry>::Failure(dos::kPathNotFound, opening_.cause_);
  if (name.empty() || name.find_first_of("\\/") != std::string_view::npos) {
    return DosResult<ReachedEntry>::Failure(dos::kPathNotFound);
  }
  const std::string exact = Cp437ToUtf8(name);
  if (exact.size() > NAME_MAX) return DosResult<ReachedEntry>::Failure(dos::kFileNotFound, ENOENT);
  // Only an 8.3 name has a DOS name, and only a DOS name is in the index.
  const bool dos_name = dos::FieldBytesOf83(name).has_value();
  if (dos::HasLowerAscii(name) || !dos_name) {
    DosResult<ReachedEntry> entry = Look(exact);
    if (entry || entry.error() != dos::kFileNotFound || !dos_name) return entry;
  }
  return ReachDosName(dos::AsciiUpper(name));
}

DosResult<ReachedEntry> HeldDirectory::ReachDosName(const std::string& name) {
  // The upper-case twin is what its DOS name reaches wherever it is there; the index is
  // needed only for the others, and to know that nothing is there.
  const std::optional<std::uint16_t> lower_case = index_ ? index_->Find(name) : std::nullopt;
  if (!index_ || lower_case == 0) {
    DosResult<ReachedEntry> upper = Look(Cp437ToUtf8(name));
    if (upper.error() != dos::kFileNotFound) return upper;
  } else if (IndexStands()) {
    return ReachInIndex(name, lower_case);
  }
  ReadAgain();
  return ReachInIndex(name, index_ ? index_->Find(name) : std::nullopt);
}

DosResult<ReachedEntry> HeldDirectory::ReachInIndex(const std::string& name,
                                                    std::optional<std::uint16_t> lower_case) {
  if (!lower_case) return DosResult<ReachedEntry>::Failure(dos::kFileNotFound, ENOENT);
  return Look(dos::HostNameOf(name, *lower_case));
}

bool HeldDirectory::IndexStands() const {
  if (!index_ || !index_->Settled()) return false;
  const std::optional<dos::DirectoryStamp> now = dos::StampOf(Fd());
  return now && *now == index_->Stamp();
}

void HeldDirectory::ReadAgain() { static_cast<void>(Read({}, nullptr)); }

DosResult<dos::ListedNames> HeldDirectory::Read(
    std::vector<dos::FieldBytes> patterns,
    const std::function<bool(const dos::PassEntry&)>& found) {
  // The index read before goes first, so that a large directory is never held twice.
  index_.reset();
  if (Fd() < 0) return DosResult<dos::ListedNames>::Failure(dos::kPathNotFound, opening_.cause_);
  dos::DirectoryPass pass(host_, Fd(), std::move(patterns));
  if (!pass.Opened()) return DosResult<dos::ListedNames>::Failure(dos::kPathNotFound);
  if (watcher_) pass.Watch(watcher_);
  while (const std::optional<dos::PassEntry> entry = pass.Next()) {
    if (found && found(*entry)) pass.ListLast();
  }
  std::shared_ptr<const dos::DirectoryIndex> index = pass.TakeIndex();
  // An index that lacks names would tell that they are not there.
  if (pass.ReadWhole()) index_ = index;
  return dos::ListedNames(std::move(index));
}

HeldDirectory::ReadWatch::ReadWatch(HeldDirectory& directory, dos::ReadWatcher watcher)
    : directory_(directory) {
  directory_.watcher_ = std::move(watcher);
}

HeldDirectory::ReadWatch::~ReadWatch() { directory_.watcher_ = nullptr; }

}  // namespace keldar
