#include "services/terminal/terminal_surface.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "services/terminal/host_exec.h"

namespace keldar {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
constexpr int kMinRows = 25;
constexpr Nanos kEscapeWait = 30'000'000;

bool TerminalSize(int& rows, int& cols) {
  winsize ws{};
  if (ioctl(kOutFd, TIOCGWINSZ, &ws) != 0 && ioctl(kInFd, TIOCGWINSZ, &ws) != 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

std::string SizeNeeded(int rows) {
  return std::to_string(CellGrid::kColumns) + " x " + std::to_string(rows);
}

bool IsTermination(int signo) {
  return signo == SIGTERM || signo == SIGHUP || signo == SIGINT || signo == SIGQUIT;
}

}  // namespace

std::unique_ptr<TerminalSurface> TerminalSurface::Open(std::string& error) {
  if (!isatty(kInFd) || !isatty(kOutFd)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  // Every screen is drawn by placing the cursor, which a dumb terminal cannot do. An unset
  // TERM tells nothing about the terminal and is no reason to refuse it.
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string(term) == "dumb") {
    error = "the terminal (TERM=dumb) cannot place the cursor; keldar needs one that can";
    return nullptr;
  }
  int rows = 0, cols = 0;
  if (!TerminalSize(rows, cols)) {
    error = "cannot read the terminal's size";
    return nullptr;
  }
  if (cols < CellGrid::kColumns || rows < kMinRows) {
    error = "the terminal is " + std::to_string(cols) + " x " + std::to_string(rows) +
            "; keldar needs at least " + SizeNeeded(kMinRows);
    return nullptr;
  }
  const int grid_rows = rows >= 50 ? 50 : rows >= 43 ? 43 : 25;

  std::unique_ptr<TerminalSignals> signals = TerminalSignals::Install(error);
  if (signals == nullptr) return nullptr;
  std::unique_ptr<TerminalSurface> s(new TerminalSurface(grid_rows, std::move(signals)));
  if (!s->tty_.Enter(error)) return nullptr;
  s->player_ = TonePlayer::Open(kOutFd);
  return s;
}

TerminalSurface::TerminalSurface(int rows, std::unique_ptr<TerminalSignals> signals)
    : Surface(rows), signals_(std::move(signals)), tty_(kInFd, kOutFd), renderer_(rows) {
  tty_.SetLastRow(rows);
}

TerminalSurface::~TerminalSurface() { Restore(); }

void TerminalSurface::Restore() {
  if (restored_) return;
  restored_ = true;
  if (tty_.Entered()) RenderAndFlush();
  tty_.Leave();
  signals_->Uninstall();
  for (const std::string& line : EndReports()) std::fprintf(stderr, "keldar: %s\n", line.c_str());
  std::fflush(stderr);
}

void TerminalSurface::Flush() {
  if (!out_.empty()) WriteAll(kOutFd, out_.data(), out_.size());
  out_.clear();
}

void TerminalSurface::RenderAndFlush() {
  if (!too_small_) renderer_.Render(Grid(), BlinkMode(), Cursor(), out_);
  Flush();
}

Nanos TerminalSurface::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Nanos(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void TerminalSurface::DeliverAll(std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) Deliver(e);
  events.clear();
}

void TerminalSurface::AwaitInput(Nanos deadline) {
  RenderAndFlush();
  std::vector<InputEvent> events;
  // Input already there is read even when the deadline has passed.
  bool looked = false;
  for (;;) {
    const Nanos now = Now();
    if (decoder_.Pending() && now >= escape_deadline_) decoder_.Timeout(events);
    if (!events.empty()) {
      DeliverAll(events);
      return;
    }
    if (looked && now >= deadline) return;
    looked = true;

    const Nanos wake = decoder_.Pending() ? std::min(deadline, escape_deadline_) : deadline;
    const Nanos wait = std::max<Nanos>(wake - now, 0);
    const timespec timeout{static_cast<time_t>(wait / 1'000'000'000),
                           static_cast<long>(wait % 1'000'000'000)};
    pollfd fds[2] = {{kInFd, POLLIN, 0}, {signals_->Fd(), POLLIN, 0}};
    const int r = ppoll(fds, 2, &timeout, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw SessionEnded(SessionEnded::Reason::InputClosed);
    }
    if (fds[1].revents & POLLIN) HandleSignals();
    if (fds[0].revents & POLLNVAL) throw SessionEnded(SessionEnded::Reason::InputClosed);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      unsigned char buf[4096];
      const ssize_t n = read(kInFd, buf, sizeof buf);
      if (n > 0) {
        decoder_.Feed(buf, static_cast<std::size_t>(n), events);
        if (decoder_.Pending()) escape_deadline_ = Now() + kEscapeWait;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal said it had input, yet has none: it went away.
        throw SessionEnded(SessionEnded::Reason::InputClosed);
      }
    }
  }
}

void TerminalSurface::HandleSignals() {
  std::vector<int> caught;
  signals_->Take(caught);
  for (int signo : caught) {
    if (IsTermination(signo)) throw SessionEnded(SessionEnded::Reason::Signal, signo);
  }
  bool stop = false, resumed = false, resized = false;
  for (int signo : caught) {
    stop |= signo == SIGTSTP;
    resumed |= signo == SIGCONT;
    resized |= signo == SIGWINCH;
  }
  if (stop) {
    Suspend();
    // The continue signal that woke the process is answered already; a signal that
    // asked to end meanwhile is not.
    caught.clear();
    signals_->Take(caught);
    for (int signo : caught) {
      if (IsTermination(signo)) throw SessionEnded(SessionEnded::Reason::Signal, signo);
    }
  } else if (resumed) {
    // Stopped and continued from outside (SIGSTOP): whoever ran meanwhile may have
    // changed the modes.
    tty_.Reapply();
    Remeasure();
  } else if (resized) {
    Remeasure();
  }
  RenderAndFlush();
}

void TerminalSurface::Remeasure() {
  int rows = 0, cols = 0;
  if (!TerminalSize(rows, cols)) return;
  too_small_ = cols < CellGrid::kColumns || rows < Grid().Rows();
  if (too_small_) {
    renderer_.RenderNotice("keldar needs a terminal of at least " + SizeNeeded(Grid().Rows()), rows,
                           cols, out_);
  } else {
    renderer_.ForceRepaint();
  }
}

void TerminalSurface::Suspend() {
  RenderAndFlush();
  tty_.Leave();
  signals_->StopProcess();
  std::string error;
  tty_.Enter(error);
  Remeasure();
}

void TerminalSurface::SleepUntil(Nanos when) {
  RenderAndFlush();
  const timespec ts{static_cast<time_t>(when / 1'000'000'000),
                    static_cast<long>(when % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void TerminalSurface::Tone(double hertz, double ticks) {
  RenderAndFlush();
  if (player_ != nullptr) {
    player_->Play(hertz, ticks);
  } else {
    Bell();
    Flush();
  }
}

void TerminalSurface::Bell() { out_ += '\a'; }

void TerminalSurface::ReplaceProcess(const std::string& host_path, std::string& report) {
  Restore();
  player_.reset();
  ExecHostProgram(host_path, report);
}

void TerminalSurface::ReportStartFailure(const std::string& report) {
  Restore();
  std::fprintf(stderr, "keldar: %s\n", report.c_str());
  std::fflush(stderr);
}

}  // namespace keldar
