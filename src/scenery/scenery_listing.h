// The directory at a glance: every scenery the picker lists, in its order, each with what
// the picker shows of it when it is highlighted (its text and its two sizes), and the
// files of the same extension that the picker leaves out, with why.
#pragma once

#include <string>
#include <vector>

#include "scenery/scenery_files.h"
#include "services/dos/dos_left_out.h"
#include "services/dos/dos_result.h"

namespace keldar {

class DosFiles;

struct ListedScenery {
  std::string name;                   // its DOS name
  DosResult<SceneryDetails> details;  // as ReadSceneryFiles reads them, or why it cannot
};

struct SceneryListing {
  std::vector<ListedScenery> sceneries;     // in the picker's order
  std::vector<dos::LeftOutEntry> left_out;  // in byte order of their names
  int read_error = 0;                       // the errno of a directory that cannot be read
};

// Reads the directory once for the static and dynamic files. Then it reads the static
// files' text and sizes on a few threads while a second read of the directory finds the
// static files left out.

SceneryListing ListSceneries(DosFiles& dos);

}  // namespace keldar
