// keldar's executable: its command line, and the program on the terminal it was started
// from.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/keldar_command.h"
#include "app/main_program.h"
#include "services/core/session_end.h"
#include "services/platform.h"
#include "services/terminal/terminal_surface.h"

namespace {

// The full-screen program on the terminal it was started from, on the directory the
// command line opened.
int RunOnTerminal(keldar::DirectoryOpening directory) {
  std::unique_ptr<keldar::TerminalSurface> terminal;
  int status = 0;
  try {
    // The rest of the locale (see main), once the first screen is out.
    keldar::TerminalOpening opening =
        keldar::TerminalSurface::Open([] { std::setlocale(LC_ALL, ""); });
    terminal = std::move(opening.surface);
    if (!terminal) {
      std::fprintf(stderr, "keldar: %s\n", opening.error.c_str());
      return 1;
    }
    keldar::Platform platform(*terminal, std::move(directory));
    status = keldar::RunKeldar(platform);
  } catch (const keldar::SessionEnded& ended) {
    terminal.reset();  // restores the terminal before the signal takes its course
    if (ended.Why() == keldar::SessionEnded::Reason::Signal) {
      std::signal(ended.Signal(), SIG_DFL);
      std::raise(ended.Signal());
      return 128 + ended.Signal();
    }
    return ended.Why() == keldar::SessionEnded::Reason::TerminalTooSmall ? 1 : 0;
  }
  terminal.reset();
  return status;
}

// A standard stream closed at start is opened on /dev/null for reading: no file opened
// later (CONFIG.AD1 among them) can take its number and receive what is written to the
// stream, and a write to it still fails, as on a closed one.
void KeepStandardStreamsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int null = open("/dev/null", O_RDONLY);
      if (null >= 0 && null != fd) close(null);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardStreamsTaken();
  // Of the locale keldar uses the character set (the terminal's and the file names') and
  // the language of the system's error messages: it prints no fractions, dates or money
  // and sorts by bytes. Loading each category costs its files, so the modes without a
  // screen take only these two; the screen takes the rest once its first screen is out.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  return keldar::RunCommandLine(keldar::ParseCommandLine({argv + 1, argv + argc}), RunOnTerminal);
}
