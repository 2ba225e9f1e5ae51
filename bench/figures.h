// The figures of the bench, each measured with keldar and its reference in the same run.
//
//   main.cpp                      the run: every figure in turn, the verdict
//   programs.cpp                  starting keldar, dialog, whiptail and the replay; their screens
//   commands.h                    programs run to their end without a terminal, timed
//   startup_figure.cpp            start-up to the menu beside the replay of it and dialog
//   output_figures.cpp            bytes sent for a screen and for single keys
//   needed_bytes.h                the bytes an update needs, from the screens around it
//   last_pen.h                    the colours of the last character a program wrote
//   idle_figures.cpp              wake-ups, CPU and memory while keldar and others wait
//   large_directory_figures.cpp   the directories of many sceneries, made once a run
//   picker_key_figures.cpp        one picker key among 1,000 and 100,000 names, and its echo
//   picker_open_figures.cpp       start-up and opening the picker beside find and the floor
//   survey_figures.cpp            keldar --show beside the floor's scan of the same sizes
//   probe.h                       clock, waits on a screen, screen snapshots, medians
//   process_stats.h               a process's CPU time and peak memory
//   scratch.h                     temporary directories and the sceneries made in them
//   report.h                      one line per figure and whether every bound held
//   floors/                       the floors: small C programs that do only what must be done
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "report.h"
#include "scratch.h"

namespace keldar::bench {

constexpr int kRows = 25;
constexpr int kCols = 80;
// Where keldar's picker puts its first list row and the static size of the highlighted
// scenery.
constexpr int kPickerFirstRow = 6;
constexpr int kPickerStaticRow = 12;

struct Programs {
  std::string keldar;
  std::string sample;  // the sample simulator directory, copied before use
  std::string dialog;
  std::string whiptail;
  // The floors (floors/).
  std::string replay;
  std::string scan_sizes;
  std::string list_names;
};

// A program in an 80x25 pseudo-terminal, started in cwd.
std::unique_ptr<PtyTerminal> StartKeldar(const Programs& programs, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartDialog(const Programs& programs, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartWhiptail(const Programs& programs, const std::string& cwd);
// The replay floor, started in cwd, sending the replies of a recording: the first at once,
// then one for each key it reads. WriteRecording keeps the replies in dir and returns the
// recording's path.
std::string WriteRecording(const std::vector<std::string>& replies, const Scratch& dir);
std::unique_ptr<PtyTerminal> StartReplay(const Programs& programs, const std::string& recording,
                                         const std::string& cwd);
// The whole first screen of each: keldar's menu with its banner, the others' text and
// buttons.
bool KeldarMenuShown(const PtyTerminal& term);
bool DialogPromptShown(const PtyTerminal& term);
bool WhiptailPromptShown(const PtyTerminal& term);
// keldar's picker with name on its first list row and that scenery's static size in the
// details, which come last: with the highlight on the first row, the whole picker drawn.
bool PickerShows(const PtyTerminal& term, const std::string& name, long size);

// Keys as an xterm sends them.
inline const std::string kDownKey = "\x1b[B";
inline const std::string kPageDownKey = "\x1b[6~";
inline const std::string kHomeKey = "\x1b[H";
inline const std::string kEndKey = "\x1b[F";
inline const std::string kBackspaceKey = "\x7f";

void StartupFigure(const Programs& programs, Report& report);
void OutputFigures(const Programs& programs, Report& report);
void IdleFigures(const Programs& programs, Report& report);
void PickerKeysFigure(const Programs& programs, Report& report);
void LargeDirectoryFigures(const Programs& programs, Report& report);

// The sceneries' directories, each holding CONFIG.AD1 and the files MakeSceneries makes.
struct SceneryDir {
  const Scratch& dir;
  int count;
};
void PickerKeyFigures(const Programs& programs, const SceneryDir& few, const SceneryDir& many,
                      Report& report);
// Over fresh runs of keldar among the sceneries: start-up to the menu beside the same
// survey by find, sort and tail; opening the picker until the list and the first scenery's
// details are shown beside find listing the .SC1 names and beside the floor's one pass over
// the directory. Medians, and the median of each round's ratio to the floor.
struct PickerOpenRuns {
  int runs = 0;
  double startup_ms = 0, survey_ms = 0;
  double open_ms = 0, find_ms = 0, list_ms = 0;
  double open_to_list = 0;  // the median of the rounds' open_ms / list_ms
  long peak_kb = 0;         // the largest VmHWM once the picker was open
  std::string failure;      // what could not be measured; empty when all was
};
PickerOpenRuns MeasurePickerOpen(const Programs& programs, const SceneryDir& scenery, int runs);
// keldar --show beside the floor's scan of the same sizes, taking turns; checks the bound.
void SurveyFigure(const Programs& programs, const SceneryDir& scenery, int runs, Report& report);

}  // namespace keldar::bench
