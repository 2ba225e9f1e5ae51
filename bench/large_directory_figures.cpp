// keldar in a directory of very many sceneries: its start-up against the same survey done
// by find, sort and tail, then how long the picker takes to show the list.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "figures.h"
#include "scratch.h"

extern char** environ;

namespace keldar::bench {

namespace {

constexpr int kFiles = 100000;
constexpr int kRuns = 5;
constexpr double kTimeoutMs = 20000;
constexpr double kMaxRatio = 2.0;
constexpr double kMaxPickerMs = 2000;

// Milliseconds the shell pipeline took, its output thrown away; negative on failure.
double TimePipeline(const std::string& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string sh = "/bin/sh", flag = "-c", cmd = command;
  char* argv[] = {sh.data(), flag.data(), cmd.data(), nullptr};
  const double began = NowMs();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, sh.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  const double took = NowMs() - began;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

}  // namespace

void LargeDirectoryFigures(const Programs& programs, Report& report) {
  Scratch dir("many");
  std::filesystem::copy_file(programs.sample + "/CONFIG.AD1", dir.Path() + "/CONFIG.AD1");
  const double made = NowMs();
  dir.MakeSceneries(kFiles);
  report.Info(Format("made %d sparse .SC1 files in %.0f ms", kFiles, NowMs() - made));

  const std::string survey =
      "find '" + dir.Path() + "' -maxdepth 1 -name '*.SC1' -printf '%s\\n' | sort -n | tail -1";
  std::vector<double> keldar, find;
  // The first round of each only warms the directory cache and is not counted.
  for (int run = 0; run <= kRuns; ++run) {
    const double forked = NowMs();
    const auto term = StartKeldar(programs, dir.Path());
    const auto menu_shown = [&] { return KeldarMenuShown(*term); };
    const double shown = term->Started() ? WaitFor(*term, menu_shown, kTimeoutMs) : -1;
    const double pipeline = TimePipeline(survey);
    if (!term->Started() || shown < 0 || pipeline < 0) {
      report.Fail(Format("start-up with %d sceneries: %s", kFiles,
                         pipeline < 0 ? "the find pipeline failed" : "the menu never showed"));
      return;
    }
    if (run == 0) continue;
    keldar.push_back(shown - forked);
    find.push_back(pipeline);
  }
  const double km = Median(keldar), fm = Median(find);
  report.Check(km / fm < kMaxRatio,
               Format("start-up with %d sceneries (median of %d): keldar %.1f ms, "
                      "find|sort|tail %.1f ms, ratio %.2f (bound < %.0f)",
                      kFiles, kRuns, km, fm, km / fm, kMaxRatio));

  const auto term = StartKeldar(programs, dir.Path());
  if (WaitFor(
          *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs) < 0) {
    report.Fail("picker with many sceneries: the menu never showed");
    return;
  }
  WaitIdle(*term, 200, kTimeoutMs);
  const std::string first = Scratch::FirstSceneryName();
  const std::string stem = first.substr(0, first.find('.'));
  const double asked = NowMs();
  term->Send("l");
  const double listed = WaitFor(
      *term, [&] { return term->ScreenHas(stem); }, kTimeoutMs);
  if (listed < 0) {
    report.Fail(Format("picker with %d sceneries: %s never shown", kFiles, first.c_str()));
    return;
  }
  report.Check(listed - asked < kMaxPickerMs,
               Format("picker with %d sceneries: list with %s shown in %.1f ms (bound < %.0f ms)",
                      kFiles, first.c_str(), listed - asked, kMaxPickerMs));
}

}  // namespace keldar::bench
