// keldar_bench: speed figures of keldar, each beside a reference measured in the same run;
// exits with 1 when a bound is missed.
//   keldar_bench [path/to/keldar [sample-dir]]
#include <cstdio>
#include <exception>

#include "figures.h"

namespace {

#ifndef KELDAR_BINARY
#define KELDAR_BINARY "build/keldar"
#endif

}  // namespace

int main(int argc, char** argv) {
  using namespace keldar::bench;
  Programs programs{argc > 1 ? argv[1] : KELDAR_BINARY, argc > 2 ? argv[2] : KELDAR_SAMPLE_DIR,
                    "/usr/bin/dialog", "/usr/bin/whiptail"};
  CatchInterrupts();
  Report report;
  try {
    StartupFigure(programs, report);
    OutputFigures(programs, report);
    IdleFigures(programs, report);
    LargeDirectoryFigures(programs, report);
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
