#include "services/terminal/terminal_tty.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/terminal/terminal_signals.h"
#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
// How long the destructor, the last resort, waits for the terminal to take the bytes.
constexpr Nanos kLastResortWait = 300'000'000;

termios RawModes(const termios& saved) {
  termios t = saved;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // Without output processing a line feed only moves down, which the renderer relies on.
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  // Reads return what is there, at once; waiting is done with poll().
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

TerminalTty::~TerminalTty() { Leave(MonotonicNow() + kLastResortWait, {.mouse_reports = mouse_}); }

void TerminalTty::SetLastRow(int row) {
  last_row_ = row;
  if (entered_) ArmCrashRestore(out_.Fd(), in_fd_, saved_, RestoreBytes(), out_.FlagsToRestore());
}

TtyEntering TerminalTty::Enter() {
  if (entered_) return {true, "", ""};
  if (tcgetattr(in_fd_, &saved_) != 0) {
    return {false, "", std::string("cannot read the terminal's modes: ") + std::strerror(errno)};
  }
  raw_ = RawModes(saved_);
  if (tcsetattr(in_fd_, TCSANOW, &raw_) != 0) {
    return {false, "", std::string("cannot set the terminal's modes: ") + std::strerror(errno)};
  }
  entered_ = true;
  ArmCrashRestore(out_.Fd(), in_fd_, saved_, RestoreBytes(), out_.FlagsToRestore());
  return {true, MouseBytes(), ""};
}

std::string TerminalTty::Reapply() {
  if (!entered_) return "";
  tcsetattr(in_fd_, TCSANOW, &raw_);
  ArmCrashRestore(out_.Fd(), in_fd_, saved_, RestoreBytes(), out_.FlagsToRestore());
  return MouseBytes();
}

std::string TerminalTty::MouseBytes() const { return mouse_ ? kMouseOn : ""; }

std::string TerminalTty::RestoreBytes() const {
  std::string s = "\x1b[0m" + normal_charset_ + "\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[0 q";
  if (last_row_ > 0) s += "\x1b[" + std::to_string(last_row_) + ";1H\r\n";
  return s;
}

void TerminalTty::Leave(Nanos deadline, const InputInFlight& in_flight) {
  if (!entered_) return;
  entered_ = false;
  DisarmCrashRestore();
  const std::string bytes = RestoreBytes();
  Written written = WriteOut(out_.Fd(), bytes, -1, deadline);
  if (written.end != WriteEnd::Done) {
    // Whatever the terminal holds back goes, so that it reads these bytes first.
    tcflush(out_.Fd(), TCOFLUSH);
    written = WriteOut(out_.Fd(), bytes, -1, MonotonicNow());
  }
  if (written.rest.empty()) DrainInFlight(in_fd_, in_flight);
  // At once: a terminal that does not read would keep a wait for its output forever.
  tcsetattr(in_fd_, TCSANOW, &saved_);
}

}  // namespace keldar
