// Starting keldar, dialog, whiptail and the replay floor the same way, and knowing when their
// first screen is whole.
#include <cstdint>
#include <fstream>
#include <stdexcept>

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

std::string WriteRecording(const std::vector<std::string>& replies, const Scratch& dir) {
  // As replay_terminal reads it: each reply a 4-byte length in host order, then its bytes.
  const std::string path = dir.Path() + "/recording";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& reply : replies) {
    const auto length = static_cast<std::uint32_t>(reply.size());
    out.write(reinterpret_cast<const char*>(&length), sizeof length);
    out.write(reply.data(), static_cast<std::streamsize>(reply.size()));
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

std::unique_ptr<PtyTerminal> StartReplay(const Programs& programs, const std::string& recording,
                                         const std::string& cwd) {
  return Start(programs.replay, {recording}, cwd);
}

// The banner's row first: until it is there, the rest need not be looked for.
bool KeldarMenuShown(const PtyTerminal& term) {
  return term.RowText(kRows).find("The Brisko Folks") != std::string::npos &&
         term.ScreenHas(kQuestion) && term.ScreenHas("ESCape to QUIT");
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
