#include "services/user_path.h"

#include "services/core/cp437.h"
#include "services/platform.h"

namespace keldar {

std::string UserPath(Platform& platform, std::string_view dos_name) {
  dos_name = dos_name.substr(0, dos_name.find('\0'));
  // The host name differs from the DOS name where its case does.
  const DosResult<std::string> host = platform.dos.ResolveDosName(dos_name);
  if (host) return platform.given_dir.File(host->substr(host->rfind('/') + 1));
  return platform.given_dir.File(Cp437ToUtf8(dos_name.substr(dos_name.rfind('\\') + 1)));
}

}  // namespace keldar
