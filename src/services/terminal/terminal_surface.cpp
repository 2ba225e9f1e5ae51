#include "services/terminal/terminal_surface.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "services/core/ticks.h"
#include "services/terminal/host_exec.h"
#include "services/terminal/terminal_caps.h"
#include "services/terminal/terminal_query.h"
#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
constexpr int kMinRows = 25;
constexpr Nanos kEscapeWait = 30'000'000;
constexpr Nanos kTickNanos = static_cast<Nanos>(1e9 / kTicksPerSecond);
// At the end, how long the screen still pending may take to reach the terminal, and then
// the bytes that give the terminal back (the drain of input in flight adds 200 ms).
constexpr Nanos kScreenWait = 500'000'000;
constexpr Nanos kRestoreWait = 300'000'000;
// How long a terminal may take to answer whether it is one of xterm's family.
constexpr Nanos kAnswerWait = 200'000'000;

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
  const TerminalCaps caps = ReadTerminalCaps(term == nullptr ? "" : term, kOutFd);
  const Palette palette =
      ShowsColours(caps, std::getenv("NO_COLOR")) ? Palette::Colours : Palette::Monochrome;

  std::unique_ptr<TerminalSignals> signals = TerminalSignals::Install(error);
  if (signals == nullptr) return nullptr;
  std::unique_ptr<TerminalSurface> s(new TerminalSurface(
      grid_rows, std::move(signals), TerminalCharset::For(nl_langinfo(CODESET), caps), palette));
  s->tty_.SetMouse(caps.mouse);
  if (!s->tty_.Enter(error, s->out_)) return nullptr;
  if (!caps.mouse) s->AskForMouse();
  s->StartTones();
  return s;
}

TerminalSurface::TerminalSurface(int rows, std::unique_ptr<TerminalSignals> signals,
                                 const TerminalCharset& charset, Palette palette)
    : Surface(rows),
      signals_(std::move(signals)),
      output_(kOutFd),
      tty_(kInFd, output_),
      renderer_(rows, charset, palette) {
  tty_.SetLastRow(rows);
  tty_.SetNormalCharset(charset.AlternateOff());
}

// A description without a mouse may still be that of one of xterm's family under another
// name (TERM=vt100 in an xterm): a terminal that answers as they do gets mouse reporting.
// Keys typed meanwhile are kept.
void TerminalSurface::AskForMouse() {
  const DeviceAnswer answer = AskDeviceAttributes(kInFd, output_.Fd(), Now() + kAnswerWait);
  if (answer.secondary) {
    tty_.SetMouse(true);
    tty_.Reapply(out_);
  }
  std::vector<InputEvent> events;
  decoder_.Feed(reinterpret_cast<const unsigned char*>(answer.typed.data()), answer.typed.size(),
                events);
  if (decoder_.Pending()) escape_deadline_ = Now() + kEscapeWait;
  DeliverAll(events);
}

TerminalSurface::~TerminalSurface() { Restore(); }

void TerminalSurface::StartTones() {
  // The sound back end may start threads of its own; they leave the signals to this one.
  const PipeSignalsBlocked blocked;
  player_ = TonePlayer::Open(output_.Fd());
}

void TerminalSurface::Restore() {
  if (restored_) return;
  restored_ = true;
  if (tty_.Entered()) Render();
  GiveBack();
  output_.Release();
  signals_->Uninstall();
  for (const std::string& line : EndReports()) std::fprintf(stderr, "keldar: %s\n", line.c_str());
  std::fflush(stderr);
}

void TerminalSurface::GiveBack() {
  const Nanos start = Now();
  std::string_view rest = std::string_view(out_).substr(sent_);
  const bool sent = WriteOut(output_.Fd(), rest, -1, start + kScreenWait) == WriteEnd::Done;
  out_.clear();
  sent_ = 0;
  // A terminal that did not take the screen will not take more in time either.
  tty_.Leave(sent ? Now() + kRestoreWait : Now());
}

// Waits for the terminal in the same poll as for signals, so that a terminal that stops
// reading keeps none of them from acting: an ending one leaves the wait at once.
void TerminalSurface::Flush() {
  while (sent_ < out_.size()) {
    std::string_view rest = std::string_view(out_).substr(sent_);
    const WriteEnd end = WriteOut(output_.Fd(), rest, signals_->Fd(), kNoDeadline);
    sent_ = out_.size() - rest.size();
    if (end == WriteEnd::Woken) {
      TakeSignals();
      ActOnSignals();
    } else if (end != WriteEnd::Done) {
      break;  // the terminal went away; reading will find out
    }
  }
  out_.clear();
  sent_ = 0;
}

void TerminalSurface::Render() {
  // Nothing drawn since the last render: the terminal shows the grid already.
  if (too_small_ || !(TakeDrawn() || renderer_.RepaintPending())) return;
  const Surface& shown = *this;
  renderer_.Render(shown.Grid(), BlinkMode(), shown.Cursor(), out_);
}

void TerminalSurface::RenderAndFlush() {
  Render();
  Flush();
}

Nanos TerminalSurface::Now() { return MonotonicNow(); }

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

    // The wait for the rest of an escape sequence keeps its time whatever the deadline.
    const Nanos wake = decoder_.Pending() ? std::min(deadline, escape_deadline_) : deadline;
    pollfd fds[2] = {{kInFd, POLLIN, 0}, {signals_->Fd(), POLLIN, 0}};
    if (PollUntil(fds, 2, wake) < 0) throw SessionEnded(SessionEnded::Reason::InputClosed);
    if (fds[1].revents & POLLIN) {
      TakeSignals();
      ActOnSignals();
      RenderAndFlush();
    }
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

void TerminalSurface::TakeSignals() {
  std::vector<int> caught;
  signals_->Take(caught);
  // A signal that asks to end wins over everything that came with it.
  for (int signo : caught) {
    if (EndsProgram(signo)) throw SessionEnded(SessionEnded::Reason::Signal, signo);
  }
  for (int signo : caught) {
    stop_asked_ |= signo == SIGTSTP;
    resumed_ |= signo == SIGCONT;
    resized_ |= signo == SIGWINCH;
  }
}

// Sends nothing itself: the next render and flush bring the terminal up to date.
void TerminalSurface::ActOnSignals() {
  const bool stop = std::exchange(stop_asked_, false);
  const bool resumed = std::exchange(resumed_, false);
  const bool resized = std::exchange(resized_, false);
  if (stop) {
    Suspend();
    // The continue signal that woke the process is answered already; a signal that
    // asked to end meanwhile is not.
    TakeSignals();
    stop_asked_ = resumed_ = resized_ = false;
  } else if (resumed) {
    // Stopped and continued from outside (SIGSTOP): whoever ran meanwhile may have
    // changed the modes.
    tty_.Reapply(out_);
    Remeasure();
  } else if (resized) {
    Remeasure();
  }
}

void TerminalSurface::Remeasure() {
  int rows = 0, cols = 0;
  if (!TerminalSize(rows, cols)) return;
  const int grid_rows = static_cast<const Surface&>(*this).Grid().Rows();
  too_small_ = cols < CellGrid::kColumns || rows < grid_rows;
  if (too_small_) {
    renderer_.RenderNotice("keldar needs a terminal of at least " + SizeNeeded(grid_rows), rows,
                           cols, out_);
  } else {
    renderer_.ForceRepaint();
  }
}

void TerminalSurface::Suspend() {
  Render();
  GiveBack();
  signals_->StopProcess();
  std::string error;
  tty_.Enter(error, out_);
  Remeasure();
}

void TerminalSurface::DoSleepUntil(Nanos when) {
  RenderAndFlush();
  while (Now() < when) {
    pollfd p{signals_->Fd(), POLLIN, 0};
    if (PollUntil(&p, 1, when) < 0) return;
    if (p.revents & POLLIN) {
      TakeSignals();
      ActOnSignals();
      RenderAndFlush();
    }
  }
}

void TerminalSurface::DoTone(double hertz, double ticks) {
  RenderAndFlush();
  if (player_ != nullptr) {
    player_->Play(hertz, ticks);
  } else {
    DoBell();
    Flush();
  }
}

void TerminalSurface::DoBell() {
  const Nanos now = Now();
  if (bell_rung_ && now - last_bell_ < kTickNanos) return;
  bell_rung_ = true;
  last_bell_ = now;
  out_ += '\a';
}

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
