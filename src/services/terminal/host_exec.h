// Replacing keldar by another program: a DOS program runs in the first DOS emulator found
// on PATH, else the file is started itself.
#pragma once

#include <string>
#include <vector>

namespace keldar {

// The DOS emulators tried, in order.
inline const std::vector<std::string> kDosEmulators = {"dosbox", "dosbox-x"};

// Finds name as an executable regular file in the directories of path_list (as PATH
// holds them; an empty entry is the working directory). false when none has it.
bool FindOnPath(const std::string& name, const std::string& path_list, std::string& found);

// The program and arguments that start the file at host_path: an emulator from
// path_list with the absolute path and "-exit", else the file itself. emulator_found
// tells which.
void HostCommand(const std::string& host_path, const std::string& path_list,
                 std::vector<std::string>& argv, bool& emulator_found);

// Replaces the process (no shell) with the default signal dispositions of this
// process's start and an empty signal mask. Returns only when the start failed, with
// "<program>: <cause>" in report.
void ExecHostProgram(const std::string& host_path, std::string& report);

}  // namespace keldar
