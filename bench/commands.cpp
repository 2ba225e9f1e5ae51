/*
 * Runs a program to its end in a given directory and reports its time, its peak memory or its
 * output. Timing and output capture share one spawn helper, which makes a given descriptor the
 * child's standard output, and one wait that demands a zero exit. The memory reading forks by
 * itself, because the child must ask to be traced before its exec.
 */
#include "commands.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "probe.h"
#include "process_stats.h"

extern char** environ;

namespace keldar::bench {

namespace {

struct Spawned {
  pid_t pid = -1;
  double began = 0;
};

// Starts the program with its standard output on out_fd (closed in the parent afterwards).
Spawned Spawn(std::vector<std::string>& args, const std::string& cwd, int out_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Spawned spawned;
  // The clock starts once the arguments and file actions are ready, so that preparing them is not
  // counted.
  spawned.began = NowMs();
  if (posix_spawnp(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    spawned.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Closed even after a failed spawn: while the parent held a pipe's write end, CommandOutput
  // would never read an end of file.
  close(out_fd);
  return spawned;
}

// True when the program exited with 0.
bool Succeeded(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

double TimeCommand(std::vector<std::string> args, const std::string& cwd) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return -1;
  const Spawned spawned = Spawn(args, cwd, null);
  if (spawned.pid < 0) return -1;
  const bool succeeded = Succeeded(spawned.pid);
  // Read after the wait has returned, so the span covers the program's whole run and its exit.
  const double took = NowMs() - spawned.began;
  return succeeded ? took : -1;
}

long PeakKbOfCommand(std::vector<std::string> args, const std::string& cwd) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Stops at the exec, so that the bench can ask to see the exit.
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || chdir(cwd.c_str()) != 0 ||
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      // Leaves without running the exit handlers or flushing the stdio buffers copied from the
      // bench.
      _exit(126);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  long peak_kb = -1;
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (!WIFSTOPPED(status)) break;
    int deliver = 0;
    // An event stop carries its event number above the signal: with SIGTRAP 5 and
    // PTRACE_EVENT_EXIT 6, status >> 8 is 0x605.
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      // Stopped on its way out, its memory still whole.
      peak_kb = PeakKb(pid);
    } else if (WSTOPSIG(status) == SIGTRAP) {
      // A plain SIGTRAP is what the exec raises under tracing. Asking for the exit event here is
      // what makes the stop above happen; EXITKILL ends the child if the bench dies first. The
      // trap itself is not passed on.
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    } else {
      // Other signals are handed on, since a traced program would otherwise never receive them.
      deliver = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, pid, nullptr, deliver);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak_kb : -1;
}

std::optional<std::string> CommandOutput(std::vector<std::string> args, const std::string& cwd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const Spawned spawned = Spawn(args, cwd, fds[1]);
  std::string out;
  char buf[4096];
  // Drained before the wait: a program printing more than the pipe holds would block, and waiting
  // for it first would never end.
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  if (spawned.pid < 0 || !Succeeded(spawned.pid)) return std::nullopt;
  return out;
}

}  // namespace keldar::bench
