// What --list and --check look at: the record's settings where it can be read, every
// scenery the picker lists with what LOAD would write for it, and the files the picker
// leaves out.
#pragma once

#include <optional>
#include <string>

#include "app/record_settings.h"
#include "scenery/scenery_listing.h"
#include "services/dos/dos_left_out.h"
#include "services/dos/dos_result.h"

namespace keldar {

class Platform;
class ShownText;

struct DirectoryGlance {
  std::string dos_path;             // the directory's DOS path, in code page 437
  DosResult<ShownSettings> record;  // or why the record could not be read
  SceneryListing listing;
};

// Reads the record under its shared lock, then lists the sceneries.
DirectoryGlance LookAtDirectory(Platform& platform);

// The catalogue's name of the scenery the record's NAME names, as --load names it: upper
// case, with ".SC1" where it lacks it; "" for a blank NAME.
std::string LoadedSceneryName(const ShownSettings& record);

// What LOAD writes for a listed scenery whose files could be read, over the record's
// DYNAMIC where it could be read (else over none: a kept DYNAMIC is unknown, 0).
LoadValues PlanOf(const SceneryDetails& details, const DosResult<ShownSettings>& record);

// Which of the values LOAD writes raise the record's: the scenery needs more than the
// record has now. None where the record could not be read.
struct Raised {
  bool static_memory = false;
  bool dynamic_memory = false;
  bool Any() const { return static_memory || dynamic_memory; }
};
Raised RaisedBy(const LoadValues& values, const DosResult<ShownSettings>& record);

// Why a file could not be read, in the words of OpenFailureReport: DOS's for a file that
// is not there, the host's for the rest.
std::string FailureWords(int error, int cause);
template <typename T>
std::string FailureWords(const DosResult<T>& failed) {
  return FailureWords(failed.error(), failed.cause());
}

// Why the picker leaves an entry out, in words (the twin's name as the locale shows it),
// and as the word JSON gives it.
std::string LeftOutWords(const dos::LeftOutEntry& entry, const ShownText& shown);
const char* LeftOutKind(dos::LeftOutEntry::Why why);

}  // namespace keldar
