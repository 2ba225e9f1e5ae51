/*
 * Forks a program with its standard streams on pipes or devices, then collects output and error
 * output in one poll loop, so that neither pipe can fill up and block the program while the other
 * is read. One deadline covers both the reading and the wait for the program's end. A child still
 * running at that point is killed, and finished stays false.
 */
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace keldar::testing {

PipedRun RunWithoutTerminal(const std::string& program, StdinFrom input,
                            std::chrono::milliseconds timeout) {
  return RunWithoutTerminal(PipedCommand{{program}, {}, ""}, input, timeout);
}

PipedRun RunWithoutTerminal(const PipedCommand& command, StdinFrom input,
                            std::chrono::milliseconds timeout) {
  PipedRun run;
  std::vector<char*> argv;
  for (const std::string& arg : command.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int in[2], out[2], err[2];
  // Close-on-exec applies to the pipe ends but not to their dup2 copies, so the program holds no
  // spare ends. With a spare writing end of its own input it could not see end of file.
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  // Without its reading end, the output pipe has no reader from the start.
  const bool closed_pipe = command.stdout_to == StdoutTo::ClosedPipe;
  if (closed_pipe) close(out[0]);
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    if (input == StdinFrom::DevNull) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
    } else {
      dup2(in[0], 0);
    }
    if (command.stdout_to == StdoutTo::DevFull) {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    } else if (command.stdout_to == StdoutTo::Closed) {
      close(1);
    } else {
      dup2(out[1], 1);
    }
    // An ignored signal stays ignored across exec, so the default is restored here in case this
    // process ignores SIGPIPE.
    if (closed_pipe) signal(SIGPIPE, SIG_DFL);
    dup2(err[1], 2);
    // The output follows the locale: a run that names none has C.UTF-8, as in a terminal,
    // whatever the tests were started with.
    bool locale_given = false;
    for (const auto& [name, value] : command.env) {
      locale_given |= name == "LANG" || name == "LC_ALL" || name == "LC_CTYPE";
    }
    if (!locale_given) {
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      setenv("LANG", "C.UTF-8", 1);
    }
    // The caller's changes come after the locale defaults, so they win.
    for (const auto& [name, value] : command.env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (!command.cwd.empty() && chdir(command.cwd.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent's copies must go: while it held a writing end, read would not report end of file
  // and the loop would run to the timeout.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + timeout;
  // poll skips negative descriptors, which marks a stream as absent here and as finished further
  // down.
  pollfd fds[2] = {{closed_pipe ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_fds = closed_pipe ? 1 : 2;
  while (open_fds > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) break;
    const int r = poll(fds, 2, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  // Until now a program on StdinFrom::Pipe had an empty but open input; this gives it end of file.
  close(in[1]);
  // The program should be ending now; give it until the timeout, then kill it.
  for (;;) {
    const pid_t r = waitpid(pid, &run.status, WNOHANG);
    if (r == pid) {
      run.finished = true;
      break;
    }
    if (r < 0 || Clock::now() >= end) {
      kill(pid, SIGKILL);
      // A blocking wait after SIGKILL collects the child, so no zombie remains.
      waitpid(pid, &run.status, 0);
      break;
    }
    usleep(10'000);
  }
  return run;
}

}  // namespace keldar::testing
