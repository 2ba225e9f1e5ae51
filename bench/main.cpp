// keldar_bench: speed figures of keldar, each beside its floor or a reference measured in
// the same run; exits with 1 when a bound is missed.
//   keldar_bench [--only startup|cli|output|idle|keys|large|memory|list]
//                [path/to/keldar [sample-dir]]
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "figures.h"

namespace {

#ifndef KELDAR_BINARY
// Used when the build names no binary; being relative, it is resolved against the directory the
// benchmark is started from.
#define KELDAR_BINARY "build/keldar"
#endif

// The machine's load averages, as /proc/loadavg gives them.
std::string LoadAverages() {
  // If the file cannot be read, the three strings stay empty and the run goes on, since the load
  // is only reported.
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace keldar::bench;
  std::string only;
  int first = 1;
  // Taken as an option only in first place and with a name after it; the paths then start at
  // argv[3].
  if (argc > 2 && std::strcmp(argv[1], "--only") == 0) {
    only = argv[2];
    first = 3;
  }
  // The number of paths given: with "--only keys build/keldar" argc is 4 and first is 3, so there
  // is one, and the sample directory falls back to the built-in one.
  const int given = argc - first;
  // Absolute: the programs start in directories of their own.
  const auto absolute = [](const char* path) { return std::filesystem::absolute(path).string(); };
  Programs programs{absolute(given > 0 ? argv[first] : KELDAR_BINARY),
                    absolute(given > 1 ? argv[first + 1] : KELDAR_SAMPLE_DIR),
                    "/usr/bin/dialog",
                    "/usr/bin/whiptail",
                    KELDAR_FIRST_SCREEN,
                    KELDAR_ECHO_KEYS,
                    KELDAR_SCAN_SIZES,
                    KELDAR_LIST_NAMES};
  // The names --only accepts; without it the groups run in this order.
  const struct {
    const char* name;
    void (*run)(const Programs&, SceneryDirs&, Report&);
  } groups[] = {{"startup", StartupFigure}, {"cli", CommandLineFigures},
                {"output", OutputFigures},  {"idle", IdleFigures},
                {"keys", PickerKeyFigures}, {"large", LargeDirectoryFigures},
                {"memory", MemoryFigures},  {"list", ListingFigures}};
  bool known = only.empty();
  for (const auto& group : groups) known |= only == group.name;
  // A misspelt name stops here, before anything is measured, rather than running no group and
  // passing.
  if (!known) {
    std::fprintf(stderr, "keldar_bench: no figures named %s\n", only.c_str());
    return 2;
  }
  CatchInterrupts();
  Report report;
  const double began = NowMs();
  report.Info("load averages at the start: " + LoadAverages());
  try {
    // One set of directories serves all the groups that run. It lives inside the try block, so it
    // is destroyed before a handler below runs, after an interrupt too.
    SceneryDirs dirs(programs.sample, report);
    for (const auto& group : groups) {
      if (only.empty() || only == group.name) group.run(programs, dirs, report);
    }
  } catch (const Interrupted&) {
    std::fprintf(stderr, "keldar_bench: interrupted\n");
    // 128 plus 2, the number of SIGINT, as shells report an interrupted command.
    return 130;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keldar_bench: %s\n", e.what());
    return 2;
  }
  report.Info(Format("load averages at the end: %s; the run took %.0f s", LoadAverages().c_str(),
                     (NowMs() - began) / 1e3));
  std::printf(report.AllHeld() ? "every bound held\n" : "a bound was missed\n");
  return report.AllHeld() ? 0 : 1;
}
