// keldar_bench: speed figures of keldar, each beside a reference and its floor measured in
// the same run; exits with 1 when a bound is missed.
//   keldar_bench [--only startup|output|idle|keys|large] [path/to/keldar [sample-dir]]
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "figures.h"

namespace {

#ifndef KELDAR_BINARY
#define KELDAR_BINARY "build/keldar"
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace keldar::bench;
  std::string only;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--only") == 0) {
    only = argv[2];
    first = 3;
  }
  const int given = argc - first;
  // Absolute: the programs start in directories of their own.
  const auto absolute = [](const char* path) { return std::filesystem::absolute(path).string(); };
  Programs programs{absolute(given > 0 ? argv[first] : KELDAR_BINARY),
                    absolute(given > 1 ? argv[first + 1] : KELDAR_SAMPLE_DIR),
                    "/usr/bin/dialog",
                    "/usr/bin/whiptail",
                    KELDAR_REPLAY,
                    KELDAR_SCAN_SIZES,
                    KELDAR_LIST_NAMES};
  const struct {
    const char* name;
    void (*run)(const Programs&, Report&);
  } figures[] = {{"startup", StartupFigure},
                 {"output", OutputFigures},
                 {"idle", IdleFigures},
                 {"keys", PickerKeysFigure},
                 {"large", LargeDirectoryFigures}};
  bool known = only.empty();
  for (const auto& figure : figures) known |= only == figure.name;
  if (!known) {
    std::fprintf(stderr, "keldar_bench: no figures named %s\n", only.c_str());
    return 2;
  }
  CatchInterrupts();
  Report report;
  try {
    for (const auto& figure : figures) {
      if (only.empty() || only == figure.name) figure.run(programs, report);
    }
  } catch (const Interrupted&) {
    std::fprintf(stderr, "keldar_bench: interrupted\n");
    return 130;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "keldar_bench: %s\n", e.what());
    return 2;
  }
  std::printf(report.AllHeld() ? "every bound held\n" : "a bound was missed\n");
  return report.AllHeld() ? 0 : 1;
}
