// The held listing of one directory, for names that differ from a caller's only in case.
// A directory is read once and its listing kept while the directory's stamp stays the
// same, so that a name that is not there costs no directory read of its own, however often
// it is asked for. The listing keeps only the entries whose names mix upper- and
// lower-case ASCII letters: an entry in one case throughout is found by asking the file
// system for that form of the name, so a directory of such names holds nothing here.
#pragma once

#include <dirent.h>
#include <time.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keldar::dos {

// Opens a directory to read its entries. Every read of a directory by the file services
// starts here, and is counted (DirectoryReads).
DIR* OpenDirectoryStream(const std::string& host);

// The names of one directory that mix upper- and lower-case ASCII letters.
class MixedCaseNames {
 public:
  // Keeps the name when it mixes cases.
  void Offer(std::string_view name);
  // Orders the kept names for Find; called once, after the last Offer.
  void Sort();
  // Appends every kept name whose ASCII upper-case form is `upper`.
  void Find(std::string_view upper, std::vector<std::string>& out) const;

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
bool StampOfDirectory(int fd, DirectoryStamp& stamp);

// Hands over a complete read of a directory: its stamp when the read began, and that
// moment on the real-time clock.
void HoldListing(const DirectoryStamp& stamp, const timespec& began, MixedCaseNames names);

// The moment a read begins, for HoldListing.
timespec ReadBegins();

// Appends the names in dir that mix cases and whose upper-case form is `upper`, from the
// held listing while it still stands for dir, else from a fresh read; false when the
// directory cannot be read.
bool FindMixedCaseNames(const std::string& dir, std::string_view upper,
                        std::vector<std::string>& out);

}  // namespace keldar::dos
