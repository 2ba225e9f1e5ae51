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

void DrawRedWindow(int top, int left, int bottom, int right, std::string title) {
  int style = 2, explode = 0, shadow = -2;
  DrawWindow(top, left, bottom, right, style, 15, 44, explode, shadow, 15, title, 0, 1);
}

}  // namespace

bool DiscoverConfiguration() {
  BuildDirPath();
  int exists = 0;
  FileExists(ConfigFileName(), exists);
  if (exists == 0) {
    SoundTone(1600, 1);
    DrawRedWindow(10, 20, 12, 60, "");
    const int attr = MakeAttrValue(15, 44);
    CenterText(10, " No CONFIG.AD1 file found ", attr);
    CenterText(11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(12, " Have you installed A&SD?", attr);
    return false;
  }
  DrawRedWindow(7, 7, 12, 74, " Path = " + DirPath + " ");
  return true;
}

}  // namespace keldar
