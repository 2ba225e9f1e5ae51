#include "app/script_modes.h"

#include "app/settings_report.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "record/record_updates.h"
#include "scenery/picker_names.h"
#include "scenery/scenery_files.h"
#include "services/core/cp437.h"
#include "services/core/error_text.h"
#include "services/dos/dos_files.h"

namespace keldar {

namespace {

ScriptOutcome Failure(const std::string& message) {
  return {.status = 1, .out = "", .err = "keldar: " + message + "\n"};
}

// A file of dir_path as the messages name it.
std::string Shown(const std::string& dir_path, const std::string& name) {
  return Cp437ToUtf8(dir_path + name);
}

// Why a file of dir_path could not be opened: DOS's words for a file that is not there
// (error, when known), else the host's for the last open that failed.
std::string OpenFailure(const std::string& dir_path, const std::string& name, int error = 0) {
  std::string reason = DosErrorText(error);
  if (error != dos::kFileNotFound && error != dos::kPathNotFound) LastOpenFailure(reason);
  return Shown(dir_path, name) + ": " + reason;
}

std::string WriteFailure(const std::string& dir_path, const RecordUpdate& update) {
  if (!update.opened) return "cannot write " + OpenFailure(dir_path, "CONFIG.AD1");
  return Shown(dir_path, "CONFIG.AD1") + ": a write failed: " + DosErrorText(update.error);
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// True when the picker lists the scenery the user named, as the picker names it.
bool Listed(const std::string& dir_path, const std::string& wanted) {
  SceneryNameTable names;
  names.Collect(dir_path + "*.SC1" + '\0', 0);
  for (long slot = 1; slot <= names.Count(); ++slot) {
    if (names.Name(slot) == wanted) return true;
  }
  return false;
}

// The settings after a change, with what the change had to say first.
ScriptOutcome Changed(const std::string& dir_path, bool json, const std::string& notice) {
  ScriptOutcome outcome = ShowSettings(dir_path, json);
  outcome.err = notice + outcome.err;
  return outcome;
}

}  // namespace

ScriptOutcome ShowSettings(const std::string& dir_path, bool json) {
  SettingsReport report;
  int error = 0;
  if (!ReadSettingsReport(dir_path, report, error)) {
    return Failure(OpenFailure(dir_path, "CONFIG.AD1", error));
  }
  return {.status = 0, .out = json ? SettingsJson(report) : SettingsText(report), .err = ""};
}

ScriptOutcome LoadSceneryByName(const std::string& dir_path, const std::string& name, bool json) {
  RecordFields record;
  int error = 0;
  if (!ReadConfigRecord(dir_path, record, error)) {
    return Failure(OpenFailure(dir_path, "CONFIG.AD1", error));
  }

  // DOS names are code page 437 and their letters upper case.
  std::string chosen = AsciiUpper(Utf8ToCp437(name));
  if (!chosen.ends_with(".SC1")) chosen += ".SC1";
  if (!Listed(dir_path, chosen)) {
    return Failure("no scenery " + Cp437ToUtf8(chosen) + " in " + Shown(dir_path, ""));
  }
  SceneryDetails details;
  if (!ReadSceneryFiles(dir_path, chosen, details)) {
    return Failure(OpenFailure(dir_path, chosen));
  }

  RecordValues values;
  values.CurrentDynamic = record.dynamic_memory;
  values.ObjectsActive = record.objects_active;
  std::string notice;
  const RecordUpdate update = WriteSceneryChoice(dir_path, chosen, details.sizes, values, [&] {
    notice = "keldar: Dynamics left unchanged (" + Cp437ToUtf8(chosen) +
             " has no dynamic scenery file)\n";
  });
  if (!update.written) return Failure(WriteFailure(dir_path, update));
  return Changed(dir_path, json, notice);
}

ScriptOutcome SetMemoryValues(const std::string& dir_path, const std::vector<std::string>& values,
                              bool json) {
  const char* const labels[] = {"STATIC", "DYNAMIC", "OBJECTS"};
  long numbers[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (!WordValueFromDigits(values.at(static_cast<std::size_t>(k)), numbers[k])) {
      return Failure(std::string(labels[k]) + " must be a whole number from " +
                     std::to_string(kSmallestWordValue) + " to " +
                     std::to_string(kLargestWordValue) + ", not '" + values[k] + "'");
    }
  }
  // EDIT comes after the panel has read the record: a record that cannot be read is no
  // record to change.
  RecordFields record;
  int error = 0;
  if (!ReadConfigRecord(dir_path, record, error)) {
    return Failure(OpenFailure(dir_path, "CONFIG.AD1", error));
  }

  RecordValues written;
  written.StaticMemory = static_cast<float>(numbers[0]);
  written.DynamicMemory = static_cast<float>(numbers[1]);
  written.ObjectsActive = static_cast<float>(numbers[2]);
  const RecordUpdate update = WriteMemoryValues(dir_path, written, kEditCannotOpenTone);
  if (!update.written) return Failure(WriteFailure(dir_path, update));
  return Changed(dir_path, json, "");
}

}  // namespace keldar
