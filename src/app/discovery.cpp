#include "app/discovery.h"

#include <string>

#include "app/program_values.h"
#include "app/text_format.h"
#include "services/dos_files.h"
#include "services/speaker.h"
#include "services/video.h"
#include "winkit/pb_1.h"

namespace keldar {
namespace {

void BuildDirPath() {
  std::string drive = "x";
  CurrentDrive(drive);
  drive += ":";
  std::string buffer(kDirBufferLength, ' ');
  int length = 0;
  CurrentDir(buffer, length);
  DirPath = length == 0 ? drive + "\\" : drive + "\\" + buffer.substr(0, length) + "\\";
}

}  // namespace

bool DiscoverConfiguration() {
  BuildDirPath();
  int exists = 0;
  FileExists(ConfigFileName(), exists);
  if (exists == 0) {
    SoundTone(1600, 1);
    DrawDialogWindow(10, 20, 12, 60, 15, 44, 15);
    const int attr = MakeAttrValue(15, 44);
    CenterText(10, " No CONFIG.AD1 file found ", attr);
    CenterText(11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(12, " Have you installed A&SD?", attr);
    return false;
  }
  DrawDialogWindow(7, 7, 12, 74, 15, 44, 15, " Path = " + DirPath + " ");
  return true;
}

}  // namespace keldar
