// One picker key among 1,000, 100,000 and 1,000,000 sceneries without .DY1 files: Down,
// PgDn and End, each timed from the key to the last byte of keldar's reply, once the
// screen shows what that reply shows. Beside each keldar runs its floor: echo_keys, which
// answers each key with the bytes keldar sent for it (recorded from another keldar given
// the same keys) after the file work the key needs. Fresh keldars and floors are started
// for each run; in each run every key goes to the six programs in turn, in another order
// for each key, first with all of them held to one CPU and then with none held.
#include <array>
#include <optional>
#include <vector>

#include "cpu_pinning.h"
#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kRuns = 5;
constexpr int kKeysEach = 40;
constexpr std::array<int, 3> kCounts = {1000, 100000, 1000000};
constexpr double kTimeoutMs = 20000;
constexpr double kQuietMs = 200;
// keldar sends all it has for a key at once; quiet this long after it, the reply is whole.
constexpr double kReplyQuietMs = 30;
constexpr double kMaxToFloor = 1.2;
constexpr double kMaxManyToFew = 2.0;

enum class Key { Down, PageDown, End, Home };
constexpr std::array<Key, 3> kTimedKeys = {Key::Down, Key::PageDown, Key::End};
enum Mode { kPinned, kUnpinned, kModes };

const std::string& BytesOf(Key key) {
  switch (key) {
    case Key::Down: return kDownKey;
    case Key::PageDown: return kPageDownKey;
    case Key::End: return kEndKey;
    case Key::Home: break;
  }
  return kHomeKey;
}

const char* NameOf(Key key) {
  switch (key) {
    case Key::Down: return "Down";
    case Key::PageDown: return "PgDn";
    case Key::End: return "End";
    case Key::Home: break;
  }
  return "Home";
}

// One key and where the picker then stands: the name on its first row and the one
// highlighted, whose details it shows (indexes into the sorted names).
struct Step {
  Key key;
  std::size_t top;
  std::size_t highlighted;
};

// What each picker is sent in one pass: Down from the top, which moves the highlight down
// the page and then scrolls the list one row a key; Home; PgDn from the top; then End and
// Home in turn (Home only leads to the next End). End leaves the highlight on the first row
// of the last page.
std::vector<Step> Pass(std::size_t count) {
  std::vector<Step> steps;
  const std::size_t last_page = count - kPickerListRows;
  for (std::size_t i = 1; i <= kKeysEach; ++i) {
    steps.push_back({Key::Down, i < kPickerListRows ? 0 : i - (kPickerListRows - 1), i});
  }
  steps.push_back({Key::Home, 0, 0});
  for (std::size_t i = 1; i <= kKeysEach; ++i) {
    steps.push_back({Key::PageDown, i * kPickerListRows, i * kPickerListRows});
  }
  for (int i = 0; i < kKeysEach; ++i) {
    steps.push_back({Key::End, last_page, last_page});
    steps.push_back({Key::Home, 0, 0});
  }
  return steps;
}

// A cell that a key changes, as it is after the key.
struct ChangedCell {
  int row, col;
  Cell cell;
};

// keldar's reply to one step: its length and what it changes.
struct Expected {
  std::size_t bytes;
  std::vector<ChangedCell> cells;
};

std::vector<ChangedCell> Changes(const Snapshot& before, const Snapshot& after) {
  std::vector<ChangedCell> cells;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i < before.size() && before[i] == after[i]) continue;
    cells.push_back({static_cast<int>(i) / kCols + 1, static_cast<int>(i) % kCols + 1, after[i]});
  }
  return cells;
}

bool Matches(const PtyTerminal& term, const std::vector<ChangedCell>& cells) {
  for (const ChangedCell& c : cells) {
    const Cell now{term.CharAt(c.row, c.col), term.FgAt(c.row, c.col), term.BgAt(c.row, c.col),
                   term.BlinkAt(c.row, c.col)};
    if (!(now == c.cell)) return false;
  }
  return true;
}

// One directory's sceneries, both passes of keys for it and what keldar answered them.
struct Size {
  SceneryDir scenery;
  std::vector<MadeScenery> names;  // as the picker lists them
  std::vector<Step> script;        // the pinned pass, then the unpinned one
  std::vector<Reply> replies;      // the opening, then one for each step
  std::vector<Expected> expected;  // one for each step
  std::string recording;
  // The keys' times, keldar's and the floor's alike, by timed key and mode, in the order
  // they were taken: the same for every size.
  std::vector<double> keldar_ms[kTimedKeys.size()][kModes];
  std::vector<double> floor_ms[kTimedKeys.size()][kModes];
};

std::string DynamicsOf(const std::string& scenery) { return scenery.substr(0, 9) + "DY1"; }

// Records what one keldar sends: its whole opening, then its reply to each step. False when
// a screen never came.
bool Record(const Programs& programs, Size& size) {
  const auto term = OpenPicker(programs, size.scenery.dir.Path(), size.names.front());
  if (term == nullptr) return false;
  size.replies = {{term->Output(), "", ""}};
  for (const Step& step : size.script) {
    const Snapshot before = Snap(*term, kRows, kCols);
    const std::size_t sent = term->Output().size();
    term->Send(BytesOf(step.key));
    const MadeScenery& top = size.names[step.top];
    const MadeScenery& shown = size.names[step.highlighted];
    const auto arrived = [&] {
      return term->Output().size() > sent && PickerShows(*term, top.name, shown.size);
    };
    if (WaitFor(*term, arrived, kTimeoutMs) < 0) return false;
    WaitIdle(*term, kReplyQuietMs, kTimeoutMs);
    size.replies.push_back({term->Output().substr(sent), shown.name, DynamicsOf(shown.name)});
    size.expected.push_back(
        {term->Output().size() - sent, Changes(before, Snap(*term, kRows, kCols))});
  }
  return true;
}

// Milliseconds from the key to the last byte of the reply, with the screen as the reply
// leaves it; negative when that never came.
double TimeKey(PtyTerminal& term, Key key, const Expected& expected) {
  const std::size_t before = term.Output().size();
  const double sent = NowMs();
  term.Send(BytesOf(key));
  const double done = WaitFor(
      term,
      [&] {
        return term.Output().size() - before >= expected.bytes && Matches(term, expected.cells);
      },
      kTimeoutMs);
  return done < 0 ? -1 : done - sent;
}

std::size_t TimedIndex(Key key) {
  for (std::size_t i = 0; i < kTimedKeys.size(); ++i) {
    if (kTimedKeys[i] == key) return i;
  }
  return kTimedKeys.size();
}

// One run: a fresh keldar and floor for each size, every step of both passes sent to each
// in turn. The failure, or empty when every key was answered.
std::string RunOnce(const Programs& programs, const CpuPinning& pinning, int run,
                    std::vector<Size>& sizes) {
  std::vector<std::unique_ptr<PtyTerminal>> terms;  // keldar and its floor for each size
  for (const Size& size : sizes) {
    terms.push_back(OpenPicker(programs, size.scenery.dir.Path(), size.names.front()));
    if (terms.back() == nullptr) {
      return Format("among %d names keldar never opened the picker", size.scenery.count);
    }
    terms.push_back(StartEchoKeys(programs, size.recording, size.scenery.dir.Path()));
    PtyTerminal& floor = *terms.back();
    const std::size_t opening = size.replies.front().bytes.size();
    const auto opened = [&] {
      return floor.Output().size() >= opening &&
             PickerShows(floor, size.names.front().name, size.names.front().size);
    };
    if (!floor.Started() || WaitFor(floor, opened, kTimeoutMs) < 0) {
      return Format("among %d names the floor never showed the picker", size.scenery.count);
    }
    WaitIdle(floor, kQuietMs, kTimeoutMs);
  }
  const std::size_t n = terms.size();
  const std::size_t pass = sizes.front().script.size() / kModes;
  for (int mode = kPinned; mode < kModes; ++mode) {
    for (const auto& term : terms) {
      if (!(mode == kPinned ? pinning.Pin(term->Pid()) : pinning.Unpin(term->Pid()))) {
        return "the kernel refused to pin a process to a CPU";
      }
    }
    for (std::size_t i = 0; i < pass; ++i) {
      const std::size_t at = static_cast<std::size_t>(mode) * pass + i;
      std::vector<double> ms(n);
      for (std::size_t turn = 0; turn < n; ++turn) {
        // Forwards in one run, backwards in the next, each key from another start.
        const std::size_t shift = i + static_cast<std::size_t>(run);
        const std::size_t which = (shift + (run % 2 == 0 ? turn : n - turn)) % n;
        Size& size = sizes[which / 2];
        ms[which] = TimeKey(*terms[which], size.script[at].key, size.expected[at]);
        if (ms[which] < 0) {
          return Format("among %d names %s never answered %s", size.scenery.count,
                        which % 2 == 0 ? "keldar" : "the floor", NameOf(size.script[at].key));
        }
      }
      const std::size_t timed = TimedIndex(sizes.front().script[at].key);
      if (timed == kTimedKeys.size()) continue;
      for (std::size_t s = 0; s < sizes.size(); ++s) {
        sizes[s].keldar_ms[timed][mode].push_back(ms[2 * s]);
        sizes[s].floor_ms[timed][mode].push_back(ms[2 * s + 1]);
      }
    }
  }
  return "";
}

}  // namespace

void PickerKeyFigures(const Programs& programs, SceneryDirs& dirs, Report& report) {
  std::vector<Size> sizes;
  std::vector<std::unique_ptr<Scratch>> recordings;
  for (const int count : kCounts) {
    Size& size = sizes.emplace_back(
        Size{dirs.Get(count), Scratch::SortedSceneries(count), {}, {}, {}, {}, {}, {}});
    const std::vector<Step> pass = Pass(size.names.size());
    for (int mode = kPinned; mode < kModes; ++mode) {
      size.script.insert(size.script.end(), pass.begin(), pass.end());
    }
    if (!Record(programs, size)) {
      report.Fail(Format("picker keys among %d names: keldar never showed a page", count));
      return;
    }
    recordings.push_back(std::make_unique<Scratch>("echo"));
    size.recording = WriteRecording(size.replies, *recordings.back());
  }
  const CpuPinning pinning;
  for (int run = 0; run < kRuns; ++run) {
    ThrowIfInterrupted();
    const std::string failure = RunOnce(programs, pinning, run, sizes);
    if (!failure.empty()) {
      report.Fail("picker keys: " + failure);
      return;
    }
  }
  for (int mode = kPinned; mode < kModes; ++mode) {
    const std::string mode_name =
        mode == kPinned ? Format("pinned to CPU %d", pinning.Cpu()) : "unpinned";
    for (const Size& size : sizes) {
      for (std::size_t k = 0; k < kTimedKeys.size(); ++k) {
        const double ratio = MedianOfRatios(size.keldar_ms[k][mode], size.floor_ms[k][mode]);
        report.Check(ratio <= kMaxToFloor,
                     Format("picker key %s among %d names, %s (%d runs x %d keys): keldar "
                            "%.3f ms, floor: echo + the key's file work %.3f ms; median ratio "
                            "of the keys %.2f (bound <= %.1f)",
                            NameOf(kTimedKeys[k]), size.scenery.count, mode_name.c_str(), kRuns,
                            kKeysEach, Median(size.keldar_ms[k][mode]),
                            Median(size.floor_ms[k][mode]), ratio, kMaxToFloor));
      }
    }
  }
  const Size& few = sizes.front();
  for (std::size_t k = 0; k < kTimedKeys.size(); ++k) {
    std::string line =
        Format("picker key %s, pinned, keldar among more names beside %d:", NameOf(kTimedKeys[k]),
               few.scenery.count);
    bool held = true;
    for (std::size_t s = 1; s < sizes.size(); ++s) {
      const double ratio =
          MedianOfRatios(sizes[s].keldar_ms[k][kPinned], few.keldar_ms[k][kPinned]);
      held = held && ratio <= kMaxManyToFew;
      line += Format(" %d names %.3f ms, median ratio of the keys %.2f;", sizes[s].scenery.count,
                     Median(sizes[s].keldar_ms[k][kPinned]), ratio);
    }
    report.Check(held, line + Format(" (bound <= %.0f)", kMaxManyToFew));
  }
}

}  // namespace keldar::bench
