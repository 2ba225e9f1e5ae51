// The first screen, from making the pseudo-terminal (the fork among it) to the last byte of
// keldar's menu: keldar beside the terminal-correct floor (first_screen: the locale, the
// terminal's terminfo entry, raw mode and the record's 30 bytes, then keldar's own bytes),
// beside the plain replay of those bytes and beside dialog's yes/no prompt. The four take
// turns, each round in another order, and each is judged by the median of the rounds'
// ratios, so that a machine busy during some rounds weighs on both sides of those rounds
// only.
#include <functional>
#include <vector>

#include "figures.h"
#include "scratch.h"

namespace keldar::bench {

namespace {

constexpr int kWarmUps = 5;
constexpr int kRounds = 201;
constexpr double kTimeoutMs = 5000;
// Longer than any pause of keldar's while it draws: quiet this long, the screen is done.
constexpr double kQuietMs = 300;
constexpr double kMaxToFloor = 1.2;
constexpr double kMaxToDialog = 1.0;

struct Contender {
  const char* name;
  std::function<std::unique_ptr<PtyTerminal>()> start;
  bool (*shown)(const PtyTerminal&);
  std::size_t bytes;  // the screen is whole once this many bytes came and shown() holds
  std::vector<double> ms;
};

// Milliseconds from making the terminal to the whole first screen; negative when it never
// came.
double TimeToScreen(const Contender& contender) {
  const double began = NowMs();
  const auto term = contender.start();
  if (!term->Started()) return -1;
  const double done = WaitFor(
      *term, [&] { return term->Output().size() >= contender.bytes && contender.shown(*term); },
      kTimeoutMs);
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

void StartupFigure(const Programs& programs, SceneryDirs&, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  const std::string first_screen = FirstScreenBytes(programs, dir.Path());
  if (first_screen.empty()) {
    report.Fail("first screen: keldar never showed its whole menu");
    return;
  }
  const Scratch recorded("first-screen");
  const std::string recording = WriteRecording({{first_screen, "", ""}}, recorded);
  const std::size_t bytes = first_screen.size();
  std::vector<Contender> contenders = {
      {"keldar", [&] { return StartKeldar(programs, dir.Path()); }, KeldarMenuShown, bytes, {}},
      {"the terminal-correct floor",
       [&] { return StartFirstScreen(programs, recording, dir.Path()); },
       KeldarMenuShown,
       bytes,
       {}},
      {"the replay",
       [&] { return StartEchoKeys(programs, recording, dir.Path()); },
       KeldarMenuShown,
       bytes,
       {}},
      {"dialog", [&] { return StartDialog(programs, dir.Path()); }, DialogPromptShown, 0, {}},
  };
  const std::size_t n = contenders.size();
  for (int round = 0; round < kWarmUps + kRounds; ++round) {
    // Every order of the four in turn: the rotations, each forwards and backwards.
    const std::size_t shift = static_cast<std::size_t>(round) % n;
    const bool backwards = (round / static_cast<int>(n)) % 2 == 1;
    for (std::size_t turn = 0; turn < n; ++turn) {
      const std::size_t which = (shift + (backwards ? n - turn : turn)) % n;
      Contender& contender = contenders[which];
      const double ms = TimeToScreen(contender);
      if (ms < 0) {
        report.Fail(Format("first screen: %s never showed it whole", contender.name));
        return;
      }
      if (round >= kWarmUps) contender.ms.push_back(ms);
    }
  }
  const Contender& keldar = contenders[0];
  const Contender& floor = contenders[1];
  const Contender& replay = contenders[2];
  const Contender& dialog = contenders[3];
  const double to_floor = MedianOfRatios(keldar.ms, floor.ms);
  report.Check(to_floor <= kMaxToFloor,
               Format("first screen, forkpty to the last byte (%d rounds): keldar %.2f ms, "
                      "floor: setlocale, nl_langinfo, setupterm, raw mode, 30 bytes of the "
                      "record, then keldar's %zu bytes %.2f ms; median ratio of the rounds "
                      "%.2f (bound <= %.2f)",
                      kRounds, Median(keldar.ms), bytes, Median(floor.ms), to_floor, kMaxToFloor));
  report.Info(Format(
      "first screen (%d rounds): keldar %.2f ms, its %zu bytes replayed alone "
      "%.2f ms; median ratio of the rounds %.2f (no bound: the replay leaves "
      "out the locale and the terminal)",
      kRounds, Median(keldar.ms), bytes, Median(replay.ms), MedianOfRatios(keldar.ms, replay.ms)));
  const double to_dialog = MedianOfRatios(keldar.ms, dialog.ms);
  report.Check(to_dialog <= kMaxToDialog,
               Format("first screen (%d rounds): keldar %.2f ms, dialog --yesno %.2f ms; median "
                      "ratio of the rounds %.2f (bound <= %.0f)",
                      kRounds, Median(keldar.ms), Median(dialog.ms), to_dialog, kMaxToDialog));
}

}  // namespace keldar::bench
