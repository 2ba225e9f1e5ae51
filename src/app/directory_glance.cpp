/*
 * Takes one look at a directory and answers from it what --list and --check both ask, so that the
 * two agree. LookAtDirectory fills the glance; the other functions work on its parts and open no
 * file. PlanOf comes before RaisedBy, which compares the plan with the record, and both accept a
 * record that could not be read.
 */
#include "app/directory_glance.h"

#include <cerrno>
#include <cstring>

#include "record/config_record.h"
#include "services/core/shown_text.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_names.h"
#include "services/platform.h"

namespace keldar {

DirectoryGlance LookAtDirectory(Platform& platform) {
  const DosResult<RecordSettings> fields = ReadConfigRecord(platform);
  // Starts as the failure and is replaced on success, so the error and its cause are kept.
  DosResult<ShownSettings> record = DosResult<ShownSettings>::FailureOf(fields);
  if (fields) record = SettingsOf(*fields);
  return {platform.directory.DosPath(), std::move(record), ListSceneries(platform.dos)};
}

std::string LoadedSceneryName(const ShownSettings& record) {
  if (record.name.find_first_not_of(' ') == std::string::npos) return "";
  // Upper case comes first, so that "alps.sc1" is seen to have its extension already.
  std::string name = dos::AsciiUpper(record.name);
  if (!name.ends_with(kStaticExtension)) name += kStaticExtension;
  return name;
}

LoadValues PlanOf(const SceneryDetails& details, const DosResult<ShownSettings>& record) {
  return PlanLoad(details.sizes, record ? record->dynamic_memory : 0);
}

RaisedValues RaisedBy(const LoadValues& values, const DosResult<ShownSettings>& record) {
  if (!record) return {};
  // A value equal to the record's is not raised.
  return {values.static_written > record->static_memory,
          values.dynamic_written > record->dynamic_memory};
}

std::string FailureWords(int error, int cause) {
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) return DosErrorText(error);
  // EIO stands in for a missing cause, since strerror(0) would speak of success.
  return std::strerror(cause != 0 ? cause : EIO);
}

std::string LeftOutWords(const dos::LeftOutEntry& entry, const ShownText& shown) {
  using Why = dos::LeftOutEntry::Why;
  // There is no default, so a compiler can warn when a new Why has no words.
  switch (entry.why) {
    case Why::NotDosName: return "not a DOS name (8.3 characters, no blanks)";
    case Why::CaseTwin: return "a case twin of " + shown.FromSystem(entry.twin);
    case Why::Directory: return "a directory";
    case Why::DanglingLink: return "a symbolic link that leads nowhere";
    case Why::Hidden: return "a hidden file (its name begins with a dot)";
    case Why::NotAFile: return "not a regular file (a pipe, a socket or a device)";
    case Why::NotLookedAt: return std::string("cannot be looked at: ") + std::strerror(entry.cause);
  }
  return "";
}

const char* LeftOutKind(dos::LeftOutEntry::Why why) {
  using Why = dos::LeftOutEntry::Why;
  // Scripts may compare these words, so changing one changes the JSON they read.
  switch (why) {
    case Why::NotDosName: return "not_a_dos_name";
    case Why::CaseTwin: return "case_twin";
    case Why::Directory: return "directory";
    case Why::DanglingLink: return "dangling_link";
    case Why::Hidden: return "hidden";
    case Why::NotAFile: return "not_a_file";
    case Why::NotLookedAt: return "not_looked_at";
  }
  return "";
}

}  // namespace keldar
