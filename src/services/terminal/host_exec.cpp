#include "services/terminal/host_exec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace keldar {

bool FindOnPath(const std::string& name, const std::string& path_list, std::string& found) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path_list.find(':', start);
    std::string candidate(path_list, start, end == std::string::npos ? end : end - start);
    if (candidate.empty()) candidate.push_back('.');
    candidate.push_back('/');
    candidate.append(name);
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      found = candidate;
      return true;
    }
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

void HostCommand(const std::string& host_path, const std::string& path_list,
                 std::vector<std::string>& argv, bool& emulator_found) {
  argv.clear();
  emulator_found = false;
  for (const std::string& name : kDosEmulators) {
    std::string found;
    if (!FindOnPath(name, path_list, found)) continue;
    std::string absolute = host_path;
    if (absolute.empty() || absolute[0] != '/') {
      if (char* cwd = getcwd(nullptr, 0)) {
        std::string joined = cwd;
        joined += '/';
        joined += host_path;
        absolute = std::move(joined);
        std::free(cwd);
      }
    }
    argv = {found, absolute, "-exit"};
    emulator_found = true;
    return;
  }
  argv = {host_path};
}

void ExecHostProgram(const std::string& host_path, std::string& report) {
  const char* path_env = std::getenv("PATH");
  std::vector<std::string> args;
  bool emulator = false;
  HostCommand(host_path, path_env != nullptr ? path_env : "", args, emulator);

  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The first argument names the emulator; show the bare name, as on PATH.
  if (emulator) argv[0] = args[0].data() + args[0].rfind('/') + 1;

  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(args[0].c_str(), argv.data());
  const int cause = errno;

  report = args[0] + ": " + std::strerror(cause);
  if (!emulator) report += " (install a DOS emulator such as dosbox to run DOS programs)";
}

}  // namespace keldar
