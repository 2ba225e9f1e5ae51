// The current drive and directory as DOS shows them: drive Z: is "/", and the working
// directory is given without its leading "/", with "\" between its parts. The directory
// reported is held as the start directory that its rendering stands for.
#include <limits.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_start_dir.h"

namespace keldar {
namespace {

std::vector<std::string> SplitAtBackslashes(const std::string& shown) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin < shown.size()) {
    std::size_t end = shown.find('\\', begin);
    if (end == std::string::npos) end = shown.size();
    if (end > begin) parts.push_back(shown.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

}  // namespace

std::string DosFiles::CurrentDrive(std::string drive) const {
  if (!drive.empty()) drive[0] = 'Z';
  return drive;
}

std::string DosFiles::CurrentDir(int buffer_length) {
  // A buffer too short for DOS's own 64 characters takes no report, and keeps the start
  // directory held before.
  if (buffer_length < 64) return "";
  resolver_.HoldStartDirectory(std::nullopt);
  // Each shown character takes at most four UTF-8 bytes on the host.
  std::vector<char> cwd(PATH_MAX + 4 * static_cast<std::size_t>(buffer_length) + 2);
  if (getcwd(cwd.data(), cwd.size()) == nullptr || cwd[0] != '/') return "";
  std::string shown = Utf8ToCp437(cwd.data() + 1);
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  if (shown.size() > static_cast<std::size_t>(buffer_length)) return "";
  resolver_.HoldStartDirectory(dos::StartDirectory{cwd.data(), SplitAtBackslashes(shown)});
  return shown;
}

}  // namespace keldar
