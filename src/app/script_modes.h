// The modes that work without the screen, for launchers and scripts: --show, --load and
// --set, --list and --check. The changes go through the same write sequences as the LOAD
// and EDIT dialogues, and they check everything they can before the first write, so that
// an error writes nothing; a dry run makes the same checks and writes nothing at all. They
// run on a platform (whose tones they sound) and hand their text back for the caller to
// print: names and paths in the locale's character set, JSON in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace keldar {

class Platform;

// The status of --check when it found a problem.
inline constexpr int kProblemsFound = 3;

struct ScriptOutcome {
  int status = 0;   // 0 done, 1 failed, kProblemsFound
  std::string out;  // for the standard output: the settings, the list, the problems
  std::string err;  // for the standard error output: lines for an error, or notices
  bool operator==(const ScriptOutcome&) const = default;
};

// Whether a change writes the record, or only says what it would write.
enum class Writing { Write, DryRun };

// The settings of the directory worked on, as text or JSON.
ScriptOutcome ShowSettings(Platform& platform, bool json);

// LOAD of the scenery whose static file is name (in the locale's character set), or name
// + ".SC1", without regard to case, among the files the picker lists; then the new
// settings, with the old ones beside them in JSON. A dry run gives each field's old and
// new value instead.
ScriptOutcome LoadSceneryByName(Platform& platform, std::string_view name, bool json,
                                Writing writing = Writing::Write);

// EDIT of STATIC, DYNAMIC and OBJECTS given as decimal digits; then as LoadSceneryByName.
ScriptOutcome SetMemoryValues(Platform& platform, const std::vector<std::string>& values, bool json,
                              Writing writing = Writing::Write);

// Every scenery the picker lists, with its details and what LOAD would write for it, and
// the files the picker leaves out, with why.
ScriptOutcome ListDirectory(Platform& platform, bool json);

// The problems a user would want to know of before touching the record, one line each:
// status kProblemsFound when there is one.
ScriptOutcome CheckDirectory(Platform& platform, bool json);

}  // namespace keldar
