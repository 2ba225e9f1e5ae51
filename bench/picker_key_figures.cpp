// One picker key among few and among many sceneries without .DY1 files: PgDn and End, each
// timed from the key to the whole new list with its details. Beside each keldar runs its
// floor: the replay of what keldar sent for each key, one reply for each key it reads. The
// four take turns, each key in another order.
#include <optional>
#include <vector>

#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kKeys = 25;
constexpr int kListRows = 13;
constexpr double kTimeoutMs = 20000;
constexpr double kQuietMs = 200;
// keldar sends all it has for a key at once; quiet this long after it, the reply is whole.
constexpr double kReplyQuietMs = 50;
constexpr double kMaxManyToFew = 2.0;
constexpr double kMaxToEcho = 1.3;

enum class Timed { No, PageDown, End };

// One key and the scenery the picker then shows on its first row, highlighted.
struct Step {
  std::string key;
  MadeScenery shown;
  Timed timed;
};

// What every picker is sent: PgDn from the top, then End and Home in turn (Home only leads
// to the next End).
std::vector<Step> Script(const std::vector<MadeScenery>& names) {
  std::vector<Step> steps;
  std::size_t top = 1;
  for (int i = 0; i < kKeys; ++i) {
    top += kListRows;
    steps.push_back({kPageDownKey, names[top - 1], Timed::PageDown});
  }
  for (int i = 0; i < kKeys; ++i) {
    steps.push_back({kEndKey, names[names.size() - kListRows], Timed::End});
    steps.push_back({kHomeKey, names.front(), Timed::No});
  }
  return steps;
}

struct Picker {
  const char* what;  // "keldar" or "its echo"
  std::unique_ptr<PtyTerminal> term;
  std::vector<double> page_down_ms, end_ms;
};

struct Size {
  const SceneryDir& scenery;
  std::vector<MadeScenery> names;  // as the picker lists them
  std::vector<Step> script;
  Picker keldar{"keldar", nullptr, {}, {}};
  Picker echo{"its echo", nullptr, {}, {}};
};

bool Shows(PtyTerminal& term, const MadeScenery& shown) {
  return WaitFor(
             term, [&] { return PickerShows(term, shown.name, shown.size); }, kTimeoutMs) >= 0;
}

// A fresh keldar in the directory, its picker open and quiet; null when it never showed.
std::unique_ptr<PtyTerminal> OpenPicker(const Programs& programs, const Size& size) {
  auto term = StartKeldar(programs, size.scenery.dir.Path());
  if (!term->Started() || WaitFor(
                              *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs) < 0) {
    return nullptr;
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  term->Send("l");
  if (!Shows(*term, size.names.front())) return nullptr;
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  return term;
}

// What a keldar sends: everything up to its open picker, then the reply to each key of the
// script; nothing when a screen never came.
std::optional<std::vector<std::string>> Record(const Programs& programs, const Size& size) {
  const auto term = OpenPicker(programs, size);
  if (term == nullptr) return std::nullopt;
  std::vector<std::string> replies = {term->Output()};
  for (const Step& step : size.script) {
    const std::size_t before = term->Output().size();
    term->Send(step.key);
    if (!Shows(*term, step.shown)) return std::nullopt;
    WaitIdle(*term, kReplyQuietMs, kTimeoutMs);
    replies.push_back(term->Output().substr(before));
  }
  return replies;
}

// Milliseconds from the key to the picker showing the step's scenery; negative when it
// never did.
double TimeKey(PtyTerminal& term, const Step& step) {
  const double sent = NowMs();
  term.Send(step.key);
  const double shown = WaitFor(
      term, [&] { return PickerShows(term, step.shown.name, step.shown.size); }, kTimeoutMs);
  return shown < 0 ? -1 : shown - sent;
}

const char* KeyName(Timed timed) { return timed == Timed::PageDown ? "PgDn" : "End"; }

std::vector<double> Picker::*TimesOf(Timed timed) {
  return timed == Timed::PageDown ? &Picker::page_down_ms : &Picker::end_ms;
}

void CheckManyToFew(Report& report, Timed key, const Size& few, const Size& many) {
  const auto times = TimesOf(key);
  const double ratio = MedianOfRatios(many.keldar.*times, few.keldar.*times);
  report.Check(ratio <= kMaxManyToFew,
               Format("one picker key, %s, no .DY1 files (%d keys): %zu names %.3f ms, %zu "
                      "names %.3f ms; median ratio of the keys %.2f (bound <= %.0f)",
                      KeyName(key), kKeys, few.names.size(), Median(few.keldar.*times),
                      many.names.size(), Median(many.keldar.*times), ratio, kMaxManyToFew));
}

void CheckToEcho(Report& report, Timed key, const Size& size) {
  const auto times = TimesOf(key);
  const double ratio = MedianOfRatios(size.keldar.*times, size.echo.*times);
  report.Check(ratio <= kMaxToEcho,
               Format("one picker key, %s, among %zu names (%d keys): keldar %.3f ms, floor: "
                      "its replies echoed %.3f ms; median ratio of the keys %.2f (bound <= %.1f)",
                      KeyName(key), size.names.size(), kKeys, Median(size.keldar.*times),
                      Median(size.echo.*times), ratio, kMaxToEcho));
}

}  // namespace

void PickerKeyFigures(const Programs& programs, const SceneryDir& few, const SceneryDir& many,
                      Report& report) {
  Size sizes[2] = {{few, Scratch::SortedSceneries(few.count), {}},
                   {many, Scratch::SortedSceneries(many.count), {}}};
  std::vector<std::unique_ptr<Scratch>> recordings;
  for (Size& size : sizes) {
    size.script = Script(size.names);
    const std::optional<std::vector<std::string>> replies = Record(programs, size);
    if (!replies) {
      report.Fail(Format("one picker key among %zu names: a page never showed", size.names.size()));
      return;
    }
    recordings.push_back(std::make_unique<Scratch>("echo"));
    const std::string recording = WriteRecording(*replies, *recordings.back());
    size.echo.term = StartReplay(programs, recording, recordings.back()->Path());
    size.keldar.term = OpenPicker(programs, size);
    if (size.keldar.term == nullptr || !size.echo.term->Started() ||
        !Shows(*size.echo.term, size.names.front())) {
      report.Fail(Format("one picker key among %zu names: the picker or its echo never showed",
                         size.names.size()));
      return;
    }
    WaitIdle(*size.echo.term, kQuietMs, kTimeoutMs);
  }
  Picker* pickers[] = {&sizes[0].keldar, &sizes[0].echo, &sizes[1].keldar, &sizes[1].echo};
  const std::size_t n = std::size(pickers);
  for (std::size_t i = 0; i < sizes[0].script.size(); ++i) {
    for (std::size_t turn = 0; turn < n; ++turn) {
      const std::size_t which = (i + turn) % n;
      Picker& picker = *pickers[which];
      const Step& step = sizes[which / 2].script[i];
      const double ms = TimeKey(*picker.term, step);
      if (ms < 0) {
        report.Fail(Format("one picker key among %zu names: %s never showed %s",
                           sizes[which / 2].names.size(), picker.what, step.shown.name.c_str()));
        return;
      }
      if (step.timed != Timed::No) (picker.*TimesOf(step.timed)).push_back(ms);
    }
  }
  for (Timed key : {Timed::PageDown, Timed::End}) CheckManyToFew(report, key, sizes[0], sizes[1]);
  for (const Size& size : sizes) {
    for (Timed key : {Timed::PageDown, Timed::End}) CheckToEcho(report, key, size);
  }
}

}  // namespace keldar::bench
