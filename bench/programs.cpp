// Starting keldar, dialog and whiptail the same way, and knowing when their first screen is
// whole.
#include "figures.h"

namespace keldar::bench {

namespace {

const char* const kQuestion = "Do you want to EDIT or LOAD ?";

std::unique_ptr<PtyTerminal> Start(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& cwd) {
  PtyTerminal::Options options;
  options.program = program;
  options.args = args;
  options.cwd = cwd;
  options.rows = kRows;
  options.cols = kCols;
  return std::make_unique<PtyTerminal>(options);
}

}  // namespace

std::unique_ptr<PtyTerminal> StartKeldar(const Programs& programs, const std::string& cwd) {
  return Start(programs.keldar, {}, cwd);
}

std::unique_ptr<PtyTerminal> StartDialog(const Programs& programs, const std::string& cwd) {
  return Start(programs.dialog, {"--yesno", kQuestion, "7", "40"}, cwd);
}

std::unique_ptr<PtyTerminal> StartWhiptail(const Programs& programs, const std::string& cwd) {
  return Start(programs.whiptail, {"--yesno", kQuestion, "7", "40"}, cwd);
}

bool KeldarMenuShown(const PtyTerminal& term) {
  return term.ScreenHas(kQuestion) && term.ScreenHas("ESCape to QUIT") &&
         term.RowText(kRows).find("The Brisko Folks") != std::string::npos;
}

bool DialogPromptShown(const PtyTerminal& term) {
  return term.ScreenHas(kQuestion) && term.ScreenHas("< Yes >") && term.ScreenHas("< No  >");
}

bool WhiptailPromptShown(const PtyTerminal& term) {
  return term.ScreenHas(kQuestion) && term.ScreenHas("<Yes>") && term.ScreenHas("<No>");
}

bool PickerShows(const PtyTerminal& term, const std::string& name, long size) {
  return term.RowText(kPickerFirstRow).find(" " + name + " ") != std::string::npos &&
         term.RowText(kPickerStaticRow).find("STATIC SIZE  = " + std::to_string(size) + "   ") !=
             std::string::npos;
}

}  // namespace keldar::bench
