// The current drive and directory as DOS shows them: drive Z: is "/", and the working
// directory is given without its leading "/", with "\" between its parts. The directory
// reported is held as the start directory that its rendering stands for.
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "services/core/locale_text.h"
#include "services/dos/dos_files.h"
#include "services/dos/dos_start_dir.h"

namespace keldar {
namespace {

std::optional<dos::StartDirectory>& TheStartDirectory() {
  static std::optional<dos::StartDirectory> held;
  return held;
}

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

void CurrentDrive(std::string& drive) {
  if (!drive.empty()) drive[0] = 'Z';
}

void CurrentDir(std::string& buffer, int& length) {
  length = 0;
  if (buffer.size() < 64) return;
  std::optional<dos::StartDirectory>& held = TheStartDirectory();
  held.reset();
  // Each shown character takes at most four UTF-8 bytes on the host.
  std::vector<char> cwd(PATH_MAX + 4 * buffer.size() + 2);
  if (getcwd(cwd.data(), cwd.size()) == nullptr || cwd[0] != '/') return;
  std::string shown = LocaleTextToCp437(cwd.data() + 1);
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  if (shown.size() > buffer.size()) return;
  buffer.replace(0, shown.size(), shown);
  length = static_cast<int>(shown.size());
  held = dos::StartDirectory{cwd.data(), SplitAtBackslashes(shown)};
}

namespace dos {

const std::optional<StartDirectory>& HeldStartDirectory() { return TheStartDirectory(); }

}  // namespace dos

}  // namespace keldar
