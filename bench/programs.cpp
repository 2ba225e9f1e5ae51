// Starting keldar, dialog, whiptail and the floors the same way, and knowing when their
// first screen is whole.
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "figures.h"

namespace keldar::bench {

namespace {

// The wording is shared: dialog and whiptail are given it as their question, and the predicates
// below look for it on the screen, keldar's menu included, so it has to match what keldar draws.
const char* const kQuestion = "Do you want to EDIT or LOAD ?";

// The terminal comes back even when the program did not start, so callers ask Started() before
// waiting on it.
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

std::string WriteRecording(const std::vector<Reply>& replies, const Scratch& dir) {
  // As floors/recording.h reads it: each field a 4-byte length in host order, then its
  // bytes; a name ends in a NUL.
  const std::string path = dir.Path() + "/recording";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto field = [&](const std::string& bytes, bool name) {
    // A name counts its NUL, an empty one does not: "A.SC1" is written as length 6 and six bytes,
    // "" as length 0 and nothing more.
    const std::size_t size = bytes.size() + (name && !bytes.empty() ? 1 : 0);
    const auto length = static_cast<std::uint32_t>(size);
    out.write(reinterpret_cast<const char*>(&length), sizeof length);
    // For a name, size is one past the string's own bytes; c_str() guarantees the NUL that is read
    // there.
    out.write(bytes.c_str(), static_cast<std::streamsize>(size));
  };
  for (const Reply& reply : replies) {
    field(reply.scenery, true);
    field(reply.dynamics, true);
    field(reply.bytes, false);
  }
  // Flushing here brings out a failed open or a full disk before the path is handed to a program.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

std::unique_ptr<PtyTerminal> StartFirstScreen(const Programs& programs,
                                              const std::string& recording,
                                              const std::string& cwd) {
  return Start(programs.first_screen, {recording}, cwd);
}

std::unique_ptr<PtyTerminal> StartEchoKeys(const Programs& programs, const std::string& recording,
                                           const std::string& cwd) {
  return Start(programs.echo_keys, {recording}, cwd);
}

// The banner's row first: until it is there, the rest need not be looked for.
bool KeldarMenuShown(const PtyTerminal& term) {
  return term.RowText(kRows).find("The Brisko Folks") != std::string::npos &&
         term.ScreenHas(kQuestion) && term.ScreenHas("ESCape to QUIT");
}

bool DialogPromptShown(const PtyTerminal& term) {
  // dialog pads No to the width of Yes, whereas whiptail's buttons below hold no blanks.
  return term.ScreenHas(kQuestion) && term.ScreenHas("< Yes >") && term.ScreenHas("< No  >");
}

bool WhiptailPromptShown(const PtyTerminal& term) {
  return term.ScreenHas(kQuestion) && term.ScreenHas("<Yes>") && term.ScreenHas("<No>");
}

// The blanks around the name and after the size keep a longer value from matching: with size 12,
// "12   " is not found in "123   ". Both rows must agree, as one may be drawn before the other.
bool PickerShows(const PtyTerminal& term, const std::string& name, long size) {
  return term.RowText(kPickerFirstRow).find(" " + name + " ") != std::string::npos &&
         term.RowText(kPickerStaticRow).find("STATIC SIZE  = " + std::to_string(size) + "   ") !=
             std::string::npos;
}

// Hands over a keldar whose picker lists first and has gone quiet, or null when it did not start
// or a screen did not come in time; the terminal is then released here.
std::unique_ptr<PtyTerminal> OpenPicker(const Programs& programs, const std::string& dir,
                                        const MadeScenery& first) {
  constexpr double kTimeoutMs = 60000;
  constexpr double kQuietMs = 200;
  auto term = StartKeldar(programs, dir);
  if (!term->Started() || WaitFor(
                              *term, [&] { return KeldarMenuShown(*term); }, kTimeoutMs) < 0) {
    return nullptr;
  }
  // The key is sent only once the menu has stopped drawing, so that output still on its way is not
  // taken for the picker's. The result is ignored: after the timeout the key goes out anyway.
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  term->Send("l");
  if (WaitFor(
          *term, [&] { return PickerShows(*term, first.name, first.size); }, kTimeoutMs) < 0) {
    return nullptr;
  }
  WaitIdle(*term, kQuietMs, kTimeoutMs);
  return term;
}

}  // namespace keldar::bench
