// The held listing of one directory, for names that differ from a caller's only in case.
// A directory is read once and its listing kept while the directory's stamp stays the
// same, so that a name that is not there costs no directory read of its own, however often
// it is asked for. The listing keeps only the entries whose names mix upper- and
// lower-case ASCII letters: an entry in one case throughout is found by asking the file
// system for that form of the name, so a directory of such names holds nothing here.
// A search over patterns adds the DOS names it found for each pattern that matched few
// entries (CoveredNames), so that a name it did not find is known missing at the cost of
// one look at the directory's stamp.
#pragma once

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_names.h"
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

// Every entry of one directory read whose DOS name matches one of the read's patterns, as
// long as a pattern matches few: the DOS name, the host name it reaches and the entry's
// type. A pattern that matched more stops being covered, and what it alone brought is let
// go.
class CoveredNames {
 public:
  // The most entries a pattern may match and stay covered.
  static constexpr std::size_t kMostPerPattern = 1024;

  CoveredNames() = default;
  explicit CoveredNames(std::vector<FieldBytes> patterns);

  // Takes an entry whose DOS name matches the patterns of the bits (bit i for pattern i).
  void Add(unsigned patterns, std::string_view name, std::string_view host, unsigned char type) {
    if (Wants(patterns)) Keep(patterns, name, host, type);
  }
  // True when an entry of those patterns would be kept.
  bool Wants(unsigned patterns) const { return (patterns & open_) != 0; }
  // Orders what is kept for Find; called once, after the last Add.
  void Sort();

  struct Entry {
    std::string name;
    std::string host;
    unsigned char type = 0;
    unsigned patterns = 0;
  };
  // Whether a covered pattern matches the DOS name, and then its entry (null for none).
  struct Answer {
    bool covered = false;
    const Entry* entry = nullptr;
  };
  Answer Find(std::string_view name) const;

 private:
  void Keep(unsigned patterns, std::string_view name, std::string_view host, unsigned char type);

  std::vector<FieldBytes> patterns_;
  std::vector<std::size_t> counts_;  // per pattern; above kMostPerPattern it is not covered
  unsigned open_ = 0;                // the patterns still covered
  std::vector<Entry> entries_;
};

// What tells one state of a directory from another: its identity and its change times.
struct DirectoryStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  off_t bytes = 0;  // its size, a hint of how many entries it holds (not compared)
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
  // moment on the real-time clock; a search's read brings the directory's host path and
  // the names it covers.
  void Hold(const DirectoryStamp& stamp, const timespec& began, MixedCaseNames names,
            std::string dir = {}, CoveredNames covered = {});

  // What the listing held for the host directory dir knows of a DOS name (upper case) there,
  // without looking at the directory: nothing when no read that covers the name is held
  // for dir. Whether it still stands is for StandsFor to tell.
  std::optional<CoveredNames::Answer> Covered(const std::string& dir, std::string_view name) const;
  // True when the held listing is of dir as it is now (one look at its stamp).
  bool StandsFor(const std::string& dir) const;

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
  std::string dir_;  // the host path a search read it by; "" when unknown
  CoveredNames covered_;
};

}  // namespace keldar::dos
