// The entries of the directory worked on whose names end in an extension, in any case
// (".SC1" takes in "alps.sc1"), that a listing of the DOS files of that extension leaves
// out, and why. The directory is read for them on a thread of its own while the caller
// lists the rest, and they are told apart once the listing is made.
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
  // Opens the directory of the descriptor dir afresh through host, on the caller's thread,
  // and reads it for the names that end in the extension (an ASCII one, such as ".SC1")
  // that the names listed from the same directory leave out: on a thread of its own, or
  // in Finish where no thread can be had.
  LeftOutScan(HostFiles& host, int dir, std::string extension, ListedNames listed);
  ~LeftOutScan();
  LeftOutScan(const LeftOutScan&) = delete;
  LeftOutScan& operator=(const LeftOutScan&) = delete;

  // Waits for the read; then the entries left out, in byte order of their names.
  std::vector<LeftOutEntry> Finish();
  // Once finished: the errno of a directory that could not be read, else 0.
  int ReadError() const { return read_error_; }

 private:
  // An entry whose name ends in the extension, as the read found it.
  struct Candidate {
    std::string host;
    unsigned char type = 0;  // DT_* as the directory read gives it
  };

  // Reads the directory, then tells apart what it found.
  void Scan();
  void Read();
  void Sort();

  const int dir_;
  const std::string extension_;
  const ListedNames listed_;
  int fd_ = -1;  // the descriptor being read
  int read_error_ = 0;
  // The entries that may be left out: all but those an upper-case name of the listing names.
  std::vector<Candidate> candidates_;
  std::vector<LeftOutEntry> left_out_;
  std::thread reader_;
};

}  // namespace keldar::dos
