/*
 * Chooses the command that starts a host file, then executes it in place of the current process.
 * ExecHostProgram goes through HostCommandHere, which reads the environment and passes it to
 * HostCommand as plain strings. The choice comes back as a program path and an argument vector,
 * and its via field later decides how a failed start is worded.
 */
#include "services/terminal/host_exec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace keldar {

namespace {

// A DOS emulator runs in a directory of its own choosing: it is given the whole path.
std::string AbsolutePath(const std::string& host_path) {
  if (!host_path.empty() && host_path[0] == '/') return host_path;
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return host_path;
  std::string joined = cwd;
  std::free(cwd);
  joined += '/';
  joined += host_path;
  return joined;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset reads as empty: no user command, or a path list of one empty entry.
  return value != nullptr ? value : "";
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed because directories usually pass X_OK too.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindOnPath(const std::string& name, const std::string& path_list) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path_list.find(':', start);
    std::string candidate(path_list, start, end == std::string::npos ? end : end - start);
    // "/bin:" gives "/bin/name" and then "./name"; an empty list gives just "./name".
    if (candidate.empty()) candidate.push_back('.');
    candidate.push_back('/');
    candidate.append(name);
    if (IsExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

std::vector<std::string> SplitOnBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  for (;;) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return words;
    const std::size_t end = text.find_first_of(" \t", pos);
    words.push_back(text.substr(pos, end == std::string::npos ? end : end - pos));
    // After the last word pos is npos, so the next search finds nothing and the loop returns.
    pos = end;
  }
}

HostCommandLine HostCommand(const std::string& host_path, const std::string& user_command,
                            const std::string& path_list) {
  HostCommandLine command;
  std::vector<std::string> words = SplitOnBlanks(user_command);
  if (!words.empty()) {
    command.via = HostCommandLine::Via::UserCommand;
    if (words[0].find('/') != std::string::npos) {
      command.program = words[0];
    } else {
      // A name not found leaves program empty but keeps via, so the failure is reported against
      // the user's command and no emulator is tried instead.
      command.program = FindOnPath(words[0], path_list).value_or("");
    }
    command.args = std::move(words);
    command.args.push_back(AbsolutePath(host_path));
    return command;
  }
  for (const std::string name : kDosEmulators) {
    std::optional<std::string> found = FindOnPath(name, path_list);
    if (!found) continue;
    command.via = HostCommandLine::Via::Emulator;
    command.program = std::move(*found);
    command.args = {name, AbsolutePath(host_path), "-exit"};
    return command;
  }
  command.program = host_path;
  command.args = {host_path};
  return command;
}

HostCommandLine HostCommandHere(const std::string& host_path) {
  return HostCommand(host_path, Variable(kEmulatorVariable), Variable("PATH"));
}

std::string ExecHostProgram(const std::string& host_path, const std::string& shown) {
  HostCommandLine command = HostCommandHere(host_path);

  std::vector<char*> argv;
  // argv points into command.args, which must stay unchanged until execv.
  for (std::string& a : command.args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Stands as the cause when there is no program to execute.
  int cause = ENOENT;
  if (!command.program.empty()) {
    sigset_t none;
    sigemptyset(&none);
    // A signal mask survives exec, so signals blocked here would stay blocked in the new program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(command.program.c_str(), argv.data());
    // Saved at once, before building the report can change errno.
    cause = errno;
  }

  const bool itself = command.via == HostCommandLine::Via::File;
  std::string report = (itself ? shown : command.args[0]) + ": " + std::strerror(cause);
  if (command.via == HostCommandLine::Via::UserCommand) {
    report += std::string(" (from ") + kEmulatorVariable + ")";
  } else if (itself) {
    report += " (install a DOS emulator such as dosbox to run DOS programs)";
  }
  return report;
}

}  // namespace keldar
