// Where the terminfo library looks for a terminal's description, and in which order:
// TERMINFO, ~/.terminfo, each part of TERMINFO_DIRS (an empty part standing for the
// library's own directory), then the directories the library was built with. A process
// running with other user or group IDs than its own has the three variables ignored, as
// the library ignores them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keldar {

// What steers the search: the three variables (nullopt when unset) and whether the process
// runs with user or group IDs other than its real ones.
struct TerminfoEnvironment {
  std::optional<std::string> terminfo;
  std::optional<std::string> home;
  std::optional<std::string> terminfo_dirs;
  bool elevated = false;
};

// This process's.
TerminfoEnvironment TerminfoEnvironmentOfProcess();

// The places the library searches, in its order, each named once; nothing where it would
// look for the description some other way than as a file below a directory (a variable
// that holds a description itself, "hex:" or "b64:"). The library also drops the places
// that do not exist and those that lead to a directory already named: neither changes
// which file is found first, and so they are not looked at here.
std::optional<std::vector<std::string>> TerminfoPlaces(const TerminfoEnvironment& env);

// The file that holds the description of a terminal of that name below a directory.
std::string TerminfoFile(const std::string& directory, const std::string& name);

}  // namespace keldar
