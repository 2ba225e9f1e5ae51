#include "services/terminal/terminfo_search.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace keldar {
namespace {

#ifndef KELDAR_TERMINFO_DIRS
#define KELDAR_TERMINFO_DIRS "/etc/terminfo:/lib/terminfo:/usr/share/terminfo"
#endif
#ifndef KELDAR_TERMINFO_DIR
#define KELDAR_TERMINFO_DIR "/etc/terminfo"
#endif

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A variable may hold a description itself, dumped in hex or base64 after "hex:" or
// "b64:"; the library reads such a one in its own way.
bool MayHoldADescription(const std::optional<std::string>& value) {
  return value &&
         (value->find("hex:") != std::string::npos || value->find("b64:") != std::string::npos);
}

}  // namespace

TerminfoEnvironment TerminfoEnvironmentOfProcess() {
  TerminfoEnvironment env;
  env.terminfo = Variable("TERMINFO");
  env.home = Variable("HOME");
  env.terminfo_dirs = Variable("TERMINFO_DIRS");
  uid_t real_uid = 0, effective_uid = 0, saved_uid = 0;
  gid_t real_gid = 0, effective_gid = 0, saved_gid = 0;
  env.elevated = getresuid(&real_uid, &effective_uid, &saved_uid) != 0 ||
                 getresgid(&real_gid, &effective_gid, &saved_gid) != 0 ||
                 real_uid != effective_uid || real_gid != effective_gid;
  return env;
}

std::optional<std::vector<std::string>> TerminfoPlaces(const TerminfoEnvironment& env) {
  // The library joins every source into one list separated by colons (an empty source is
  // left out), then splits it again: a colon inside TERMINFO separates as well.
  std::string joined;
  const auto add = [&](const std::string& source) {
    if (source.empty()) return;
    if (!joined.empty()) joined += ':';
    joined += source;
  };
  if (!env.elevated) {
    if (MayHoldADescription(env.terminfo) || MayHoldADescription(env.terminfo_dirs)) {
      return std::nullopt;
    }
    if (env.terminfo) add(*env.terminfo);
    if (env.home) add(*env.home + "/.terminfo");
    if (env.terminfo_dirs) add(*env.terminfo_dirs);
  }
  add(KELDAR_TERMINFO_DIRS);
  add(KELDAR_TERMINFO_DIR);

  std::vector<std::string> names;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = joined.find(':', begin);
    std::string part = joined.substr(begin, end == std::string::npos ? end : end - begin);
    if (part.empty()) part = KELDAR_TERMINFO_DIR;
    bool seen = false;
    for (const std::string& name : names) seen |= name == part;
    if (!seen) names.push_back(std::move(part));
    if (end == std::string::npos) break;
    begin = end + 1;
  }

  return names;
}

std::string TerminfoFile(const std::string& directory, const std::string& name) {
  return directory + "/" + name.substr(0, 1) + "/" + name;
}

}  // namespace keldar
