// The figures of the bench, each measured with keldar and its floor or reference in the
// same run.
//
//   main.cpp                      the run: each group of figures in turn, the verdict
//   programs.cpp                  starting keldar, dialog, whiptail and the floors; screens
//   commands.h                    programs run to their end without a terminal, timed
//   startup_figure.cpp            the first screen beside the terminal-correct floor, the
//                                 replay of its bytes and dialog
//   command_line_figures.cpp      --show and --set beside od and dd of the same bytes
//   output_figures.cpp            bytes sent for a screen and for single keys
//   needed_bytes.h                the bytes an update needs, from the screens around it
//   last_pen.h                    the colours of the last character a program wrote
//   idle_figures.cpp              wake-ups, CPU and memory while keldar and others wait
//   scenery_dirs.h                the directories of many sceneries, made once a run
//   picker_key_figures.cpp        picker keys among 1,000 to 1,000,000 names beside the
//                                 echo of keldar's replies after the key's file work
//   large_directory_figures.cpp   start-up, the picker's opening and the survey among
//                                 100,000 and 1,000,000 names
//   picker_open_figures.cpp       start-up and opening the picker beside find and the floor
//   survey_figures.cpp            keldar --show beside the floor's scan of the same sizes
//   listing_figure.cpp            keldar --list among 100,000 names beside --show of them
//   memory_figures.cpp            peak memory among lower-case names beside upper-case ones
//   probe.h                       clock, waits on a screen, screen snapshots, medians
//   process_stats.h               a process's CPU time and peak memory
//   cpu_pinning.h                 processes held to one CPU and let go again
//   scratch.h                     temporary directories and the sceneries made in them
//   report.h                      one line per figure and whether every bound held
//   floors/                       the floors: small C programs that do only what must be done
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "report.h"
#include "scenery_dirs.h"
#include "scratch.h"

namespace keldar::bench {

constexpr int kRows = 25;
constexpr int kCols = 80;
// Where keldar's picker puts its first list row and the static size of the highlighted
// scenery, and how many names its list shows.
constexpr int kPickerFirstRow = 6;
constexpr int kPickerStaticRow = 12;
constexpr int kPickerListRows = 13;

struct Programs {
  std::string keldar;
  std::string sample;  // the sample simulator directory, copied before use
  std::string dialog;
  std::string whiptail;
  // The floors (floors/).
  std::string first_screen;
  std::string echo_keys;
  std::string scan_sizes;
  std::string list_names;
};

// A program in an 80x25 pseudo-terminal, started in cwd.
std::unique_ptr<PtyTerminal> StartKeldar(const Programs& programs, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartDialog(const Programs& programs, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartWhiptail(const Programs& programs, const std::string& cwd);

// One reply of a recording: what keldar sent for a key (or, first, for its whole opening),
// and the scenery whose details the reply shows, which echo_keys reads before sending it.
struct Reply {
  std::string bytes;
  std::string scenery;   // the .SC1 file as the directory names it; empty for none
  std::string dynamics;  // the .DY1 file that goes with it
};
// Keeps the replies in dir as the floors read them and returns the recording's path.
std::string WriteRecording(const std::vector<Reply>& replies, const Scratch& dir);
// The floors, started in cwd with a recording: first_screen sends its first reply after the
// start-up a terminal-correct program needs; echo_keys sends the first at once and then one
// for each key it reads.
std::unique_ptr<PtyTerminal> StartFirstScreen(const Programs& programs,
                                              const std::string& recording, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartEchoKeys(const Programs& programs, const std::string& recording,
                                           const std::string& cwd);

// The whole first screen of each: keldar's menu with its banner, the others' text and
// buttons.
bool KeldarMenuShown(const PtyTerminal& term);
bool DialogPromptShown(const PtyTerminal& term);
bool WhiptailPromptShown(const PtyTerminal& term);
// keldar's picker with name on its first list row and that scenery's static size in the
// details, which come last: with the highlight on the first row, the whole picker drawn.
bool PickerShows(const PtyTerminal& term, const std::string& name, long size);
// A fresh keldar in dir with its picker open (first on its first row) and quiet; null when
// the menu or the picker never showed.
std::unique_ptr<PtyTerminal> OpenPicker(const Programs& programs, const std::string& dir,
                                        const MadeScenery& first);

// Keys as an xterm sends them.
inline const std::string kDownKey = "\x1b[B";
inline const std::string kPageDownKey = "\x1b[6~";
inline const std::string kHomeKey = "\x1b[H";
inline const std::string kEndKey = "\x1b[F";
inline const std::string kBackspaceKey = "\x7f";

// The groups of figures, each run alone by keldar_bench --only NAME.
void StartupFigure(const Programs& programs, SceneryDirs& dirs, Report& report);
void CommandLineFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void OutputFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void IdleFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void PickerKeyFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void LargeDirectoryFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void MemoryFigures(const Programs& programs, SceneryDirs& dirs, Report& report);
void ListingFigures(const Programs& programs, SceneryDirs& dirs, Report& report);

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
