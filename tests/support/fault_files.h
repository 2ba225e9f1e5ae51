// The host's files with faults on cue, for tests: writes that fail part way as a failing
// disk would, something done to the file just before a write (another program at work, or
// a slow disk), locks that another program holds or that the file system refuses, and a
// count of the directory reads the DOS services make.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "services/dos/host_files.h"

namespace keldar {

class FaultFiles : public HostFiles {
 public:
  // For a count: every write from the first one on.
  static constexpr int kEveryWrite = -1;

  // The nth DOS write from now on (1 for the next one), and the count - 1 writes after it,
  // move only their first `moved` bytes and then fail with the host error err; nth 0
  // clears it. Every other write goes through unchanged. The faults and actions planned
  // before are dropped, and the writes are counted from here.
  void FailNthWrite(int nth, int err, int moved, int count = 1);
  // One more fault in the same count of writes: the nth write and the count - 1 after it
  // (kEveryWrite: all from the nth on).
  void AlsoFailWrites(int nth, int err, int moved, int count = 1);
  // Runs the action just before the nth write of the same count is made.
  void BeforeNthWrite(int nth, std::function<void()> action);

  // The next `tries` attempts at an exclusive fcntl lock find the file locked by another
  // program (kEveryWrite: every one), as a writer's lock would be kept out; shared ones are
  // had.
  void WriteLockBusyFor(int tries) { busy_tries_ = tries; }
  // err other than 0 makes every lock attempt fail with it, as on a file system that keeps
  // no locks: of both kinds, or only the fcntl (open-file-description) locks or the flocks.
  void RefuseLocks(int err) { fcntl_refusal_ = flock_refusal_ = err; }
  void RefuseFcntlLocks(int err) { fcntl_refusal_ = err; }
  void RefuseFlocks(int err) { flock_refusal_ = err; }
  // The time the DOS services paused for between tries of a lock; here a pause takes none.
  long long PausedNanos() const { return paused_; }

  // How many times the DOS services have opened a directory to read its entries.
  long DirectoryReads() const { return directory_reads_; }
  // err other than 0 makes every opening of a directory to read it fail with it, as for a
  // directory that may be entered but not listed.
  void FailDirectoryOpens(int err) { directory_refusal_ = err; }

  ssize_t Write(int fd, const void* data, std::size_t size) override;
  ssize_t WriteAt(int fd, const void* data, std::size_t size, off_t offset) override;
  int LockWhole(int fd, short type) override;
  int FlockWhole(int fd, int operation) override;
  void Pause(long nanoseconds) override;
  int OpenDirectory(int dir) override;

 private:
  struct Fault {
    int first;
    int last;  // kEveryWrite: no last
    int err;
    int moved;
  };
  struct Action {
    int nth;
    std::function<void()> run;
  };
  // One host write, a DOS write's first or the rest of one that came up short; offset -1
  // for a write at the file's position.
  ssize_t Transfer(int fd, const void* data, std::size_t size, off_t offset);
  // Counts a new DOS write and runs what is planned before it; the fault it gets, if any.
  const Fault* BeginWrite();

  std::vector<Fault> faults_;
  std::vector<Action> actions_;
  int seen_ = 0;

  // One DOS write may take several host writes when one comes up short: the rest of it
  // is asked for next, from where the short one ended. That rest is the same write, and
  // a failing one still fails.
  bool continues_ = false;
  int rest_fd_ = -1;
  const char* rest_data_ = nullptr;
  std::size_t rest_size_ = 0;
  off_t rest_offset_ = -1;
  int directory_refusal_ = 0;
  const Fault* fault_ = nullptr;  // the fault of the write in progress, if it has one
  std::size_t allowed_ = 0;       // the bytes a failing one may still move

  int busy_tries_ = 0;
  int fcntl_refusal_ = 0;
  int flock_refusal_ = 0;
  long long paused_ = 0;
  long directory_reads_ = 0;
};

}  // namespace keldar
