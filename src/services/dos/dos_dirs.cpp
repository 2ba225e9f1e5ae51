// The current drive and directory as DOS shows them: drive Z: is "/", and the working
// directory is given without its leading "/", with "\" between its parts.
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "services/core/cp437.h"
#include "services/dos/dos_files.h"

namespace keldar {

void CurrentDrive(std::string& drive) {
  if (!drive.empty()) drive[0] = 'Z';
}

void CurrentDir(std::string& buffer, int& length) {
  length = 0;
  if (buffer.size() < 64) return;
  // Each shown character takes at most four UTF-8 bytes on the host.
  std::vector<char> cwd(PATH_MAX + 4 * buffer.size() + 2);
  if (getcwd(cwd.data(), cwd.size()) == nullptr || cwd[0] != '/') return;
  std::string shown = Utf8ToCp437(cwd.data() + 1);
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  if (shown.size() > buffer.size()) return;
  buffer.replace(0, shown.size(), shown);
  length = static_cast<int>(shown.size());
}

}  // namespace keldar
