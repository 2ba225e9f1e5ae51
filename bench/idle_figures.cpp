// What keldar costs while it waits and nothing happens: at the menu, in the picker and in
// EDIT, its wake-ups and CPU time over the same 10 s as dialog and whiptail waiting at
// their prompts; then its peak memory at the menu beside dialog's.
#include <vector>

#include "figures.h"
#include "process_stats.h"
#include "support/process_stats.h"

namespace keldar::bench {

namespace {

constexpr double kTimeoutMs = 5000;
// How long a terminal must stay silent before its program counts as settled.
constexpr double kQuietMs = 300;
constexpr double kWaitMs = 10000;
// Lenient: only a gross growth, such as a screen copy kept per window, should trip it.
constexpr double kMaxMemoryRatio = 2.0;

// Counters of one process at one moment. Minus one marks a counter that was not read, and Read()
// holds only when all three were.
struct Costs {
  long wake_ups = -1;
  long long cpu_ns = -1;
  long cpu_ticks = -1;
  bool Read() const { return wake_ups >= 0 && cpu_ns >= 0 && cpu_ticks >= 0; }
};

// The values fill Costs by position, so their order must follow its fields.
Costs CostsOf(pid_t pid) { return {testing::VoluntarySwitches(pid), CpuNanos(pid), CpuTicks(pid)}; }

// One waiting program with its counters at both ends of the wait. The differences mean something
// only when Read() holds for both readings.
struct Waiter {
  std::string place;  // where keldar waits, or which program
  std::unique_ptr<PtyTerminal> term;
  Costs before, after;
  long WakeUps() const { return after.wake_ups - before.wake_ups; }
  long long CpuNs() const { return after.cpu_ns - before.cpu_ns; }
  long CpuTicks() const { return after.cpu_ticks - before.cpu_ticks; }
};

// Sends the keys and waits for the text they should bring up; false when it has not appeared
// within the timeout.
bool Reach(PtyTerminal& term, const std::string& keys, const std::string& shown) {
  term.Send(keys);
  return WaitFor(
             term, [&] { return term.ScreenHas(shown); }, kTimeoutMs) >= 0;
}

}  // namespace

void IdleFigures(const Programs& programs, SceneryDirs&, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  std::vector<Waiter> waiters;
  // The order matters below: indices 0 to 2 are keldar at the menu, in the picker and in EDIT, 3
  // is dialog and 4 is whiptail.
  for (const char* place : {"at the menu", "in the picker", "in EDIT"}) {
    waiters.push_back({place, StartKeldar(programs, dir.Path()), {}, {}});
  }
  waiters.push_back({"dialog", StartDialog(programs, dir.Path()), {}, {}});
  waiters.push_back({"whiptail", StartWhiptail(programs, dir.Path()), {}, {}});
  // Runs parallel to waiters. All three keldars begin at the menu; two of them are moved on only
  // after every first screen has shown.
  bool (*const shown[])(const PtyTerminal&) = {KeldarMenuShown, KeldarMenuShown, KeldarMenuShown,
                                               DialogPromptShown, WhiptailPromptShown};
  for (std::size_t i = 0; i < waiters.size(); ++i) {
    PtyTerminal& term = *waiters[i].term;
    if (!term.Started() || WaitFor(
                               term, [&] { return shown[i](term); }, kTimeoutMs) < 0) {
      report.Fail("waiting: the first screen of " + waiters[i].place + " never showed");
      return;
    }
  }
  // The awaited texts belong to the screens being opened, so the wait cannot start while a program
  // is still at the menu.
  if (!Reach(*waiters[1].term, "l", "STATIC SIZE  =") ||
      !Reach(*waiters[2].term, "e", "Set STATIC memory to...")) {
    report.Fail("waiting: the picker or EDIT never showed");
    return;
  }
  // Everything settles first, so that nothing of the start is counted.
  for (Waiter& waiter : waiters) WaitIdle(*waiter.term, kQuietMs, kTimeoutMs);

  // All the first readings are taken before the shared wait, so every program is measured over
  // nearly the same stretch.
  for (Waiter& waiter : waiters) waiter.before = CostsOf(waiter.term->Pid());
  const double began = NowMs();
  while (NowMs() - began < kWaitMs) {
    ThrowIfInterrupted();
    // Every terminal gets its turn, so output from any of them is still taken in during the wait.
    for (Waiter& waiter : waiters) waiter.term->Pump(PtyTerminal::Millis(20));
  }
  // The loop checks the clock only between rounds and can run past 10 s, so the shares are worked
  // out from the time that really passed.
  const double seconds = (NowMs() - began) / 1e3;
  for (Waiter& waiter : waiters) {
    waiter.after = CostsOf(waiter.term->Pid());
    if (!waiter.before.Read() || !waiter.after.Read()) {
      report.Fail("waiting: /proc could not be read for " + waiter.place);
      return;
    }
  }
  const Waiter& dialog = waiters[3];
  const Waiter& whiptail = waiters[4];
  // Nanoseconds over 1e9 give seconds and times 100 a percentage, hence 1e7: 1,000,000 ns over 10
  // s is 0.01 %.
  const auto percent = [&](long long ns) { return static_cast<double>(ns) / 1e7 / seconds; };
  for (int i = 0; i < 3; ++i) {
    const Waiter& keldar = waiters[static_cast<std::size_t>(i)];
    // The bound is on keldar alone; the figures of dialog and whiptail are printed for comparison.
    report.Check(keldar.WakeUps() == 0,
                 Format("wake-ups over %.1f s waiting %s: keldar %ld, dialog %ld, whiptail %ld "
                        "(bound 0)",
                        seconds, keldar.place.c_str(), keldar.WakeUps(), dialog.WakeUps(),
                        whiptail.WakeUps()));
  }
  for (int i = 0; i < 3; ++i) {
    const Waiter& keldar = waiters[static_cast<std::size_t>(i)];
    // Both counters must stand still. Ticks are coarse and can miss a short burst, which the
    // nanosecond count shows.
    report.Check(
        keldar.CpuNs() == 0 && keldar.CpuTicks() == 0,
        Format("CPU over %.1f s waiting %s: keldar %.5f %% (%lld us; /proc/PID/stat ticks "
               "%ld), dialog %.5f %%, whiptail %.5f %% (bound 0 %%)",
               seconds, keldar.place.c_str(), percent(keldar.CpuNs()), keldar.CpuNs() / 1000,
               keldar.CpuTicks(), percent(dialog.CpuNs()), percent(whiptail.CpuNs())));
  }

  // Uses the keldar that stayed at the menu, since the other two have also drawn the picker or
  // EDIT, which could raise their peaks.
  const long keldar_kb = PeakKb(waiters[0].term->Pid()), dialog_kb = PeakKb(dialog.term->Pid());
  if (keldar_kb < 0 || dialog_kb < 0) {
    report.Fail("peak memory at the prompt: /proc could not be read");
    return;
  }
  // With 6000 KiB against 4000 KiB the ratio is 1.5, which is within the bound of 2.
  const double ratio = static_cast<double>(keldar_kb) / static_cast<double>(dialog_kb);
  report.Check(ratio <= kMaxMemoryRatio,
               Format("peak memory at the prompt (VmHWM): keldar %ld KiB, dialog %ld KiB, "
                      "ratio %.2f (bound <= %.0f)",
                      keldar_kb, dialog_kb, ratio, kMaxMemoryRatio));
}

}  // namespace keldar::bench
