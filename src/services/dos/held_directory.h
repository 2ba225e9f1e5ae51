// The directory keldar works on, opened once at start and held for the whole run: its
// descriptor, through which every file of it is reached (*at() calls, never a path); the
// DOS path that the screen shows for it, made once and never read back; the name the user
// gave it, by which messages name its files; and the index of its entries, which each read
// of the directory makes anew.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_dirs.h"
#include "services/dos/dos_index.h"
#include "services/dos/dos_names.h"
#include "services/dos/dos_pass.h"
#include "services/dos/dos_result.h"
#include "services/dos/host_files.h"

namespace keldar {

// The directory as the entry opens it, before the platform that holds it is made.
class DirectoryOpening {
 public:
  // The working directory, named by no one: messages name its files alone. A directory
  // that cannot be opened is held as one that every service fails for (error 3).
  static DirectoryOpening WorkingDirectory();
  // The directory the user named, as named: made the working directory, so that the
  // program started in keldar's place starts there too; or the DOS error of the failure,
  // with its errno (a directory that is missing, is no directory or cannot be entered).
  static DosResult<DirectoryOpening> Named(const std::string& path);

  DirectoryOpening(DirectoryOpening&& other) noexcept;
  DirectoryOpening& operator=(DirectoryOpening&& other) noexcept;
  ~DirectoryOpening();

 private:
  friend class HeldDirectory;
  DirectoryOpening(int fd, int cause, std::string given);

  int fd_ = -1;
  int cause_ = 0;      // why fd_ is -1
  std::string given_;  // "" when none was named
};

// The entry a name of the directory reaches.
struct ReachedEntry {
  std::string host;  // its name in the directory
  // What it leads to, symbolic links followed; nothing for a link that leads nowhere.
  std::optional<struct stat> inode;
};

class HeldDirectory {
 public:
  // host: where the directory is opened to be read; it must outlive the directory.
  HeldDirectory(HostFiles& host, DirectoryOpening opening);
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

  // The descriptor (O_PATH) that every call on a file of the directory is relative to.
  int Fd() const { return opening_.fd_; }
  // Drive, ":", "\", the directory and "\", as the screen and --show's PATH line show it.
  const std::string& DosPath() const { return dos_path_; }
  // The directory as the user named it, "." when none was named.
  std::string UserName() const;
  // A file of the directory named as the user named the directory: "fs4/CONFIG.AD1", or
  // "CONFIG.AD1" alone when no directory was named.
  std::string UserFile(std::string_view host_name) const;
  // The file a DOS name reaches, named so; for a name that reaches nothing, the DOS name.
  std::string UserPath(std::string_view dos_name);
  // The whole host path of a file of the directory, for a program started in keldar's
  // place.
  std::string HostPath(std::string_view host_name) const;

  // The entry a name reaches: a name that differs in case reaches its exact host name
  // first where there is one; else the DOS name (its ASCII upper-case form) reaches the
  // upper-case twin, else of the twins that differ only in case the first in byte order.
  // The name ends at a zero byte; "Z:" before it is the drive of the directory. Error 2
  // when nothing is there, 3 for an empty name or one of another directory, 15 for
  // another drive, else the DOS number of the host's failure.
  DosResult<ReachedEntry> Reach(std::string_view name);
  // What a host name of the directory leads to.
  DosResult<ReachedEntry> Look(std::string host) const;

  // Reads the directory for the patterns: each DOS name once, the entry it reaches, to
  // `found`, which tells whether to list it. The read becomes the directory's index, and
  // what was listed comes back. Error 3 when the directory cannot be read.
  DosResult<dos::ListedNames> Read(std::vector<dos::FieldBytes> patterns,
                                   const std::function<bool(const dos::PassEntry&)>& found);

  // Tells watcher how each read of the directory goes on while the watch lives (one at a
  // time): a caller that may read a large directory shows that it is at work.
  class ReadWatch {
   public:
    ReadWatch(HeldDirectory& directory, dos::ReadWatcher watcher);
    ~ReadWatch();
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

   private:
    HeldDirectory& directory_;
  };

 private:
  HeldDirectory(HostFiles& host, DirectoryOpening opening, WorkingDirectoryPaths paths);
  DosResult<ReachedEntry> ReachDosName(const std::string& name);
  // The entry the index tells a DOS name reaches, by the case of its host name's letters
  // as the index found them (nothing: no such name).
  DosResult<ReachedEntry> ReachInIndex(const std::string& name,
                                       std::optional<std::uint16_t> lower_case);
  // True when the index is of the directory as it is now (one look at its stamp).
  bool IndexStands() const;
  void ReadAgain();

  HostFiles& host_;
  DirectoryOpening opening_;
  std::string host_path_;  // as the system gives it; "" when it cannot tell
  std::string dos_path_;
  std::shared_ptr<const dos::DirectoryIndex> index_;  // none before the first read
  dos::ReadWatcher watcher_;                          // while a ReadWatch lives
};

}  // namespace keldar
