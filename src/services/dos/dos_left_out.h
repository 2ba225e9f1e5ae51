// Finds the entries of the directory worked on that a listing of the DOS files of an
// extension leaves out although their names end in it, in any case (".SC1" also matches
// "alps.sc1"), and says why. A thread of its own reads the directory for them while the
// caller goes on with the listed files.
#pragma once

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/dos/dos_index.h"
#include "services/dos/host_files.h"

namespace keldar::dos {

struct LeftOutEntry {
  enum class Why {
    NotDosName,    // no DOS 8.3 name stands for its name
    CaseTwin,      // its DOS name reaches another entry, which differs from it only in case
    Directory,     // a directory, or a link to one
    DanglingLink,  // a symbolic link that leads nowhere
    Hidden,        // its name begins with a dot: DOS would hide it
    NotAFile,      // a pipe, a socket or a device
    NotLookedAt,   // the look at it failed (cause tells why)
  };
  std::string host;  // its name in the directory
  Why why = Why::NotDosName;
  std::string twin;  // CaseTwin: the name of the entry its DOS name reaches
  int cause = 0;     // NotLookedAt: the errno of the look
  bool operator==(const LeftOutEntry&) const = default;
};

class LeftOutScan {
 public:
  // Opens the directory of the descriptor dir afresh through host, on the caller's thread.
  // A thread of its own then reads it for the names ending in the extension (ASCII, such
  // as ".SC1") that `listed` leaves out; where no thread can be had, Finish reads it.
  LeftOutScan(HostFiles& host, int dir, std::string extension, ListedNames listed);
  ~LeftOutScan();
  LeftOutScan(const LeftOutScan&) = delete;
  LeftOutScan& operator=(const LeftOutScan&) = delete;

  // Waits for the read and returns the entries left out, in byte order of their names.
  std::vector<LeftOutEntry> Finish();
  // Once finished: the errno of a directory that could not be read, else 0.
  int ReadError() const { return read_error_; }

 private:
  // An entry whose name ends in the extension, as the read found it.
  struct Candidate {
    std::string host;
    unsigned char type = 0;  // DT_* as the directory read gives it
  };

  // Reads the directory, then classifies what it found.
  void Scan();
  void Read();
  void Classify();

  const int dir_;
  const std::string extension_;
  const ListedNames listed_;
  int fd_ = -1;  // the descriptor being read
  int read_error_ = 0;
  // The entries that may be left out: all but those the listing names by their own
  // upper-case names.

  std::vector<Candidate> candidates_;
  std::vector<LeftOutEntry> left_out_;
  std::thread reader_;
};

}  // namespace keldar::dos
