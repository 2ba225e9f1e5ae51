// What /proc tells about a running test child: the times its threads went to sleep.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace keldar::testing {

// Voluntary context switches of all of the process's threads so far: each is a wait
// that ended, so an idle process that never wakes keeps the figure still.
inline long VoluntarySwitches(pid_t pid) {
  long total = 0;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      const std::string key = "voluntary_ctxt_switches:";
      if (line.rfind(key, 0) == 0) total += std::stol(line.substr(key.size()));
    }
  }
  return total;
}

}  // namespace keldar::testing
