#include "commands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "probe.h"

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
  spawned.began = NowMs();
  if (posix_spawnp(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    spawned.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out_fd);
  return spawned;
}

// Its peak memory in KiB once it exited with 0; negative when it did not.
long Reaped(pid_t pid) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

}  // namespace

CommandRun RunCommand(std::vector<std::string> args, const std::string& cwd) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return {};
  const Spawned spawned = Spawn(args, cwd, null);
  if (spawned.pid < 0) return {};
  const long peak_kb = Reaped(spawned.pid);
  const double took = NowMs() - spawned.began;
  if (peak_kb < 0) return {};
  return {took, peak_kb};
}

double TimeCommand(std::vector<std::string> args, const std::string& cwd) {
  return RunCommand(std::move(args), cwd).ms;
}

std::optional<std::string> CommandOutput(std::vector<std::string> args, const std::string& cwd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const Spawned spawned = Spawn(args, cwd, fds[1]);
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  if (spawned.pid < 0 || Reaped(spawned.pid) < 0) return std::nullopt;
  return out;
}

}  // namespace keldar::bench
