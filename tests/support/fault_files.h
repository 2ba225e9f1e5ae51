// The host's files with faults on cue, for tests: a write that fails part way as a failing
// disk would, and a count of the directory reads the DOS services make.
#pragma once

#include <cstddef>

#include "services/dos/host_files.h"

namespace keldar {

class FaultFiles : public HostFiles {
 public:
  // The nth DOS write from now on (1 for the next one), and the count - 1 writes after it,
  // move only their first `moved` bytes and then fail with the host error err; nth 0
  // clears it. Every other write goes through unchanged.
  void FailNthWrite(int nth, int err, int moved, int count = 1);
  // How many times the DOS services have opened a directory to read its entries.
  long DirectoryReads() const { return directory_reads_; }

  ssize_t Write(int fd, const void* data, std::size_t size) override;
  DIR* OpenDirectory(const char* path) override;

 private:
  // Counts a write against the fault; true when this one is to fail.
  bool NextWriteFails();

  // The fault: writes left before it, how many fail, and how.
  int countdown_ = 0;
  int failing_ = 0;
  int err_ = 0;
  int moved_ = 0;

  // One DOS write may take several host writes when one comes up short: the rest of it
  // is asked for next, from where the short one ended. That rest is the same write, and
  // a failing one still fails.
  bool continues_ = false;
  int rest_fd_ = -1;
  const char* rest_data_ = nullptr;
  std::size_t rest_size_ = 0;
  bool faulty_ = false;      // the write in progress is one that fails
  std::size_t allowed_ = 0;  // the bytes it may still move before it fails

  long directory_reads_ = 0;
};

}  // namespace keldar
