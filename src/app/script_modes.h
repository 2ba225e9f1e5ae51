// The modes that work without the screen, for launchers and scripts: --show, --load and
// --set. They change the record through the same write sequences as the LOAD and EDIT
// dialogues, and they check everything they can before the first write, so that an error
// writes nothing. They run on a platform (whose tones they sound) and hand their text back
// for the caller to print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldar {

class Platform;

struct ScriptOutcome {
  int status = 0;   // 0 done, 1 failed
  std::string out;  // for the standard output: the settings
  std::string err;  // for the standard error output: one line for an error, or a notice
  bool operator==(const ScriptOutcome&) const = default;
};

// The settings of the directory worked on, as text or JSON.
ScriptOutcome ShowSettings(Platform& platform, bool json);

// LOAD of the scenery whose static file is name, or name + ".SC1", without regard to case,
// among the files the picker lists; then the new settings.
ScriptOutcome LoadSceneryByName(Platform& platform, std::string_view name, bool json);

// EDIT of STATIC, DYNAMIC and OBJECTS given as decimal digits; then the new settings.
ScriptOutcome SetMemoryValues(Platform& platform, const std::vector<std::string>& values,
                              bool json);

}  // namespace keldar
