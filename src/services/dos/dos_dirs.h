// The current drive and directory as DOS reports them, and the DOS path made of them that
// the screen shows for the directory worked on. They only report: nothing is held.
#pragma once

#include <string>

#include "services/dos/dos_result.h"

namespace keldar {

// A directory buffer as long as the longest host path: a cut path names another file.
inline constexpr int kDirBufferLength = 4096;

// The drive string with its first character made the current drive's letter ("Z"): drive
// Z: is the root "/".
std::string CurrentDrive(std::string drive);
// The working directory as DOS shows it: without the drive and the leading "\", with "\"
// between its parts, in code page 437 ("?" for a character without a form there); "" for
// the root. It fails for a buffer shorter than DOS's 64 characters (error 12), a directory
// longer than the buffer or one the system cannot tell.
DosResult<std::string> CurrentDir(int buffer_length);
// The drive, ":", "\", the current directory and "\" ("Z:\home\me\fs4\"), or the drive's
// root ("Z:\") when the directory cannot be told.
std::string WorkingDirectoryDosPath();

// The working directory's two names, from one look: its real path as the system gives it
// ("" when it cannot tell, or when it is longer than a path may be), and the DOS path that
// WorkingDirectoryDosPath gives.
struct WorkingDirectoryPaths {
  std::string host;
  std::string dos;
};
WorkingDirectoryPaths ReadWorkingDirectoryPaths();

}  // namespace keldar
