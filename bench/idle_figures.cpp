// What keldar costs while its menu waits for a key, beside dialog waiting at its prompt:
// CPU time over a few seconds and the peak resident memory.
#include <unistd.h>

#include "figures.h"
#include "scratch.h"

namespace keldar::bench {

namespace {

constexpr double kTimeoutMs = 5000;
constexpr double kWaitMs = 3000;
constexpr double kMaxCpuPercent = 1.0;
// Lenient: only a gross growth, such as a screen copy kept per window, should trip it.
constexpr double kMaxMemoryRatio = 2.0;

}  // namespace

void IdleFigures(const Programs& programs, Report& report) {
  Scratch dir("sample");
  dir.CopyFrom(programs.sample);
  const auto keldar = StartKeldar(programs, dir.Path());
  const auto dialog = StartDialog(programs, dir.Path());
  if (!keldar->Started() || !dialog->Started() ||
      WaitFor(
          *keldar, [&] { return KeldarMenuShown(*keldar); }, kTimeoutMs) < 0 ||
      WaitFor(
          *dialog, [&] { return DialogPromptShown(*dialog); }, kTimeoutMs) < 0) {
    report.Fail("CPU while waiting: the first screens never showed");
    return;
  }
  // Both settle first, so that the start-up is not counted.
  WaitIdle(*keldar, 200, kTimeoutMs);
  WaitIdle(*dialog, 200, kTimeoutMs);

  const long keldar_start = CpuTicks(keldar->Pid()), dialog_start = CpuTicks(dialog->Pid());
  const double began = NowMs();
  while (NowMs() - began < kWaitMs) {
    ThrowIfInterrupted();
    keldar->Pump(PtyTerminal::Millis(50));
    dialog->Pump(PtyTerminal::Millis(50));
  }
  const long keldar_end = CpuTicks(keldar->Pid()), dialog_end = CpuTicks(dialog->Pid());
  const double seconds = (NowMs() - began) / 1e3;
  if (keldar_start < 0 || keldar_end < 0 || dialog_start < 0 || dialog_end < 0) {
    report.Fail("CPU while waiting: /proc could not be read");
    return;
  }
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  auto percent = [&](long ticks) { return static_cast<double>(ticks) / tick / seconds * 100; };
  const double keldar_cpu = percent(keldar_end - keldar_start);
  report.Check(keldar_cpu < kMaxCpuPercent,
               Format("CPU while the menu waits %.0f s: keldar %.2f %%, dialog %.2f %% of one core "
                      "(bound < %.0f %%)",
                      seconds, keldar_cpu, percent(dialog_end - dialog_start), kMaxCpuPercent));

  const long keldar_kb = PeakKb(keldar->Pid()), dialog_kb = PeakKb(dialog->Pid());
  if (keldar_kb < 0 || dialog_kb < 0) {
    report.Fail("peak memory at the prompt: /proc could not be read");
    return;
  }
  const double ratio = static_cast<double>(keldar_kb) / static_cast<double>(dialog_kb);
  report.Check(ratio <= kMaxMemoryRatio,
               Format("peak memory at the prompt (VmHWM): keldar %ld KiB, dialog %ld KiB, "
                      "ratio %.2f (bound <= %.0f)",
                      keldar_kb, dialog_kb, ratio, kMaxMemoryRatio));
}

}  // namespace keldar::bench
