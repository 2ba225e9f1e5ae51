// --check: finds the problems a user would want to know of before touching the record.
// Nothing here writes.
#include <cstring>
#include <vector>

#include "app/directory_glance.h"
#include "app/json_text.h"
#include "app/record_hint.h"
#include "app/script_modes.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "record/update_reports.h"
#include "services/core/shown_text.h"
#include "services/dos/dos_errors.h"
#include "services/platform.h"
#include "services/terminal/host_exec.h"

namespace keldar {

namespace {

// The record's fields, and the bytes its updates write, end at this length.
constexpr long kRecordLength = 30;
constexpr std::string_view kSimulator = "FS4.EXE";

// The texts are kept as they were put together; ProblemsText and ProblemsJson convert them for
// output.
struct Problem {
  const char* kind;     // the problem's name in JSON
  std::string file;     // the file it concerns, as the user names it; "" for none
  std::string message;  // one line that describes it
};

// Runs its checks on one glance and gathers what they find in problems_. It keeps references to
// the platform and the glance, so both must outlive it.
class Checks {
 public:
  Checks(Platform& platform, const DirectoryGlance& glance)
      : platform_(platform), glance_(glance) {}

  // The order of the calls is the order of the output. The list is moved out at the end, so an
  // object serves for one call.
  std::vector<Problem> Find() {
    CheckRecord();
    CheckLoadedScenery();
    CheckSceneries();
    CheckSimulator();
    return std::move(problems_);
  }

 private:
  // Only the pointer to kind is kept, so it must be a string literal or live as long as the
  // problem.
  void Add(const char* kind, std::string file, std::string message) {
    problems_.push_back({kind, std::move(file), std::move(message)});
  }

  std::string Shown(const std::string& dos_name) const { return shown_.FromCp437(dos_name); }

  // A record that cannot be read gives one finding and ends the check. One that can be read may
  // give two, too short and not writable.
  void CheckRecord() {
    const std::string record = ShownRecordName(platform_);
    const DosResult<ShownSettings>& read = glance_.record;
    if (!read) {
      // A record that is not there gets a kind and a message of its own, apart from one that is
      // there but fails to open.
      if (read.error() == dos::kFileNotFound || read.error() == dos::kPathNotFound) {
        Add("record_missing", record, MissingRecordReport(platform_));
      } else {
        Add("record_unreadable", record, OpenFailureReport(record, read.error(), read.cause()));
      }
      return;
    }
    const DosResult<long> length = platform_.dos.FileSizeOf(kConfigFileName);
    // 29 bytes are too short, 30 are enough. When the length cannot be had, nothing is reported
    // about it.
    if (length && *length < kRecordLength) {
      Add("record_short", record,
          record + ": " + std::to_string(*length) + " bytes long; the settings take bytes 1 to " +
              std::to_string(kRecordLength) + ", which EDIT and LOAD would write");
    }
    const DosResult<bool> writable = RecordOpensForWriting(platform_);
    if (!writable) {
      Add("record_not_writable", record,
          "cannot write " + OpenFailureReport(record, writable.error(), writable.cause()));
    }
  }

  // Compares the record with the scenery its NAME names. Without a record there is nothing to
  // compare, and CheckRecord has already said so; a blank NAME names no scenery and is no problem.
  void CheckLoadedScenery() {
    if (!glance_.record) return;
    const ShownSettings& record = *glance_.record;
    const std::string loaded = LoadedSceneryName(record);
    if (loaded.empty()) return;
    const ListedScenery* found = nullptr;
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      // Both are catalogue names: a NAME of "alps" has become "ALPS.SC1" by now.
      if (scenery.name == loaded) found = &scenery;
    }
    if (found == nullptr) {
      // No file is given, so the JSON has null here: the finding is about the record's NAME, not
      // about a file that could be pointed to.
      Add("loaded_scenery_missing", "",
          "the loaded scenery " + Shown(loaded) + " (the record's NAME) is not in " +
              platform_.directory.UserName());
      return;
    }
    if (!found->details) return;  // CheckSceneries reports a scenery it cannot read

    const LoadValues values = PlanOf(*found->details, glance_.record);
    // Words one finding. A record with STATIC 10 and a scenery for which LOAD writes 14 gives
    // "STATIC 10 is below the 14 that ..., the loaded scenery, needs".
    const auto below = [&](const char* kind, const char* label, long current, long needed) {
      Add(kind, "",
          std::string(label) + " " + std::to_string(current) + " is below the " +
              std::to_string(needed) + " that " + Shown(loaded) + ", the loaded scenery, needs");
    };
    // The same comparison that puts the ">" on a line of --list. Equal values are no problem, and
    // both fields can be reported for one scenery.
    const RaisedValues raised = RaisedBy(values, glance_.record);
    if (raised.static_memory) {
      below("static_below_loaded", "STATIC", record.static_memory, values.static_written);
    }
    if (raised.dynamic_memory) {
      below("dynamic_below_loaded", "DYNAMIC", record.dynamic_memory, values.dynamic_written);
    }
  }

  // Reports on the directory itself, then on each listed scenery in the order of the list, then on
  // the files left out of it.
  void CheckSceneries() {
    HeldDirectory& directory = platform_.directory;
    if (glance_.listing.read_error != 0) {
      Add("directory_unreadable", directory.UserName(),
          directory.UserName() + ": " + std::strerror(glance_.listing.read_error) +
              " (the LOAD list is empty)");
    }
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      if (!scenery.details) {
        const std::string file = directory.UserPath(scenery.name);
        Add("scenery_unreadable", file,
            file + ": " + FailureWords(scenery.details) + " (LOAD cannot load it)");
        // Without details there are no sizes to plan with, and PlanOf must not be reached.
        continue;
      }
      const LoadValues values = PlanOf(*scenery.details, glance_.record);
      // Gives the needed value rather than the one LOAD writes, because the needed one is what
      // goes beyond the largest word. A scenery can be reported twice, for STATIC and for DYNAMIC.
      const auto too_large = [&](const char* label, long needed) {
        Add("scenery_too_large", directory.UserPath(scenery.name),
            Shown(scenery.name) + " needs " + label + " " + std::to_string(needed) +
                ", more than the " + std::to_string(kLargestWordValue) +
                " a memory word holds: it cannot be loaded whole");
      };
      if (values.StaticSaturated()) too_large("STATIC", values.static_needed);
      if (values.DynamicSaturated()) too_large("DYNAMIC", values.dynamic_needed);
    }
    for (const dos::LeftOutEntry& entry : glance_.listing.left_out) {
      const std::string file = directory.UserFile(entry.host);
      Add("left_out", file, file + ": left out of the LOAD list: " + LeftOutWords(entry, shown_));
    }
  }

  // Looks for two things that do not depend on each other, the simulator's file and a way to run
  // it, so both can be reported at once.
  void CheckSimulator() {
    HeldDirectory& directory = platform_.directory;
    const DosResult<ReachedEntry> simulator = directory.Reach(kSimulator);
    if (!simulator) {
      const std::string file = directory.UserPath(kSimulator);
      Add("no_simulator", file,
          file + ": " + DosErrorText(simulator.error()) +
              " (the run prompt cannot start the simulator)");
    }
    // The same choice the run prompt makes.
    const HostCommandLine command = HostCommandHere(directory.HostPath(kSimulator));
    // This way is left when neither the variable nor an emulator on PATH gives a command.
    if (command.via == HostCommandLine::Via::File) {
      std::string emulators;
      // Joins the names into one phrase: for dosbox and dosbox-x it reads "neither dosbox nor
      // dosbox-x".
      for (const char* emulator : kDosEmulators) {
        emulators += (emulators.empty() ? "neither " : " nor ") + std::string(emulator);
      }
      Add("no_emulator", "",
          std::string("no DOS emulator: ") + kEmulatorVariable + " is not set and " + emulators +
              " is on PATH (the run prompt would start FS4.EXE itself, which Linux cannot run)");
    } else if (command.via == HostCommandLine::Via::UserCommand &&
               (command.program.empty() || !IsExecutableFile(command.program))) {
      // Quotes the command's first word from args, because program is empty when the word was not
      // found on PATH. So args must hold at least that word.
      const std::string& named = command.args.front();
      Add("no_emulator", "",
          std::string(kEmulatorVariable) + " names " + named + ", which " +
              (command.program.empty() ? "is not on PATH" : "is not an executable file"));
    }
  }

  Platform& platform_;
  const DirectoryGlance& glance_;
  const ShownText shown_;
  std::vector<Problem> problems_;
};

// One line for each problem, and empty text when there are none. The conversion is applied to the
// whole message, file names included.
std::string ProblemsText(const std::vector<Problem>& problems) {
  const ShownText shown;
  std::string out;
  for (const Problem& problem : problems) out += shown.FromSystem(problem.message) + "\n";
  return out;
}

// The separator is a plain line break before the first problem and a comma with a line break
// before the later ones, so no comma is left at the end. The kind goes in unescaped, so it must
// stay a word that needs no escaping.
std::string ProblemsJson(const std::vector<Problem>& problems) {
  std::string json = "{\"problems\": [";
  const char* separator = "\n";
  for (const Problem& problem : problems) {
    json += std::string(separator) + "{\"kind\": \"" + problem.kind +
            "\", \"file\": " + (problem.file.empty() ? "null" : JsonSystemString(problem.file)) +
            ", \"message\": " + JsonSystemString(problem.message) + "}";
    separator = ",\n";
  }
  // Without problems the document is {"problems": []} on one line.
  return json + (problems.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

// Takes one glance and runs the checks on it. Problems are the normal output, with kProblemsFound
// as the status and nothing in err; status 1 is for a check that could not be made.
ScriptOutcome CheckDirectory(Platform& platform, bool json) {
  const DirectoryGlance glance = LookAtDirectory(platform);
  // A record held by another program cannot be looked at now: that is no finding.
  if (!glance.record && glance.record.error() == dos::kLockViolation) {
    // Leaves out empty even when JSON was asked for, so a script must look at the status before it
    // reads the output. The other failures to read the record become findings in CheckRecord.
    return {.status = 1,
            .out = "",
            .err = MessageLine(LockedOutReport(ShownRecordName(platform), false))};
  }
  const std::vector<Problem> problems = Checks(platform, glance).Find();
  return {.status = problems.empty() ? 0 : kProblemsFound,
          .out = json ? ProblemsJson(problems) : ProblemsText(problems),
          .err = ""};
}

}  // namespace keldar
