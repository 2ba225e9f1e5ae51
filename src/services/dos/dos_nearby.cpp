// Finds the directories below the one worked on that hold a file, reading each once.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "services/core/cp437.h"
#include "services/dos/dos_entries.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_names.h"

namespace keldar {

namespace {

using dos::AsciiUpper;
using dos::EachEntry;

// The type from the directory read settles most cases without a call. A symbolic link or an
// unreported type costs a stat that follows links, so a link to a directory counts and a dangling
// one does not.
bool IsDirectory(int dir, std::string_view name, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat st;
  return fstatat(dir, std::string(name).c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// True when the directory holds a regular file that the DOS name names.
bool Holds(int dir, std::string_view dos_name) {
  bool found = false;
  // The caller's descriptor is O_PATH, which cannot be read for entries, so "." is opened through
  // it.
  EachEntry(openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC),
            [&](std::string_view name, unsigned char) {
              // Only the entry's name is upper-cased: "Readme.txt" matches "README.TXT", but a
              // dos_name with lower-case ASCII letters matches nothing.
              if (found || AsciiUpper(Utf8ToCp437(name)) != dos_name) return;
              struct stat st;
              // A directory of that name leaves found false, so a later case twin can still match.
              found = fstatat(dir, std::string(name).c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
            });
  return found;
}

}  // namespace

std::vector<std::string> DosFiles::DirectoriesBelowHolding(std::string_view dos_name) {
  const int dir = directory_.Fd();
  std::vector<std::string> holding;
  EachEntry(host_.OpenDirectory(dir), [&](std::string_view name, unsigned char type) {
    if (!IsDirectory(dir, name, type)) return;
    const int below = openat(dir, std::string(name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (below < 0) return;
    if (Holds(below, dos_name)) holding.emplace_back(name);
    close(below);
  });
  // Directory reads come in no fixed order; sorting gives byte order.
  std::sort(holding.begin(), holding.end());
  return holding;
}

}  // namespace keldar
