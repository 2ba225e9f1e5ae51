// Helpers for end-to-end tests of keldar's updates of CONFIG.AD1 among other programs: the
// fault library preloaded with its settings, keldar run without a terminal on a thread of
// its own, the record's lock held as another program holds it, whether the lock is free,
// and the mark the fault library leaves when a slowed write begins.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/piped_run.h"

namespace keldar::testing {

using Env = std::vector<std::pair<std::string, std::string>>;

// The settings with the library preloaded. The sanitizers' runtime wants to come first;
// the library then comes before it.
Env WithPreloaded(const std::string& library, Env settings);

// The command of a program with these arguments and a directory last, run from "/" with
// the settings added to its environment.
PipedCommand CommandOnDirectory(const std::string& program, const std::string& dir,
                                const std::vector<std::string>& args, Env settings = {});

// The exit status of a run that ended by itself; -1 (and a failure) for any other end.
int ExitStatus(const PipedRun& run);

// A program run without a terminal on a thread of its own, so that a test can act while it
// runs; it is waited for at the latest when the object goes.
class BackgroundRun {
 public:
  explicit BackgroundRun(PipedCommand command,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  bool Done() const { return done_; }
  const PipedRun& Wait();

 private:
  std::thread thread_;
  PipedRun run_;
  std::atomic<bool> done_ = false;
};

// The two kinds of lock that Linux programs take on a file.
enum class LockFamily { OpenFileDescription, Flock };

// A lock on the whole file, as another program would hold it, until released.
class HeldLock {
 public:
  HeldLock(const std::string& path, LockFamily family, bool exclusive = true);
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Held() const { return held_; }
  void Release();

 private:
  int fd_;
  bool held_ = false;
};

// True when another program could take the file's exclusive lock of both kinds at once:
// nobody holds one. The locks it tries are given up again.
bool LockIsFree(const std::string& path);

// A file made read-only as truly as the test can: its write permission taken away, which
// keeps out a user; for root, who writes such a file all the same, the immutable flag as
// well; where even that cannot be set, the fault library's refusal of every open of
// CONFIG.AD1 for writing, for which keldar must run with Env(). Undone when it goes.
class ReadOnlyFile {
 public:
  ReadOnlyFile(const std::string& path, const std::string& fault_library);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The errno with which an open for writing fails: EACCES, or EPERM under the flag.
  int Cause() const { return cause_; }
  // The settings keldar must run with, none where the file itself is read-only.
  const Env& Settings() const { return settings_; }
  // How it was made read-only, for a test's trace.
  const char* How() const { return how_; }

 private:
  std::string path_;
  bool immutable_ = false;
  int cause_ = 0;
  Env settings_;
  const char* how_ = "";
};

// The process id that the fault library wrote into the mark once the slowed write began;
// 0 when none came within ten seconds.
pid_t WaitForMark(const std::string& mark);

}  // namespace keldar::testing
