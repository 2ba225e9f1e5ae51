#include "app/record_hint.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "record/config_record.h"
#include "services/core/shown_text.h"
#include "services/platform.h"

namespace keldar {

namespace {

// The directories below that are named one by one; the rest are counted.
constexpr std::size_t kMostNamed = 3;

// True for a character that means nothing to the shell anywhere in a word.
bool MeansNothingToShell(char32_t code) {
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
         (code >= '0' && code <= '9') ||
         std::string_view("_@%+=:,./-").find(static_cast<char>(code)) != std::string_view::npos ||
         code >= 0xA0;
}

// The command, as the user would type it, that works on the directory below.
std::string CommandFor(const HeldDirectory& directory, const std::string& below) {
  std::string path = directory.UserFile(below);
  // A word that begins with a dash would be taken for an option.
  if (path.starts_with('-')) path = "./" + path;
  return "keldar " + ShellWord(path);
}

}  // namespace

std::string ShellWord(std::string_view word) {
  bool plain = !word.empty() && !word.starts_with('~');
  bool escaped = false;
  LocaleDecoder decoder(word);
  while (const std::optional<LocaleDecoder::Character> c = decoder.Next()) {
    if (!c->code || IsControlCode(*c->code)) escaped = true;
    if (!c->code || !MeansNothingToShell(*c->code)) plain = false;
  }
  if (plain) return std::string(word);
  if (!escaped) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string quoted = "$'";
  LocaleDecoder bytes(word);
  while (const std::optional<LocaleDecoder::Character> c = bytes.Next()) {
    if (c->code && !IsControlCode(*c->code)) {
      if (*c->code == '\'' || *c->code == '\\') quoted += '\\';
      quoted += c->bytes;
      continue;
    }
    for (const char byte : c->bytes) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(byte));
      quoted += escape;
    }
  }
  return quoted + "'";
}

std::string MissingRecordReport(Platform& platform) {
  const HeldDirectory& directory = platform.directory;
  std::string searched = directory.UserName();
  // No directory was named: the user may not know which one keldar was started in.
  if (directory.UserFile("").empty()) {
    std::string here = directory.HostPath("");
    if (here.size() > 1 && here.ends_with('/')) here.pop_back();
    searched = "the current directory, " + here;
  }
  std::string report = "no " + std::string(kConfigFileName) + " in " + searched;
  const std::vector<std::string> below = platform.dos.DirectoriesBelowHolding(kConfigFileName);
  if (below.empty()) return report;
  report += "; did you mean ";
  const std::size_t named = std::min(below.size(), kMostNamed);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) report += i + 1 == named ? " or " : ", ";
    report += CommandFor(directory, below[i]);
  }
  if (below.size() > named) {
    report += " (or one of " + std::to_string(below.size() - named) + " more below it)";
  }
  return report + "?";
}

}  // namespace keldar
