// What --list and --check look at: the record's settings where they can be read, every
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

// The catalogue name of the scenery that the record's NAME names, as --load would name it:
// in upper case, with ".SC1" added where it lacks one. Empty for a blank NAME.
std::string LoadedSceneryName(const ShownSettings& record);

// What LOAD would write for a scenery whose files could be read. A scenery without a
// dynamic file keeps the record's DYNAMIC; when the record could not be read, that value
// is unknown and taken as 0.
LoadValues PlanOf(const SceneryDetails& details, const DosResult<ShownSettings>& record);

// Which of the record's values LOAD would raise, because the scenery needs more than the
// record holds now. Neither when the record could not be read.
struct RaisedValues {
  bool static_memory = false;
  bool dynamic_memory = false;
  bool Any() const { return static_memory || dynamic_memory; }
};
RaisedValues RaisedBy(const LoadValues& values, const DosResult<ShownSettings>& record);

// Why a file could not be read, in the words of OpenFailureReport: DOS's for a file that
// is not there, the host's for the rest.
std::string FailureWords(int error, int cause);
template <typename T>
std::string FailureWords(const DosResult<T>& failed) {
  return FailureWords(failed.error(), failed.cause());
}

// Why the picker leaves an entry out: in words for people, and as the word JSON uses.

std::string LeftOutWords(const dos::LeftOutEntry& entry, const ShownText& shown);
const char* LeftOutKind(dos::LeftOutEntry::Why why);

}  // namespace keldar
