// Where to look when the directory worked on has no CONFIG.AD1: which directory was
// searched, and the directories directly below it that hold one, each as the user would
// type it on keldar's command line.
#pragma once

#include <string>
#include <string_view>

namespace keldar {

class Platform;

// "no CONFIG.AD1 in ~/dosgames; did you mean keldar ~/dosgames/fs4?": the directory as
// the user named it (or the current one, by its path), and up to three directories below
// it that hold the record.
std::string MissingRecordReport(Platform& platform);

// Quotes a word so that the shell reads it back unchanged: as it is when nothing in it
// means anything to the shell, else in single quotes, or as $'...' with \xHH escapes when
// it holds a control character or a byte that starts no character of the locale's set.

std::string ShellWord(std::string_view word);

}  // namespace keldar
