#include "app/script_modes.h"

#include <optional>

#include "app/record_settings.h"
#include "app/settings_report.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "scenery/scenery_catalogue.h"
#include "scenery/scenery_files.h"
#include "scenery/size_survey.h"
#include "services/core/locale_text.h"
#include "services/core/shown_text.h"
#include "services/dos/dos_errors.h"
#include "services/dos/dos_names.h"
#include "services/platform.h"

namespace keldar {

namespace {

ScriptOutcome Failure(const std::string& message) {
  return {.status = 1, .out = "", .err = MessageLine(message)};
}

// The words for a record that a dry run could not open as its update would.
std::string CannotWrite(Platform& platform, int error, int cause) {
  return "cannot write " + OpenFailureReport(ShownRecordName(platform), error, cause);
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

// True when the picker lists the scenery the user named, as the picker names it.
bool PickerLists(DosFiles& dos, const std::string& wanted) {
  return SceneryCatalogue::Read(dos, "*.SC1", 0).Find(wanted).has_value();
}

// The failure of a record that could not be read, the record named as the user knows it.
ScriptOutcome UnreadableRecord(Platform& platform, int error, int cause) {
  return Failure(OpenFailureReport(ShownRecordName(platform), error, cause));
}

// Reports the settings after a change (in JSON with the old fields beside them), and the
// notices the change gave.
ScriptOutcome SettingsAfterChange(Platform& platform, bool json, const ShownSettings& old,
                                  const std::string& notices) {
  const DosResult<SettingsReport> report = ReadSettingsReport(platform);
  if (!report) return UnreadableRecord(platform, report.error(), report.cause());
  const std::string out = json ? SettingsJson(*report, old) : SettingsText(*report, ShownText());
  return {.status = 0, .out = out, .err = notices};
}

// Tells what a change would do without doing it. The caller has read the record under its
// shared lock; here it is opened as the update would open it, and nothing is written. The
// output gives each field's old and new value, or in JSON the settings as they would be
// with the old fields beside them.
ScriptOutcome DescribeChange(Platform& platform, bool json, const ShownSettings& old,
                             const ShownSettings& now, const std::string& notices) {
  const DosResult<bool> writable = RecordOpensForWriting(platform);
  if (!writable) return Failure(CannotWrite(platform, writable.error(), writable.cause()));
  if (!json) return {.status = 0, .out = ChangeText(old, now, ShownText()), .err = notices};
  const SurveyResult survey = SurveySceneryFiles(platform.dos);
  const SettingsReport report{platform.directory.DosPath(), survey.largest_static,
                              survey.largest_dynamic, now};
  return {.status = 0, .out = SettingsJson(report, old, true), .err = notices};
}

// The warning for a value that LOAD writes saturated at the largest a word holds.
std::string SaturatedNotice(const char* label, const std::string& shown_name, long needed) {
  return MessageLine(SaturatedReport(label, shown_name, needed));
}

}  // namespace

ScriptOutcome ShowSettings(Platform& platform, bool json) {
  const DosResult<SettingsReport> report = ReadSettingsReport(platform);
  if (!report) return UnreadableRecord(platform, report.error(), report.cause());
  return {.status = 0,
          .out = json ? SettingsJson(*report) : SettingsText(*report, ShownText()),
          .err = ""};
}

ScriptOutcome LoadSceneryByName(Platform& platform, std::string_view name, bool json,
                                Writing writing) {
  const DosResult<RecordSettings> record = ReadConfigRecord(platform);
  if (!record) return UnreadableRecord(platform, record.error(), record.cause());
  const ShownSettings old = SettingsOf(*record);

  // DOS names are code page 437 and their letters upper case.
  std::string chosen = dos::AsciiUpper(LocaleTextToCp437(name));
  if (!chosen.ends_with(".SC1")) chosen += ".SC1";
  const ShownText shown;
  const std::string shown_name = shown.FromCp437(chosen);
  if (!PickerLists(platform.dos, chosen)) {
    return Failure("no scenery " + shown_name + " in " + platform.directory.UserName());
  }
  const DosResult<SceneryDetails> details = ReadSceneryFiles(platform.dos, chosen);
  if (!details) {
    return Failure(
        OpenFailureReport(platform.directory.UserPath(chosen), details.error(), details.cause()));
  }

  const LoadValues planned = PlanLoad(details->sizes, old.dynamic_memory);
  std::string notices;
  if (planned.StaticSaturated()) {
    notices += SaturatedNotice("STATIC", shown_name, planned.static_needed);
  }
  if (planned.DynamicSaturated()) {
    notices += SaturatedNotice("DYNAMIC", shown_name, planned.dynamic_needed);
  }
  const std::string keep_dynamic =
      MessageLine("Dynamics left unchanged (" + shown_name + " has no dynamic scenery file)");
  if (writing == Writing::DryRun) {
    if (planned.dynamic_kept) notices += keep_dynamic;
    return DescribeChange(platform, json, old, LoadedSettings(chosen, planned), notices);
  }

  const SceneryWrite write =
      WriteSceneryChoice(platform, chosen, details->sizes, [&] { notices += keep_dynamic; });
  // Nothing was written: what the change had to say of its values no longer holds.
  if (!write.update.Done()) return Failure(WriteFailure(platform, write.update));
  return SettingsAfterChange(platform, json, old, notices);
}

ScriptOutcome SetMemoryValues(Platform& platform, const std::vector<std::string>& values, bool json,
                              Writing writing) {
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
  const ShownSettings old = SettingsOf(*record);
  if (writing == Writing::DryRun) {
    const ShownSettings now{old.name, WrittenWordValue(numbers[0]), WrittenWordValue(numbers[1]),
                            WrittenWordValue(numbers[2])};
    return DescribeChange(platform, json, old, now, "");
  }

  const RecordValues written{
      .StaticMemory = numbers[0], .DynamicMemory = numbers[1], .ObjectsActive = numbers[2]};
  const RecordUpdate update = WriteMemoryValues(platform, written, kEditCannotOpenTone);
  if (!update.Done()) return Failure(WriteFailure(platform, update));
  return SettingsAfterChange(platform, json, old, "");
}

}  // namespace keldar
