// Start-up to the first whole screen: keldar's menu beside the replay of keldar's own bytes
// for it (the floor) and dialog's yes/no prompt. The three take turns, each round in
// another order, and each is judged by the median of the rounds' ratios, so that a machine
// busy during some rounds weighs on both sides of those rounds only.
#include <functional>
#include <vector>

#include "figures.h"
#include "scratch.h"

namespace keldar::bench {

namespace {

constexpr int kWarmUps = 3;
constexpr int kRounds = 41;
constexpr double kTimeoutMs = 5000;
// Longer than any pause of keldar's while it draws: quiet this long, the screen is done.
constexpr double kQuietMs = 300;
constexpr double kMaxToReplay = 1.15;
constexpr double kMaxToDialog = 1.0;

struct Contender {
  const char* name;
  std::function<std::unique_ptr<PtyTerminal>()> start;
  bool (*shown)(const PtyTerminal&);
  std::vector<double> ms;
};

// Milliseconds from making the terminal (the fork among it) to the whole first screen;
// negative when it never came.
double TimeToScreen(const Contender& contender) {
  const double began = NowMs();
  const auto term = contender.start();
  if (!term->Started()) return -1;
  const double done = WaitFor(
      *term, [&] { return contender.shown(*term); }, kTimeoutMs);
  return done < 0 ? -1 : done - began;
}

// Everything keldar sends until it waits for the first key; empty when the menu never came.
std::string FirstScreenBytes(const Programs& programs, const std::string& cwd) {
  const auto term = StartKeldar(programs, cwd);
  if (!term->Started() || WaitFor(
                              *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs) < 0) {
    return "";
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  return term->Output();
}

}  // namespace

void StartupFigure(const Programs& programs, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  const std::string first_screen = FirstScreenBytes(programs, dir.Path());
  if (first_screen.empty()) {
    report.Fail("start-up to menu: keldar never showed its whole first screen");
    return;
  }
  const Scratch recorded("replay");
  const std::string recording = WriteRecording({first_screen}, recorded);
  std::vector<Contender> contenders = {
      {"keldar", [&] { return StartKeldar(programs, dir.Path()); }, KeldarMenuShown, {}},
      {"the replay",
       [&] { return StartReplay(programs, recording, dir.Path()); },
       KeldarMenuShown,
       {}},
      {"dialog", [&] { return StartDialog(programs, dir.Path()); }, DialogPromptShown, {}},
  };
  const std::size_t n = contenders.size();
  for (int round = 0; round < kWarmUps + kRounds; ++round) {
    for (std::size_t turn = 0; turn < n; ++turn) {
      Contender& contender = contenders[(static_cast<std::size_t>(round) + turn) % n];
      const double ms = TimeToScreen(contender);
      if (ms < 0) {
        report.Fail(
            Format("start-up to menu: %s never showed its whole first screen", contender.name));
        return;
      }
      if (round >= kWarmUps) contender.ms.push_back(ms);
    }
  }
  const Contender& keldar = contenders[0];
  const Contender& replay = contenders[1];
  const Contender& dialog = contenders[2];
  const double to_replay = MedianOfRatios(keldar.ms, replay.ms);
  report.Check(to_replay <= kMaxToReplay,
               Format("start-up to menu (%d rounds): keldar %.2f ms, floor: its %zu bytes "
                      "replayed %.2f ms; median ratio of the rounds %.2f (bound <= %.2f)",
                      kRounds, Median(keldar.ms), first_screen.size(), Median(replay.ms), to_replay,
                      kMaxToReplay));
  const double to_dialog = MedianOfRatios(keldar.ms, dialog.ms);
  report.Check(to_dialog <= kMaxToDialog,
               Format("start-up to menu (%d rounds): keldar %.2f ms, dialog %.2f ms; median "
                      "ratio of the rounds %.2f (bound <= %.0f)",
                      kRounds, Median(keldar.ms), Median(dialog.ms), to_dialog, kMaxToDialog));
}

}  // namespace keldar::bench
