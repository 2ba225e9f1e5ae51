// keldar's executable: its command line, and the program on the terminal it was started
// from.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/keldar_command.h"
#include "app/main_program.h"
#include "services/core/session_end.h"
#include "services/terminal/terminal_surface.h"

namespace {

// The full-screen program on the terminal it was started from.
int RunOnTerminal() {
  keldar::TerminalOpening opening = keldar::TerminalSurface::Open();
  std::unique_ptr<keldar::TerminalSurface> terminal = std::move(opening.surface);
  if (!terminal) {
    std::fprintf(stderr, "keldar: %s\n", opening.error.c_str());
    return 1;
  }
  int status = 0;
  try {
    status = keldar::RunKeldar(*terminal);
  } catch (const keldar::SessionEnded& ended) {
    terminal.reset();  // restores the terminal before the signal takes its course
    if (ended.Why() == keldar::SessionEnded::Reason::Signal) {
      std::signal(ended.Signal(), SIG_DFL);
      std::raise(ended.Signal());
      return 128 + ended.Signal();
    }
    return 0;
  }
  terminal.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return keldar::RunCommandLine(keldar::ParseCommandLine({argv + 1, argv + argc}), RunOnTerminal);
}
