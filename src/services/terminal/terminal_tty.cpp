#include "services/terminal/terminal_tty.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "services/terminal/terminal_signals.h"

namespace keldar {
namespace {

constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr int kDrainMillis = 200;

termios RawModes(const termios& saved) {
  termios t = saved;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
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

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    return false;
  }
  return true;
}

bool TerminalTty::Enter(std::string& error) {
  if (entered_) return true;
  if (tcgetattr(in_fd_, &saved_) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  raw_ = RawModes(saved_);
  if (tcsetattr(in_fd_, TCSANOW, &raw_) != 0) {
    error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  entered_ = true;
  ArmCrashRestore(out_fd_, in_fd_, saved_, RestoreBytes());
  WriteAll(out_fd_, kMouseOn, sizeof kMouseOn - 1);
  return true;
}

void TerminalTty::Reapply() {
  if (!entered_) return;
  tcsetattr(in_fd_, TCSANOW, &raw_);
  ArmCrashRestore(out_fd_, in_fd_, saved_, RestoreBytes());
  WriteAll(out_fd_, kMouseOn, sizeof kMouseOn - 1);
}

std::string TerminalTty::RestoreBytes() const {
  std::string s = "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?25h\x1b[0 q";
  if (last_row_ > 0) s += "\x1b[" + std::to_string(last_row_) + ";1H\r\n";
  return s;
}

void TerminalTty::Leave() {
  if (!entered_) return;
  entered_ = false;
  DisarmCrashRestore();
  const std::string bytes = RestoreBytes();
  WriteAll(out_fd_, bytes.data(), bytes.size());
  DrainInput();
  tcsetattr(in_fd_, TCSADRAIN, &saved_);
}

// Mouse reports sent before the terminal saw "mouse off" are still on their way. The
// terminal answers a cursor-position request after all of them, so everything up to that
// answer is read and dropped.
void TerminalTty::DrainInput() {
  constexpr char kAsk[] = "\x1b[6n";
  if (!WriteAll(out_fd_, kAsk, sizeof kAsk - 1)) return;
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kDrainMillis);
  // The answer is ESC [ digits ; digits R.
  enum { kNone, kEsc, kCsi, kRow, kCol } state = kNone;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{in_fd_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & POLLIN) == 0) return;
    unsigned char buf[256];
    const ssize_t n = read(in_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const unsigned char b = buf[i];
      if (b == 0x1b) {
        state = kEsc;
      } else if (state == kEsc) {
        state = b == '[' ? kCsi : kNone;
      } else if (state == kCsi || state == kRow) {
        state = (b >= '0' && b <= '9') ? kRow : (b == ';' && state == kRow) ? kCol : kNone;
      } else if (state == kCol) {
        if (b == 'R') return;
        if (b < '0' || b > '9') state = kNone;
      }
    }
  }
}

}  // namespace keldar
