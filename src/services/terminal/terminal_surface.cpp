#include "services/terminal/terminal_surface.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "services/core/session_end.h"
#include "services/core/shown_text.h"
#include "services/core/ticks.h"
#include "services/terminal/host_exec.h"
#include "services/terminal/terminal_caps.h"
#include "services/terminal/terminal_query.h"
#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
// The fewest rows a grid has: most terminal windows open with 24.
constexpr int kMinRows = 24;
constexpr Nanos kEscapeWait = 30'000'000;
constexpr Nanos kTickNanos = static_cast<Nanos>(1e9 / kTicksPerSecond);
// At the end, how long the screen still pending may take to reach the terminal, and then
// the bytes that give the terminal back (the drain of input in flight adds its own wait).
constexpr Nanos kScreenWait = 500'000'000;
constexpr Nanos kRestoreWait = 300'000'000;
// How long the start waits for the terminal to answer whether it is one of xterm's family,
// and how long after the question the end still waits for an answer that has not come
// (on a slow link it comes during the session, which takes it as it comes).
constexpr Nanos kAnswerWait = 200'000'000;
constexpr Nanos kAnswerLimit = 3'000'000'000;
// How long after a press its release is still looked for at the end: a click lasts a tenth
// of a second or so.
constexpr Nanos kClickLength = 250'000'000;

struct TermSize {
  int rows = 0;
  int cols = 0;
};

// The terminal's size, or nothing when it cannot be read.
std::optional<TermSize> TerminalSize() {
  winsize ws{};
  if (ioctl(kOutFd, TIOCGWINSZ, &ws) != 0 && ioctl(kInFd, TIOCGWINSZ, &ws) != 0) {
    return std::nullopt;
  }
  return TermSize{ws.ws_row, ws.ws_col};
}

std::string SizeText(int cols, int rows) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

// The rows of the grid on a terminal of this many: the most of the PC's text modes that fit.
int GridRowsFor(int terminal_rows) {
  return terminal_rows >= 50 ? 50 : terminal_rows >= 43 ? 43 : terminal_rows >= 25 ? 25 : kMinRows;
}

// The keys that end the program while the terminal is too small for it.
bool EndsAtNotice(const InputEvent& e) {
  return e.IsKey() && (e.ch == 'q' || e.ch == 'Q' || (e.ch == 27 && e.scan == 1));
}

template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

TerminalOpening TerminalSurface::Open(std::function<void()> after_first_screen) {
  // Reading the output's size is the test that it is a terminal as well.
  winsize ws{};
  if (!isatty(kInFd) || ioctl(kOutFd, TIOCGWINSZ, &ws) != 0) {
    return {nullptr, "standard input and output must be a terminal"};
  }
  // Every screen is drawn by placing the cursor, which a dumb terminal cannot do. An unset
  // TERM tells nothing about the terminal and is no reason to refuse it.
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string(term) == "dumb") {
    return {nullptr, "the terminal (TERM=dumb) cannot place the cursor; keldar needs one that can"};
  }
  const TerminalCaps caps = ReadTerminalCaps(term == nullptr ? "" : term, kOutFd);
  const Palette palette =
      ShowsColours(caps, std::getenv("NO_COLOR")) ? Palette::Colours : Palette::Monochrome;

  SignalsInstalling installing = TerminalSignals::Install();
  if (installing.signals == nullptr) return {nullptr, std::move(installing.error)};
  // The rows are chosen once the terminal is measured (Remeasure below).
  const std::string codeset = nl_langinfo(CODESET);
  std::unique_ptr<TerminalSurface> s(new TerminalSurface(std::move(installing.signals),
                                                         TerminalCharset::For(codeset, caps),
                                                         palette, TypedText::For(codeset)));
  s->after_first_screen_ = std::move(after_first_screen);
  s->tty_.SetMouse(caps.mouse);
  TtyEntering entering = s->tty_.Enter();
  if (!entering.entered) return {nullptr, std::move(entering.error)};
  s->out_ += entering.bytes;
  if (!caps.mouse) s->AskForMouse();
  s->Remeasure();
  while (s->too_small_) s->AwaitInput(kNoDeadline);
  return {std::move(s), ""};
}

// The grid and the renderer's copy of it are made once the rows are chosen (ChooseRows):
// until then they have none.
TerminalSurface::TerminalSurface(std::unique_ptr<TerminalSignals> signals,
                                 const TerminalCharset& charset, Palette palette, TypedText typed)
    : memory_(0),
      signals_(std::move(signals)),
      output_(kOutFd),
      tty_(kInFd, output_),
      renderer_(0, charset, palette),
      decoder_(std::move(typed)) {
  tty_.SetLastRow(kMinRows);
  tty_.SetNormalCharset(charset.AlternateOff());
}

// A description without a mouse may still be that of one of xterm's family under another
// name (TERM=vt100 in an xterm): a terminal that answers as they do gets mouse reporting.
// Keys typed meanwhile are kept.
void TerminalSurface::AskForMouse() {
  const Nanos asked = Now();
  const DeviceAnswer answer = AskDeviceAttributes(kInFd, output_.Fd(), asked + kAnswerWait);
  NoteAnswers({answer.secondary, answer.primary});
  if (!answer.primary) answer_due_by_ = asked + kAnswerLimit;
  typed_ahead_ = Decoded(decoder_.Feed(reinterpret_cast<const unsigned char*>(answer.typed.data()),
                                       answer.typed.size()));
  if (decoder_.Pending()) escape_deadline_ = Now() + kEscapeWait;
}

// An answer that came late still tells that the terminal takes xterm's mouse reporting.
void TerminalSurface::NoteAnswers(DeviceAnswers answers) {
  if (answers.secondary && !tty_.Mouse()) {
    tty_.SetMouse(true);
    out_ += tty_.MouseBytes();
  }
  if (answers.primary) answer_due_by_ = 0;
}

void TerminalSurface::ChooseRows(int rows) {
  memory_ = VideoMemory(rows);
  renderer_.SetRows(rows);
  rows_chosen_ = true;
}

// Notes what the end must know of the events decoded: whether a button is down and
// whether the answer owed has come.
std::vector<InputEvent> TerminalSurface::Decoded(std::vector<InputEvent> events) {
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::MousePress) release_due_by_ = Now() + kClickLength;
    if (e.kind == InputEvent::Kind::MouseRelease) release_due_by_ = 0;
  }
  NoteAnswers(decoder_.TakeAnswers());
  return events;
}

// The events the program may have: all of them while it is shown; none while the notice
// hides it, when only q and Escape act, ending the program.
std::vector<InputEvent> TerminalSurface::Admitted(std::vector<InputEvent> events) {
  if (!too_small_) return events;
  for (const InputEvent& e : events) {
    if (EndsAtNotice(e)) {
      ReportAtEnd("the terminal is " + SizeText(small_cols_, small_rows_) +
                  "; keldar needs at least " +
                  SizeText(CellGrid::kColumns, rows_chosen_ ? memory_.Rows() : kMinRows));
      throw SessionEnded(SessionEnded::Reason::TerminalTooSmall);
    }
    typed_while_small_ |= e.IsKey();
  }
  return {};
}

InputInFlight TerminalSurface::InFlight() const {
  return {.mouse_reports = tty_.Mouse(),
          .release_due_by = release_due_by_,
          .answer_due_by = answer_due_by_};
}

TerminalSurface::~TerminalSurface() { Restore(); }

// Called whenever the screen is out; the first time, what the first screen need not wait
// for is done: the signals held back since Open are caught, what the opener asked for is
// done, and the tone player is opened (the sound device itself opens in the background,
// on a thread started after all that).
void TerminalSurface::CompleteStart() {
  if (start_completed_) return;
  start_completed_ = true;
  signals_->CatchHeld();
  if (after_first_screen_) after_first_screen_();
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
  for (const std::string& report : EndReports()) PrintReport(report);
  std::fflush(stderr);
}

void TerminalSurface::GiveBack() {
  const Nanos start = Now();
  const std::string_view rest = std::string_view(out_).substr(sent_);
  const bool sent = WriteOut(output_.Fd(), rest, -1, start + kScreenWait).end == WriteEnd::Done;
  out_.clear();
  sent_ = 0;
  // A terminal that did not take the screen will not take more in time either.
  tty_.Leave(sent ? Now() + kRestoreWait : Now(), InFlight());
}

// Waits for the terminal in the same poll as for signals, so that a terminal that stops
// reading keeps none of them from acting: an ending one leaves the wait at once.
void TerminalSurface::Flush() {
  while (sent_ < out_.size()) {
    // Until the start is complete the signals are held back: a terminal without room for
    // the first screen has them caught before it is waited for.
    const Nanos deadline = start_completed_ ? kNoDeadline : Now();
    const Written written =
        WriteOut(output_.Fd(), std::string_view(out_).substr(sent_), signals_->Fd(), deadline);
    sent_ = out_.size() - written.rest.size();
    if (written.end == WriteEnd::Woken) {
      ActOnSignals(TakeSignals());
    } else if (written.end == WriteEnd::TimedOut) {
      CompleteStart();
    } else if (written.end != WriteEnd::Done) {
      break;  // the terminal went away; reading will find out
    }
  }
  out_.clear();
  sent_ = 0;
}

void TerminalSurface::Render() {
  // Nothing drawn since the last render: the terminal shows the grid already.
  if (too_small_ || !rows_chosen_ || !(memory_.TakeChanged() || renderer_.RepaintPending())) {
    return;
  }
  const std::uint64_t changed_rows = memory_.TakeChangedRows();
  const VideoMemory& shown = memory_;
  std::string screen =
      renderer_.Render(shown.Grid(), shown.BlinkMode(), shown.Cursor(), changed_rows);
  // Once the grid is back, for the keys that the notice took.
  if (std::exchange(bell_due_, false)) screen += '\a';
  // The bytes still to send go in front, within the room the renderer made: one buffer
  // for the terminal, not a second copy of a whole screen.
  screen.insert(0, std::string_view(out_).substr(sent_));
  out_ = std::move(screen);
  sent_ = 0;
}

void TerminalSurface::RenderAndFlush() {
  Render();
  Flush();
}

Nanos TerminalSurface::Now() { return MonotonicNow(); }

std::vector<InputEvent> TerminalSurface::AwaitInput(Nanos deadline) {
  RenderAndFlush();
  CompleteStart();
  std::vector<InputEvent> events = Admitted(std::exchange(typed_ahead_, {}));
  // Input already there is read even when the deadline has passed.
  bool looked = false;
  for (;;) {
    const Nanos now = Now();
    if (decoder_.Pending() && now >= escape_deadline_) {
      Append(events, Admitted(Decoded(decoder_.Timeout())));
    }
    if (!events.empty()) return events;
    if (looked && now >= deadline) return events;
    looked = true;

    // The wait for the rest of an escape sequence keeps its time whatever the deadline.
    const Nanos wake = decoder_.Pending() ? std::min(deadline, escape_deadline_) : deadline;
    pollfd fds[2] = {{kInFd, POLLIN, 0}, {signals_->Fd(), POLLIN, 0}};
    if (PollUntil(fds, 2, wake) < 0) throw SessionEnded(SessionEnded::Reason::InputClosed);
    if (fds[1].revents & POLLIN) {
      const bool was_small = too_small_;
      ActOnSignals(TakeSignals());
      // The grid is back: the caller draws and waits again, and that wait shows it.
      if (was_small && !too_small_) return events;
      RenderAndFlush();
    }
    if (fds[0].revents & POLLNVAL) throw SessionEnded(SessionEnded::Reason::InputClosed);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      unsigned char buf[4096];
      const ssize_t n = read(kInFd, buf, sizeof buf);
      if (n > 0) {
        Append(events, Admitted(Decoded(decoder_.Feed(buf, static_cast<std::size_t>(n)))));
        // A late answer may have turned mouse reporting on.
        Flush();
        if (decoder_.Pending()) escape_deadline_ = Now() + kEscapeWait;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal said it had input, yet has none: it went away.
        throw SessionEnded(SessionEnded::Reason::InputClosed);
      }
    }
  }
}

TerminalSurface::CaughtSignals TerminalSurface::TakeSignals() {
  const std::vector<int> caught = signals_->Take();
  // A signal that asks to end wins over everything that came with it.
  for (int signo : caught) {
    if (EndsProgram(signo)) throw SessionEnded(SessionEnded::Reason::Signal, signo);
  }
  CaughtSignals taken;
  for (int signo : caught) {
    taken.stop_asked |= signo == SIGTSTP;
    taken.resumed |= signo == SIGCONT;
    taken.resized |= signo == SIGWINCH;
  }
  return taken;
}

// Sends nothing itself: the next render and flush bring the terminal up to date.
void TerminalSurface::ActOnSignals(CaughtSignals caught) {
  if (caught.stop_asked) {
    Suspend();
    // The continue signal that woke the process is answered already; a signal that
    // asked to end meanwhile is not.
    TakeSignals();
  } else if (caught.resumed) {
    // Stopped and continued from outside (SIGSTOP): whoever ran meanwhile may have
    // changed the modes.
    out_ += tty_.Reapply();
    Remeasure();
  } else if (caught.resized) {
    Remeasure();
  }
}

// Chooses the rows when none are chosen yet, and shows the grid or, on a terminal too
// small for it, the notice of what it needs.
void TerminalSurface::Remeasure() {
  const std::optional<TermSize> size = TerminalSize();
  if (!size) {
    if (!rows_chosen_) ChooseRows(kMinRows);
    return;
  }
  const int needed = rows_chosen_ ? memory_.Rows() : kMinRows;
  if (size->cols < CellGrid::kColumns || size->rows < needed) {
    too_small_ = true;
    small_rows_ = size->rows;
    small_cols_ = size->cols;
    const TerminalRenderer::Notice notice =
        renderer_.RenderNotice({"keldar needs at least " + SizeText(CellGrid::kColumns, needed),
                                "the terminal is " + SizeText(size->cols, size->rows),
                                "make it larger, or press q to quit"},
                               size->rows, size->cols);
    out_ += notice.bytes;
    tty_.SetLastRow(notice.last_row);
    return;
  }
  if (!rows_chosen_) ChooseRows(GridRowsFor(size->rows));
  bell_due_ |= std::exchange(typed_while_small_, false);
  too_small_ = false;
  tty_.SetLastRow(memory_.Rows());
  renderer_.ForceRepaint();
}

void TerminalSurface::Suspend() {
  Render();
  GiveBack();
  signals_->StopProcess();
  // A terminal whose modes cannot be set again is still drawn on; reading finds out
  // whether it went away.
  out_ += tty_.Enter().bytes;
  Remeasure();
}

void TerminalSurface::DoSleepUntil(Nanos when) {
  RenderAndFlush();
  CompleteStart();
  while (Now() < when) {
    pollfd p{signals_->Fd(), POLLIN, 0};
    if (PollUntil(&p, 1, when) < 0) return;
    if (p.revents & POLLIN) {
      ActOnSignals(TakeSignals());
      RenderAndFlush();
    }
  }
}

void TerminalSurface::DoTone(double hertz, double ticks) {
  RenderAndFlush();
  CompleteStart();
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

std::string TerminalSurface::ReplaceProcess(const std::string& host_path,
                                            const std::string& shown) {
  Restore();
  player_.reset();
  return ExecHostProgram(host_path, shown);
}

void TerminalSurface::ReportStartFailure(const std::string& report) {
  Restore();
  PrintReport(report);
  std::fflush(stderr);
}

}  // namespace keldar
