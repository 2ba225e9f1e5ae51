#include "services/terminal/terminal_query.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "services/terminal/terminal_output.h"
#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

// The secondary request first: a terminal answers in order, so the primary answer, which
// every terminal of the VT100's kind gives, tells that no other answer is to come.
constexpr std::string_view kRequests = "\x1b[>c\x1b[c";

// What the bytes at the front of the input are: typed bytes (up to the next ESC), one of
// the two answers (ESC [ > or ESC [ ? with digits and semicolons up to a "c"), or the
// start of something that the next bytes must tell.
enum class Kind { Typed, Secondary, Primary, Incomplete };
struct Front {
  Kind kind;
  std::size_t length;
};

Front ScanFront(std::string_view text) {
  if (text[0] != '\x1b') return {Kind::Typed, std::min(text.find('\x1b'), text.size())};
  if (text.size() < 3) {
    return text.size() == 2 && text[1] != '[' ? Front{Kind::Typed, 1} : Front{Kind::Incomplete, 0};
  }
  if (text[1] != '[' || (text[2] != '>' && text[2] != '?')) return {Kind::Typed, 1};
  for (std::size_t i = 3; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'c') return {text[2] == '>' ? Kind::Secondary : Kind::Primary, i + 1};
    if ((c < '0' || c > '9') && c != ';') return {Kind::Typed, 1};
  }
  return {Kind::Incomplete, 0};
}

}  // namespace

DeviceAnswer AskDeviceAttributes(int in_fd, int out_fd, Nanos deadline) {
  DeviceAnswer answer;
  std::string_view ask = kRequests;
  if (WriteOut(out_fd, ask, -1, deadline).end != WriteEnd::Done) return answer;
  // The bytes read that cannot be told yet.
  std::string rest;
  while (!answer.primary) {
    pollfd p{in_fd, POLLIN, 0};
    const int r = PollUntil(&p, 1, deadline);
    if (r == 0 && MonotonicNow() < deadline) continue;
    if (r <= 0 || (p.revents & POLLIN) == 0) break;
    char buf[256];
    const ssize_t n = read(in_fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    rest.append(buf, static_cast<std::size_t>(n));
    std::size_t at = 0;
    while (at < rest.size() && !answer.primary) {
      const Front front = ScanFront(std::string_view(rest).substr(at));
      if (front.kind == Kind::Incomplete) break;
      if (front.kind == Kind::Typed) answer.typed.append(rest, at, front.length);
      answer.secondary |= front.kind == Kind::Secondary;
      answer.primary |= front.kind == Kind::Primary;
      at += front.length;
    }
    rest.erase(0, at);
  }
  answer.typed += rest;
  return answer;
}

}  // namespace keldar
