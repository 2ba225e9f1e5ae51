// The path by which messages name a file of the directory keldar works on: the Linux path
// the user knows, never the DOS rendering that the screen shows.
#pragma once

#include <string>
#include <string_view>

#include "services/dos/dos_result.h"

namespace keldar {

class Platform;

// The file that dos_name (a DOS name of a file in the working directory) reaches, named as
// the user named the directory (platform.given_dir) with the file's host name; for a file
// that is not there, with the last part of the DOS name.
std::string UserPath(Platform& platform, std::string_view dos_name);
// The same for a caller that has resolved dos_name already (platform.dos.ResolveDosName):
// host is that result.
std::string UserPath(Platform& platform, std::string_view dos_name,
                     const DosResult<std::string>& host);

}  // namespace keldar
