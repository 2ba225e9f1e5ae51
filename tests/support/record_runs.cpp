/*
 * Runs programs beside a test and sets up the file conditions they meet. Settings pass through
 * WithPreloaded into a PipedCommand, which BackgroundRun hands to RunWithoutTerminal on its own
 * thread; ExitStatus reads the resulting PipedRun. HeldLock and LockIsFree share WholeFile's
 * request and keep their locks on an open descriptor, so closing it gives them up. ReadOnlyFile
 * tries stronger means in turn until an open for writing is refused.
 */
#include "support/record_runs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "support/immutable_flag.h"

namespace keldar::testing {

Env WithPreloaded(const std::string& library, Env settings) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  settings.push_back({"LD_PRELOAD", library});
  // Joined to what the test itself inherited: detect_leaks=0 becomes
  // detect_leaks=0:verify_asan_link_order=0. Without it AddressSanitizer ends a program in which
  // its runtime is not loaded first.
  settings.push_back(
      {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
  return settings;
}

PipedCommand CommandOnDirectory(const std::string& program, const std::string& dir,
                                const std::vector<std::string>& args, Env settings) {
  PipedCommand command{{program}, std::move(settings), "/"};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.argv.push_back(dir);
  return command;
}

int ExitStatus(const PipedRun& run) {
  EXPECT_TRUE(run.finished);
  return run.finished && WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

BackgroundRun::BackgroundRun(PipedCommand command, std::chrono::milliseconds timeout)
    : thread_([this, command = std::move(command), timeout] {
        run_ = RunWithoutTerminal(command, StdinFrom::DevNull, timeout);
        done_ = true;
      }) {}

BackgroundRun::~BackgroundRun() {
  if (thread_.joinable()) thread_.join();
}

const PipedRun& BackgroundRun::Wait() {
  if (thread_.joinable()) thread_.join();
  return run_;
}

namespace {

struct flock WholeFile(short type) {
  // Zeroed start and length cover the file to whatever end it has, and F_OFD_SETLK demands a zero
  // l_pid.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

HeldLock::HeldLock(const std::string& path, LockFamily family, bool exclusive)
    : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
  if (fd_ < 0) return;
  if (family == LockFamily::Flock) {
    held_ = flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
  } else {
    struct flock lock = WholeFile(exclusive ? F_WRLCK : F_RDLCK);
    held_ = fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
}

void HeldLock::Release() {
  if (fd_ >= 0) close(fd_);
  // Lets the destructor call this again after an explicit release without closing a number that
  // may by then belong to another file.
  fd_ = -1;
}

bool LockIsFree(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock = WholeFile(F_WRLCK);
  // On a local Linux file system the two families do not see each other's locks, so both are
  // tried.
  const bool free = fcntl(fd, F_OFD_SETLK, &lock) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

namespace {

// The errno with which an open of the file for writing fails now; 0 when it opens.
int WriteOpenFailure(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  close(fd);
  return 0;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path, const std::string& fault_library)
    : path_(path) {
  chmod(path.c_str(), 0444);
  cause_ = WriteOpenFailure(path);
  how_ = "without its write permission";
  if (cause_ == 0 && SetImmutable(path, true)) {
    immutable_ = true;
    cause_ = WriteOpenFailure(path);
    how_ = "immutable";
  }
  if (cause_ == 0) {
    cause_ = EACCES;
    settings_ =
        WithPreloaded(fault_library, {{"KELDAR_REFUSE_CONFIG_OPEN", std::to_string(EACCES)}});
    how_ = "refused by the fault library";
  }
}

ReadOnlyFile::~ReadOnlyFile() {
  // The flag goes first: an immutable file refuses a change of mode.
  if (immutable_) SetImmutable(path_, false);
  chmod(path_.c_str(), 0644);
}

pid_t WaitForMark(const std::string& mark) {
  using Clock = std::chrono::steady_clock;
  for (const auto end = Clock::now() + std::chrono::milliseconds(10000); Clock::now() < end;) {
    std::ifstream in(mark);
    pid_t pid = 0;
    // A missing or still empty mark fails the extraction, and the file is opened afresh 5 ms
    // later.
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

}  // namespace keldar::testing
