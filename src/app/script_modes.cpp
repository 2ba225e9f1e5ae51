#include "app/script_modes.h"

#include <optional>

#include "app/settings_report.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "scenery/scenery_catalogue.h"
#include "scenery/scenery_files.h"
#include "services/core/cp437.h"
#include "services/dos/dos_errors.h"
#include "services/platform.h"

namespace keldar {

namespace {

ScriptOutcome Failure(const std::string& message) {
  return {.status = 1, .out = "", .err = "keldar: " + message + "\n"};
}

// Why an update did not end as asked: nothing written, the record replaced meanwhile, a
// failed write and what it could not put back, or a failed write undone.
std::string WriteFailure(Platform& platform, const RecordUpdate& update) {
  const std::string shown = ShownRecordName(platform);
  if (!update.opened) return CannotWriteReport(shown, update);
  if (update.replaced) return ReplacedReport(shown);
  if (update.not_put_back.Any()) return NotPutBackReport(shown, update.not_put_back);
  return shown + ": a write failed: " + DosErrorText(update.error);
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// True when the picker lists the scenery the user named, as the picker names it.
bool Listed(DosFiles& dos, const std::string& wanted) {
  return SceneryCatalogue::Read(dos, "*.SC1", 0).Find(wanted).has_value();
}

// The failure of a record that could not be read, the record named as the user knows it.
ScriptOutcome UnreadableRecord(Platform& platform, int error, int cause) {
  return Failure(OpenFailureReport(ShownRecordName(platform), error, cause));
}

// The settings after a change, with what the change had to say first.
ScriptOutcome Changed(Platform& platform, bool json, const std::string& notice) {
  ScriptOutcome outcome = ShowSettings(platform, json);
  outcome.err = notice + outcome.err;
  return outcome;
}

}  // namespace

ScriptOutcome ShowSettings(Platform& platform, bool json) {
  const DosResult<SettingsReport> report = ReadSettingsReport(platform);
  if (!report) return UnreadableRecord(platform, report.error(), report.cause());
  return {.status = 0, .out = json ? SettingsJson(*report) : SettingsText(*report), .err = ""};
}

ScriptOutcome LoadSceneryByName(Platform& platform, std::string_view name, bool json) {
  const DosResult<RecordSettings> record = ReadConfigRecord(platform);
  if (!record) return UnreadableRecord(platform, record.error(), record.cause());

  // DOS names are code page 437 and their letters upper case.
  std::string chosen = AsciiUpper(Utf8ToCp437(name));
  if (!chosen.ends_with(".SC1")) chosen += ".SC1";
  if (!Listed(platform.dos, chosen)) {
    return Failure("no scenery " + Cp437ToUtf8(chosen) + " in " + platform.directory.UserName());
  }
  const DosResult<SceneryDetails> details = ReadSceneryFiles(platform.dos, chosen);
  if (!details) {
    return Failure(
        OpenFailureReport(platform.directory.UserPath(chosen), details.error(), details.cause()));
  }

  std::string notice;
  const SceneryWrite write = WriteSceneryChoice(platform, chosen, details->sizes, [&] {
    notice = "keldar: Dynamics left unchanged (" + Cp437ToUtf8(chosen) +
             " has no dynamic scenery file)\n";
  });
  if (!write.update.Done()) return Failure(WriteFailure(platform, write.update));
  return Changed(platform, json, notice);
}

ScriptOutcome SetMemoryValues(Platform& platform, const std::vector<std::string>& values,
                              bool json) {
  const char* const labels[] = {"STATIC", "DYNAMIC", "OBJECTS"};
  long numbers[3] = {};
  for (int k = 0; k < 3; ++k) {
    const std::string& given = values.at(static_cast<std::size_t>(k));
    const std::optional<long> number = WordValueFromDigits(given);
    if (!number) {
      return Failure(std::string(labels[k]) + " must be a whole number from " +
                     std::to_string(kSmallestWordValue) + " to " +
                     std::to_string(kLargestWordValue) + ", not '" + given + "'");
    }
    numbers[k] = *number;
  }
  // EDIT comes after the panel has read the record: a record that cannot be read is no
  // record to change.
  const DosResult<RecordSettings> record = ReadConfigRecord(platform);
  if (!record) return UnreadableRecord(platform, record.error(), record.cause());

  const RecordValues written{
      .StaticMemory = numbers[0], .DynamicMemory = numbers[1], .ObjectsActive = numbers[2]};
  const RecordUpdate update = WriteMemoryValues(platform, written, kEditCannotOpenTone);
  if (!update.Done()) return Failure(WriteFailure(platform, update));
  return Changed(platform, json, "");
}

}  // namespace keldar
