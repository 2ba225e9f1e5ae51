#include "services/user_path.h"

#include "services/core/cp437.h"
#include "services/dos/dos_names.h"
#include "services/platform.h"

namespace keldar {

std::string UserPath(Platform& platform, std::string_view dos_name) {
  return UserPath(platform, dos_name, platform.dos.ResolveDosName(dos_name));
}

std::string UserPath(Platform& platform, std::string_view dos_name,
                     const DosResult<std::string>& host) {
  // The host name differs from the DOS name where its case does.
  if (host) return platform.given_dir.File(host->substr(host->rfind('/') + 1));
  const std::string_view name = dos::NameBeforeZero(dos_name);
  return platform.given_dir.File(Cp437ToUtf8(name.substr(name.rfind('\\') + 1)));
}

}  // namespace keldar
