/*
 * Carries out a parsed command line and gives the exit status. Errors in the line, help and
 * version are settled first, without entering a directory; then the directory is entered, and
 * either the terminal program or a mode on a headless platform runs there.
 */
#include "app/keldar_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/discovery.h"
#include "app/script_modes.h"
#include "services/core/headless_surface.h"
#include "services/core/start_directory.h"
#include "services/platform.h"

namespace keldar {

namespace {

constexpr int kUsageStatus = 2;

void Print(std::FILE* stream, const std::string& text) {
  // Written by length and not as a format, so a "%" in a name the user gave is printed as it is.
  std::fwrite(text.data(), 1, text.size(), stream);
}

ScriptOutcome RunWithoutScreen(const CommandLine& line) {
  HeadlessSurface surface;
  Platform platform(surface);
  const std::string dir_path = BuildDirPath(platform.dos);
  switch (line.mode) {
    case CommandLine::Mode::Load:
      return LoadSceneryByName(platform, dir_path, line.scenery, line.json);
    case CommandLine::Mode::Set: return SetMemoryValues(platform, dir_path, line.values, line.json);
    // Only Show gets here, since RunCommandLine has already dealt with Help, Version and Screen.
    default: return ShowSettings(platform, dir_path, line.json);
  }
}

}  // namespace

int RunCommandLine(const CommandLine& line, const std::function<int()>& run_on_terminal) {
  if (!line.error.empty()) {
    Print(stderr, "keldar: " + line.error + " (keldar --help lists the options)\n");
    return kUsageStatus;
  }
  if (line.mode == CommandLine::Mode::Help) {
    Print(stdout, HelpText());
    return 0;
  }
  if (line.mode == CommandLine::Mode::Version) {
    Print(stdout, VersionText());
    return 0;
  }
  if (line.has_dir) {
    // Must come before either kind of run, because DirPath is built from the current directory.
    if (const std::optional<std::string> error = EnterStartDirectory(line.dir)) {
      Print(stderr, "keldar: " + *error + "\n");
      return kUsageStatus;
    }
  }
  if (line.mode == CommandLine::Mode::Screen) return run_on_terminal();
  const ScriptOutcome outcome = RunWithoutScreen(line);
  Print(stderr, outcome.err);
  Print(stdout, outcome.out);
  return outcome.status;
}

}  // namespace keldar
