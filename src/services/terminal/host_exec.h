// Replacing keldar by another program: a DOS program runs in the command the user gave
// (KELDAR_EMULATOR), else in the first DOS emulator found on PATH, else the file is started
// itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keldar {

// The DOS emulators tried, in order. Constant, so that nothing is built for it at start-up.
inline constexpr const char* kDosEmulators[] = {"dosbox", "dosbox-x"};

// The variable that holds the user's command for DOS programs.
inline constexpr const char* kEmulatorVariable = "KELDAR_EMULATOR";

// True when the path names a regular file that this process may execute.
bool IsExecutableFile(const std::string& path);

// Finds name as an executable regular file in the directories of path_list (as PATH
// holds them; an empty entry is the working directory): the path found, or nothing when
// none has it.
std::optional<std::string> FindOnPath(const std::string& name, const std::string& path_list);

// The words of a command: the text split on blanks (spaces and tabs), with no shell and
// no quoting.
std::vector<std::string> SplitOnBlanks(const std::string& text);

// What starts the file at a host path.
struct HostCommandLine {
  enum class Via { UserCommand, Emulator, File };
  Via via = Via::File;
  // The file to execute; empty when the user's program is not on PATH.
  std::string program;
  // The argument vector; its first word names the program as the user or PATH names it.
  std::vector<std::string> args;
};

// The command that starts the file at host_path: the user's command (when user_command
// has a word) with the absolute path as its last argument; else an emulator from
// path_list with the absolute path and "-exit"; else the file itself. A first word
// without "/" is looked for on path_list.
HostCommandLine HostCommand(const std::string& host_path, const std::string& user_command,
                            const std::string& path_list);

// HostCommand's choice for this process's KELDAR_EMULATOR and PATH.
HostCommandLine HostCommandHere(const std::string& host_path);

// Replaces the process (no shell) by HostCommand's choice for KELDAR_EMULATOR and PATH,
// with the default signal dispositions of this process's start and an empty signal mask.
// Returns only when the start failed, with the report "<program>: <cause>", the program
// being the user's command or the emulator as named, or the file itself by the path shown
// (as the user knows it).
std::string ExecHostProgram(const std::string& host_path, const std::string& shown);

}  // namespace keldar
