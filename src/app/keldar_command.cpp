#include "app/keldar_command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "app/script_modes.h"
#include "services/core/headless_surface.h"
#include "services/core/shown_text.h"
#include "services/platform.h"

namespace keldar {

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailedStatus = 1;

void Print(std::FILE* stream, const std::string& text) {
  // Written by length and not as a format, so a "%" in a name the user gave is printed as it is.
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The errno of the call that just failed, or EIO: a stream may fail without setting errno.
int LastError() { return errno != 0 ? errno : EIO; }

// Writes the text on the standard output and closes it, so that an error of the last
// write is seen here even when the buffer held it back or only the close reports it.
// Returns the errno of the first failure, or 0.
int WriteOutputAndClose(const std::string& text) {
  // A reader that is gone makes the write fail with EPIPE instead of ending the process
  // without a word.
  std::signal(SIGPIPE, SIG_IGN);
  int error = 0;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) error = LastError();
  if (std::fflush(stdout) != 0 && error == 0) error = LastError();
  if (std::fclose(stdout) != 0 && error == 0) error = LastError();
  return error;
}

// Writes a mode's output and returns the mode's status, or 1 when the output could not be
// written.
int WriteOutput(const std::string& text, int status) {
  const int error = WriteOutputAndClose(text);
  if (error == 0) return status;
  PrintReport(std::string("write error: ") + std::strerror(error));
  return kFailedStatus;
}

ScriptOutcome RunWithoutScreen(const CommandLine& line, DirectoryOpening directory) {
  HeadlessSurface surface;
  Platform platform(surface, std::move(directory));
  const Writing writing = line.dry_run ? Writing::DryRun : Writing::Write;
  switch (line.mode) {
    case CommandLine::Mode::Load:
      return LoadSceneryByName(platform, line.scenery, line.json, writing);
    case CommandLine::Mode::Set: return SetMemoryValues(platform, line.values, line.json, writing);
    case CommandLine::Mode::List: return ListDirectory(platform, line.json);
    case CommandLine::Mode::Check: return CheckDirectory(platform, line.json);
    default: return ShowSettings(platform, line.json);
  }
}

}  // namespace

int RunCommandLine(const CommandLine& line,
                   const std::function<int(DirectoryOpening)>& run_on_terminal) {
  if (!line.error.empty()) {
    // The words of a wrong command line may hold anything the user typed.
    PrintReport(line.error + " (keldar --help lists the options)");
    return kUsageStatus;
  }
  if (line.mode == CommandLine::Mode::Help) return WriteOutput(HelpText(), 0);
  if (line.mode == CommandLine::Mode::Version) return WriteOutput(VersionText(), 0);
  DosResult<DirectoryOpening> directory =
      line.has_dir ? DirectoryOpening::Named(line.dir) : DirectoryOpening::WorkingDirectory();
  if (!directory) {
    PrintReport(line.dir + ": " + std::strerror(directory.cause()));
    return kUsageStatus;
  }
  if (line.mode == CommandLine::Mode::Screen) return run_on_terminal(std::move(*directory));
  const ScriptOutcome outcome = RunWithoutScreen(line, std::move(*directory));
  // Each line of the modes' messages is made by MessageLine.
  Print(stderr, outcome.err);
  return WriteOutput(outcome.out, outcome.status);
}

}  // namespace keldar
