// The figures of the bench, each measured with keldar and its reference in the same run.
#pragma once

#include <memory>
#include <string>

#include "probe.h"
#include "report.h"

namespace keldar::bench {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Programs {
  std::string keldar;
  std::string sample;  // the sample simulator directory, copied before use
  std::string dialog;
};

// A program in an 80x25 pseudo-terminal, started in cwd.
std::unique_ptr<PtyTerminal> StartKeldar(const Programs& programs, const std::string& cwd);
std::unique_ptr<PtyTerminal> StartDialog(const Programs& programs, const std::string& cwd);
// The whole first screen of each: keldar's menu with its banner, dialog's text and buttons.
bool KeldarMenuShown(const PtyTerminal& term);
bool DialogPromptShown(const PtyTerminal& term);

void StartupFigure(const Programs& programs, Report& report);
void OutputFigures(const Programs& programs, Report& report);
void IdleFigures(const Programs& programs, Report& report);
void LargeDirectoryFigures(const Programs& programs, Report& report);

}  // namespace keldar::bench
