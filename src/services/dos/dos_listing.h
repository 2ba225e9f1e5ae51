// The held listing of one directory, for names that differ from a caller's only in case.
// A directory is read once and its listing kept while the directory's stamp stays the
// same, so that a name that is not there costs no directory read of its own, however often
// it is asked for. The listing keeps only the entries whose names mix upper- and
// lower-case ASCII letters: an entry in one case throughout is found by asking the file
// system for that form of the name, so a directory of such names holds nothing here.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/host_files.h"

namespace keldar::dos {

// The names of one directory that mix upper- and lower-case ASCII letters.
class MixedCaseNames {
 public:
  // Keeps the name when it mixes cases.
  void Offer(std::string_view name);
  // Orders the kept names for Find; called once, after the last Offer.
  void Sort();
  // Every kept name whose ASCII upper-case form is `upper`.
  std::vector<std::string> Find(std::string_view upper) const;

 private:
  std::string_view At(std::size_t start) const;

  std::string bytes_;                // the names, each ended by a zero byte
  std::vector<std::size_t> starts_;  // where each name begins in bytes_
};

// What tells one state of a directory from another: its identity and its change times.
struct DirectoryStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
};
// The stamp of an open directory; nothing when it cannot be asked for.
std::optional<DirectoryStamp> StampOfDirectory(int fd);

// The moment a read begins, for HeldListing::Hold.
timespec ReadBegins();

// Every read of a directory by the file services, and the one listing they hold.
class HeldListing {
 public:
  // host: where the directories are opened; it must outlive the listing.
  explicit HeldListing(HostFiles& host) : host_(host) {}

  // Opens a directory to read its entries ("" for the working directory). Every read of a
  // directory by the file services starts here.
  DIR* OpenDirectory(const std::string& dir);

  // Takes over a complete read of a directory: its stamp when the read began, and that
  // moment on the real-time clock.
  void Hold(const DirectoryStamp& stamp, const timespec& began, MixedCaseNames names);

  // The names in dir that mix cases and whose upper-case form is `upper`, from the held
  // listing while it still stands for dir, else from a fresh read; nothing when the
  // directory cannot be read.
  std::optional<std::vector<std::string>> FindMixedCaseNames(const std::string& dir,
                                                             std::string_view upper);

 private:
  bool StandsFor(const DirectoryStamp& now) const;

  HostFiles& host_;
  bool held_ = false;
  bool settled_ = false;  // read long enough after the directory's last change to be kept
  DirectoryStamp stamp_;
  MixedCaseNames names_;
};

}  // namespace keldar::dos
