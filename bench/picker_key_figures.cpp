// One picker key among few and among many sceneries without .DY1 files: PgDn and End, each
// timed from the key to the whole new list with its details, taking turns between a keldar
// in each directory.
#include <vector>

#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kKeys = 25;
constexpr int kListRows = 13;
constexpr double kTimeoutMs = 20000;
constexpr double kQuietMs = 200;
constexpr double kMaxRatio = 2.0;

struct Picker {
  std::unique_ptr<PtyTerminal> term;
  std::vector<MadeScenery> names;  // as the picker lists them
  std::vector<double> page_down_ms, end_ms;
};

// Milliseconds from the key to the picker showing expected on its first row, highlighted;
// negative when it never did.
double TimeKey(PtyTerminal& term, const std::string& key, const MadeScenery& expected) {
  const double sent = NowMs();
  term.Send(key);
  const double shown = WaitFor(
      term, [&] { return PickerShows(term, expected.name, expected.size); }, kTimeoutMs);
  return shown < 0 ? -1 : shown - sent;
}

bool OpenPicker(const Programs& programs, const SceneryDir& scenery, Picker& picker) {
  picker.names = Scratch::SortedSceneries(scenery.count);
  picker.term = StartKeldar(programs, scenery.dir.Path());
  PtyTerminal& term = *picker.term;
  if (!term.Started() || WaitFor(
                             term, [&] { return KeldarMenuShown(term); }, kTimeoutMs) < 0) {
    return false;
  }
  WaitIdle(term, kQuietMs, kTimeoutMs);
  term.Send("l");
  const MadeScenery& first = picker.names.front();
  if (WaitFor(
          term, [&] { return PickerShows(term, first.name, first.size); }, kTimeoutMs) < 0) {
    return false;
  }
  return WaitIdle(term, kQuietMs, kTimeoutMs);
}

void CheckRatio(Report& report, const char* key, const Picker& few, const Picker& many,
                const std::vector<double> Picker::*times) {
  const double few_ms = Median(few.*times), many_ms = Median(many.*times);
  const double ratio = many_ms / few_ms;
  report.Check(
      ratio <= kMaxRatio,
      Format("one picker key, %s, no .DY1 files (median of %d): %zu names %.2f ms, "
             "%zu names %.2f ms, ratio %.2f (bound <= %.0f)",
             key, kKeys, few.names.size(), few_ms, many.names.size(), many_ms, ratio, kMaxRatio));
}

}  // namespace

void PickerKeyFigures(const Programs& programs, const SceneryDir& few, const SceneryDir& many,
                      Report& report) {
  Picker pickers[2];
  if (!OpenPicker(programs, few, pickers[0]) || !OpenPicker(programs, many, pickers[1])) {
    report.Fail("one picker key: the picker never showed its first scenery");
    return;
  }
  // The two take turns, the one that goes first changing each round.
  std::vector<long> tops(2, 1);
  for (int round = 0; round < kKeys; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (round + turn) % 2;
      Picker& picker = pickers[which];
      tops[which] += kListRows;
      const double ms = TimeKey(*picker.term, kPageDownKey,
                                picker.names[static_cast<std::size_t>(tops[which] - 1)]);
      if (ms < 0) {
        report.Fail(Format("one picker key: PgDn among %zu names never showed the next page",
                           picker.names.size()));
        return;
      }
      picker.page_down_ms.push_back(ms);
    }
  }
  for (int round = 0; round < kKeys; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      Picker& picker = pickers[(round + turn) % 2];
      const MadeScenery& last_page = picker.names[picker.names.size() - kListRows];
      const double ms = TimeKey(*picker.term, kEndKey, last_page);
      // Home only leads to the next End.
      if (ms < 0 || TimeKey(*picker.term, kHomeKey, picker.names.front()) < 0) {
        report.Fail(Format("one picker key: End or Home among %zu names never showed its page",
                           picker.names.size()));
        return;
      }
      picker.end_ms.push_back(ms);
    }
  }
  CheckRatio(report, "PgDn", pickers[0], pickers[1], &Picker::page_down_ms);
  CheckRatio(report, "End", pickers[0], pickers[1], &Picker::end_ms);
}

}  // namespace keldar::bench
