/*
 * Runs a program on a pseudo-terminal and plays the terminal for it. Bytes read from the master go
 * through Feed into libvterm, whose callbacks record cursor, modes, bells and scrolling, and whose
 * answers return to the program through Answer and Send. There is no background thread: output is
 * read, late answers go out and the child's end is noticed inside calls such as Pump, so the
 * screen queries show the state as of the last such call. Reap keeps the exit status and sets
 * exited_, which Signal and the destructor check before they signal the child.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "services/core/cp437.h"

extern char** environ;

namespace keldar::testing {

// libvterm calls plain functions with the user pointer it was given, here the PtyTerminal. Being a
// friend of that class lets them write its private fields. Returning 1 tells the library that the
// event was handled.
struct PtyCallbacks {
  static PtyTerminal& Of(void* user) { return *static_cast<PtyTerminal*>(user); }

  static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
    Of(user).cursor_row_ = pos.row;
    Of(user).cursor_col_ = pos.col;
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    PtyTerminal& t = Of(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: t.cursor_visible_ = val->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: t.cursor_shape_ = val->number; break;
      case VTERM_PROP_MOUSE: t.mouse_mode_ = val->number; break;
      case VTERM_PROP_ALTSCREEN: t.alt_screen_ = val->boolean != 0; break;
      default: break;
    }
    return 1;
  }
  static int Bell(void* user) {
    ++Of(user).bells_;
    return 1;
  }
  static int PushLine(int, const VTermScreenCell*, void* user) {
    ++Of(user).scrolled_;
    return 1;
  }
  // The terminal's answers (such as the cursor position report) go back to the program.
  static void Output(const char* s, size_t len, void* user) {
    PtyTerminal& t = Of(user);
    const std::string answer(s, len);
    // The secondary device attributes reply starts with ESC [ > and the primary one with ESC [ ?,
    // so the prefix is enough to hold back just the former.
    if (!t.answers_secondary_ && answer.rfind("\x1b[>", 0) == 0) return;
    t.Answer(answer);
  }
};

namespace {

// The entries are matched by position, so their order must follow the library's struct.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,                    // damage
    nullptr,                    // moverect
    PtyCallbacks::MoveCursor,   // movecursor
    PtyCallbacks::SetTermProp,  // settermprop
    PtyCallbacks::Bell,         // bell
    nullptr,                    // resize
    PtyCallbacks::PushLine,     // sb_pushline
    nullptr,                    // sb_popline
};

using Clock = std::chrono::steady_clock;

}  // namespace

// When the fork fails, master_ and pid_ stay negative and Started() is false; reading, sending and
// reaping then return at once.
PtyTerminal::PtyTerminal(const Options& options)
    : answer_delay_(options.answer_delay),
      rows_(options.rows),
      cols_(options.cols),
      latin1_(options.charset == "ISO-8859-1"),
      answers_secondary_(options.answers_secondary) {
  vt_ = vterm_new(rows_, cols_);
  // The screen takes UTF-8 even for a Latin-1 terminal, because Feed converts the bytes first.
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, PtyCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before the fork.
  std::vector<std::string> args = {options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env;
  bool term_given = false;
  bool locale_given = false;
  const auto is_locale = [](const std::string& name) {
    return name == "LANG" || name == "LC_ALL" || name == "LC_CTYPE";
  };
  for (const auto& [name, value] : options.env) {
    term_given |= name == "TERM";
    locale_given |= is_locale(name);
  }
  for (const std::string& name : options.unset) {
    term_given |= name == "TERM";
    locale_given |= is_locale(name);
  }
  // Names are compared with their "=", so overriding PATH drops "PATH=/bin" but keeps "PATHS=x".
  // TERM and the locale variables are dropped in any case and added again below.
  auto overridden = [&](const std::string& entry) {
    if (entry.rfind("TERM=", 0) == 0) return true;
    if (is_locale(entry.substr(0, entry.find('=')))) return true;
    for (const auto& [name, value] : options.env) {
      if (entry.rfind(name + "=", 0) == 0) return true;
    }
    for (const std::string& name : options.unset) {
      if (entry.rfind(name + "=", 0) == 0) return true;
    }
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e) {
    if (!overridden(*e)) env.emplace_back(*e);
  }
  // Listing TERM in unset also counts as given, so the program then starts with no TERM at all.
  // The locale works the same way.
  if (!term_given) env.emplace_back("TERM=xterm-256color");
  if (!locale_given) env.emplace_back("LANG=C.UTF-8");
  for (const auto& [name, value] : options.env) env.push_back(name + "=" + value);
  // These arrays point into the strings of args and env, so neither vector may change between here
  // and execve.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  // forkpty makes the new terminal the child's controlling terminal and its three standard
  // streams. The size is passed along so that the program finds it from its first look.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    // execve does not search PATH, so the program must be given as a path. Exit status 127 marks a
    // failed exec, 126 a failed chdir.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ < 0) {
    master_ = -1;
    return;
  }
  // Reads must not block, since ReadAvailable drains until EAGAIN, and neither must writes, since
  // Send keeps its own time limit.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  if (options.shell_side) {
    // While this descriptor is open the terminal outlives the program, together with its unread
    // input. O_NOCTTY keeps it from becoming this process's controlling terminal.
    shell_side_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
}

PtyTerminal::~PtyTerminal() {
  // A reaped pid may belong to another process by now, so the kill depends on exited_.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
  if (shell_side_ >= 0) close(shell_side_);
  vterm_free(vt_);
}

void PtyTerminal::Answer(const std::string& answer) {
  if (answer_delay_.count() == 0) {
    Send(answer);
    return;
  }
  // The delay is the same for all answers, so the list stays in order of due time and
  // SendDueAnswers need only look at the front.
  answers_on_their_way_.push_back({Clock::now() + answer_delay_, answer});
}

void PtyTerminal::SendDueAnswers() {
  const auto now = Clock::now();
  while (!answers_on_their_way_.empty() && answers_on_their_way_.front().due <= now) {
    const std::string bytes = std::move(answers_on_their_way_.front().bytes);
    answers_on_their_way_.erase(answers_on_their_way_.begin());
    Send(bytes);
  }
}

std::string PtyTerminal::LeftForTheShell() {
  if (shell_side_ < 0) return "(no shell side)";
  while (!answers_on_their_way_.empty()) {
    std::this_thread::sleep_until(answers_on_their_way_.front().due);
    SendDueAnswers();
  }
  // A shell reads what came in whole lines or at once; either way all of it is there.
  usleep(20'000);
  // In line mode a read would not deliver an answer that lacks a newline, such as a cursor report.
  // Raw mode does, and VMIN and VTIME of 0 let read return 0 once nothing is left, which ends the
  // loop. TCSANOW keeps the unread input, where TCSAFLUSH would discard it. The terminal stays raw
  // afterwards, so Modes() has to be asked before this call to see what the program left.
  termios raw{};
  tcgetattr(shell_side_, &raw);
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(shell_side_, TCSANOW, &raw);
  std::string left;
  char buf[256];
  ssize_t n;
  while ((n = read(shell_side_, buf, sizeof buf)) > 0) left.append(buf, std::size_t(n));
  return left;
}

void PtyTerminal::Feed(const char* data, std::size_t size) {
  // Output() keeps the bytes as the program sent them, before any conversion.
  output_.append(data, size);
  if (!latin1_) {
    vterm_input_write(vt_, data, size);
    return;
  }
  // Every byte is one character, the Latin-1 one of its code.
  std::string shown;
  // The byte E9 becomes the two bytes C3 A9.
  for (std::size_t i = 0; i < size; ++i) shown += Utf8Of(static_cast<unsigned char>(data[i]));
  vterm_input_write(vt_, shown.data(), shown.size());
}

void PtyTerminal::ReadAvailable() {
  if (master_ < 0) return;
  SendDueAnswers();
  char buf[8192];
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      Feed(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EAGAIN: nothing more now; EIO: the child's side is closed
  }
}

void PtyTerminal::Pump(Millis time) {
  const auto end = Clock::now() + time;
  for (;;) {
    ReadAvailable();
    Reap(false);
    // The wait is cut into slices of at most 10 ms, so that delayed answers and the child's end
    // are noticed in between: 25 ms is about 10, 10 and 5. Pump(Millis(0)) makes one pass and
    // returns.
    const auto left = std::chrono::duration_cast<Millis>(end - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{master_, POLLIN, 0};
    // A closed child side keeps the master readable (EIO): sleep instead of spinning.
    if (exited_) {
      usleep(static_cast<useconds_t>(std::min<long>(left, 10) * 1000));
    } else {
      poll(&p, 1, static_cast<int>(std::min<long>(left, 10)));
    }
  }
}

bool PtyTerminal::AwaitOutput(Millis timeout) {
  const std::size_t before = output_.size();
  ReadAvailable();
  Reap(false);
  // Output that was already waiting counts as new, so the call returns without sleeping.
  if (output_.size() != before || master_ < 0) return output_.size() != before;
  if (exited_) {
    // A closed child side keeps the master readable (EIO): sleep instead of spinning.
    usleep(static_cast<useconds_t>(std::min<long>(timeout.count(), 10) * 1000));
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) > 0) ReadAvailable();
  // A hang-up wakes poll as well but adds no bytes, so the size decides the result.
  return output_.size() != before;
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& ready, Millis timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    Pump(Millis(0));
    // The predicate comes after a fresh read and before the time check, so it is tested at least
    // once even with a timeout of 0.
    if (ready()) return true;
    if (Clock::now() >= end) return false;
    Pump(Millis(10));
  }
}

bool PtyTerminal::WaitForText(const std::string& text, Millis timeout) {
  return WaitUntil([&] { return ScreenHas(text); }, timeout);
}

std::string PtyTerminal::RowText(int row) const {
  std::string out;
  for (int c = 1; c <= cols_; ++c) {
    const char32_t ch = CharAt(row, c);
    // The right half of a wide character reads as 0 and is skipped, so the character appears once
    // in the row.
    if (ch != 0) out += Utf8Of(ch);
  }
  return out;
}

std::string PtyTerminal::ScreenText() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += RowText(r) + "\n";
  return out;
}

bool PtyTerminal::ScreenHas(const std::string& text) const {
  // Rows keep their trailing blanks, so text that spans two rows matches only with those blanks
  // and the "\n" included.
  return ScreenText().find(text) != std::string::npos;
}

namespace {

VTermScreenCell CellOf(VTermScreen* screen, int row, int col) {
  VTermScreenCell cell{};
  // Callers count rows and columns from 1, libvterm from 0.
  vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

int ColourIndex(const VTermColor& c) {
  // The default marks are flags beside the colour's type, so they are tested before it. A direct
  // RGB colour has no index and gives -2.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;
}

}  // namespace

char32_t PtyTerminal::CharAt(int row, int col) const {
  const VTermScreenCell cell = CellOf(screen_, row, col);
  if (cell.chars[0] == static_cast<uint32_t>(-1)) return 0;  // right half of a wide one
  // A cell that holds no character has code 0 and is shown as a blank.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

int PtyTerminal::FgAt(int row, int col) const { return ColourIndex(CellOf(screen_, row, col).fg); }
int PtyTerminal::BgAt(int row, int col) const { return ColourIndex(CellOf(screen_, row, col).bg); }
bool PtyTerminal::BlinkAt(int row, int col) const {
  return CellOf(screen_, row, col).attrs.blink != 0;
}
bool PtyTerminal::BoldAt(int row, int col) const {
  return CellOf(screen_, row, col).attrs.bold != 0;
}
bool PtyTerminal::UnderlineAt(int row, int col) const {
  return CellOf(screen_, row, col).attrs.underline != 0;
}
bool PtyTerminal::ReverseAt(int row, int col) const {
  return CellOf(screen_, row, col).attrs.reverse != 0;
}

void PtyTerminal::Send(const std::string& bytes) {
  if (master_ < 0) return;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // A program that does not read its input can fill the terminal's buffer. After two seconds the
  // rest of the bytes is dropped, so the test goes on.
  const auto end = Clock::now() + Millis(2000);
  while (left > 0 && Clock::now() < end) {
    const ssize_t n = write(master_, p, left);
    if (n > 0) {
      // A write may take just part of the bytes; the next round continues after them.
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd pfd{master_, POLLOUT, 0};
      poll(&pfd, 1, 10);
    } else {
      return;
    }
  }
}

namespace {

// tcflow on the program's side of the terminal, opened by its name: the master's own
// tcflow would stop the other direction.
bool FlowOfProgramSide(int master, int action) {
  if (master < 0) return false;
  const int program_side = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (program_side < 0) return false;
  const bool done = tcflow(program_side, action) == 0;
  close(program_side);
  return done;
}

}  // namespace

bool PtyTerminal::StopOutput() { return FlowOfProgramSide(master_, TCOOFF); }

bool PtyTerminal::ResumeOutput() { return FlowOfProgramSide(master_, TCOON); }

void PtyTerminal::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The screen changes size before the program hears of it, so what it redraws on SIGWINCH lands
  // in the new size.
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::Signal(int signo) {
  if (pid_ > 0 && !exited_) kill(pid_, signo);
}

bool PtyTerminal::Reap(bool wait) {
  // Once the end is known there is no second waitpid, which would find no such child; status_
  // keeps the first result.
  if (pid_ <= 0 || exited_) return exited_;
  const pid_t r = waitpid(pid_, &status_, wait ? 0 : WNOHANG);
  if (r == pid_ && (WIFEXITED(status_) || WIFSIGNALED(status_))) exited_ = true;
  return exited_;
}

bool PtyTerminal::WaitExit(int& status, Millis timeout) {
  if (!WaitUntil([&] { return Reap(false); }, timeout)) return false;
  Pump(Millis(20));  // what was still in the pipe
  status = status_;
  return true;
}

// The master is not read here, so output piles up in the kernel. A program blocked on a full
// buffer does not end, and the result is false after the timeout.
bool PtyTerminal::WaitExitUnread(int& status, Millis timeout) {
  const auto end = Clock::now() + timeout;
  while (!Reap(false)) {
    if (Clock::now() >= end) return false;
    usleep(5000);
  }
  status = status_;
  return true;
}

bool PtyTerminal::Modes(termios& modes) const {
  // On Linux the master reports the modes of the program's side, so this works after the program
  // has closed it.
  return master_ >= 0 && tcgetattr(master_, &modes) == 0;
}

bool PtyTerminal::SetModes(const termios& modes) {
  return master_ >= 0 && tcsetattr(master_, TCSANOW, &modes) == 0;
}

}  // namespace keldar::testing
