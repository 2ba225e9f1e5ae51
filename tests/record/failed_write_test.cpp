// Updates of CONFIG.AD1 that meet trouble, run by each of the four ways of changing the
// record: EDIT and LOAD in whole program runs, --set and --load through their functions.
// Each plan of faults ends with the record byte for byte the old one (the failure told),
// the whole new one (success told), or changed with a message that gives the old bytes;
// a record replaced meanwhile and another program's lock are told as well.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/main_program.h"
#include "app/script_modes.h"
#include "record/write_failure.h"
#include "services/core/headless_surface.h"
#include "services/platform.h"
#include "support/fault_files.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::SimDir;

const std::string kRecord = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);
// What --set 1111 2222 33 and EDIT of the same write, and what LOAD of ALPS (1000 and 500
// bytes) writes: bytes 23-30 as the three four-byte writes leave them.
const std::string kSetRecord = std::string(kRecord).replace(22, 8, "\x57\x04\xAE\x08\x21\0\0\0", 8);
const std::string kLoadRecord = std::string(kRecord)
                                    .replace(0, 12, "ALPS.SC1    ")
                                    .replace(22, 8, "\x4C\x04\x26\x02\x14\0\0\0", 8);
// Another record, put in CONFIG.AD1's place while keldar writes.
const std::string kOtherRecord = MakeRecord("OTHER.SC1", 0x1111, 0x2222, 0x0033);
// kRecord's spans in a message.
const std::string kOldName = "bytes 1-12 were 45 55 52 4F 50 45 2E 53 43 31 20 20";
const std::string kOldWords = "bytes 23-30 were 00 00 40 9C 14 00 7E 7F";

enum class Mode { Edit, Load, Set, LoadByName };
const char* Label(Mode mode) {
  switch (mode) {
    case Mode::Edit: return "Edit";
    case Mode::Load: return "Load";
    case Mode::Set: return "Set";
    default: return "LoadByName";
  }
}
bool OnScreen(Mode mode) { return mode == Mode::Edit || mode == Mode::Load; }
bool LoadsScenery(Mode mode) { return mode == Mode::Load || mode == Mode::LoadByName; }

// How an update ends.
enum class End { Old, New, NotPutBack, Replaced, LockedOut };

struct Plan {
  std::string label;
  // Plans the faults for the update's one write of `length` bytes (bytes 23-30 for EDIT,
  // 1-30 for LOAD); the directory is the record's.
  std::function<void(FaultFiles&, const SimDir&, int length)> faults;
  End end;
  int error = 0;            // the DOS error number a failed write is told with
  std::size_t length = 40;  // of the record before
  // NotPutBack: the record afterwards, where the plan decides it, and what the message
  // tells beyond the old bytes 23-30 (and 1-12, for a scenery's update, unless they were
  // put back).
  std::optional<std::string> after = std::nullopt;
  std::string length_told = "";
  bool name_put_back = false;
};
void PrintTo(const Plan& p, std::ostream* os) { *os << p.label; }
void PrintTo(Mode mode, std::ostream* os) { *os << Label(mode); }

// Bytes put into the record by another program, at an offset from 0.
void PutAt(const SimDir& dir, long offset, const std::string& bytes) {
  const int fd = open(dir.File("CONFIG.AD1").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

void Sleep30ms() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

const Plan kPlans[] = {
    {"Succeeds", [](FaultFiles&, const SimDir&, int) {}, End::New},
    {"Eio", [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 0); }, End::Old, 21},
    {"DiskFull", [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, ENOSPC, 0); }, End::Old,
     -1},
    {"WriteShortAfterSixBytes",
     [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 6); }, End::Old, -1},
    {"WriteShortAfterThreeBytes",
     [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 3); }, End::Old, -1},
    // The write gets all but its last two bytes in: for LOAD the name, bytes 13-22, STATIC
    // and DYNAMIC.
    {"WriteShortBeforeItsLastTwoBytes",
     [](FaultFiles& f, const SimDir&, int length) { f.FailNthWrite(1, EIO, length - 2); }, End::Old,
     -1},
    {"SlowThenEio",
     [](FaultFiles& f, const SimDir&, int) {
       f.FailNthWrite(1, EIO, 0);
       f.BeforeNthWrite(1, Sleep30ms);
     },
     End::Old, 21},
    // The first try at putting the old bytes back fails too; the next one does it.
    {"TwiceTheWriteAndAPutBack",
     [](FaultFiles& f, const SimDir&, int) {
       f.FailNthWrite(1, EIO, 6);
       f.AlsoFailWrites(2, EIO, 0);
     },
     End::Old, -1},
    {"ThreePutBacksFail",
     [](FaultFiles& f, const SimDir&, int) {
       f.FailNthWrite(1, EIO, 6);
       f.AlsoFailWrites(2, EIO, 0, 3);
     },
     End::Old, -1},
    // Nothing ever reaches the file: there is nothing to put back.
    {"EveryWrite",
     [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 0, FaultFiles::kEveryWrite); },
     End::Old, 21},
    {"EveryPutBackFails",
     [](FaultFiles& f, const SimDir&, int length) {
       f.FailNthWrite(1, EIO, length - 2);
       f.AlsoFailWrites(2, EIO, 0, FaultFiles::kEveryWrite);
     },
     End::NotPutBack, -1},
    // The writes lengthened a short record; it gets its length back.
    {"ShortRecordLengthened", [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 4); },
     End::Old, -1, 20},
    {"TinyRecordLengthened", [](FaultFiles& f, const SimDir&, int) { f.FailNthWrite(1, EIO, 0); },
     End::Old, 21, 5},
    // Another program empties the record, then the write fails: nothing is written past
    // the end it was given, and the old bytes are told.
    {"EmptiedThenEio",
     [](FaultFiles& f, const SimDir& dir, int) {
       f.FailNthWrite(1, EIO, 0);
       f.BeforeNthWrite(1, [&dir] { std::filesystem::resize_file(dir.File("CONFIG.AD1"), 0); });
     },
     End::NotPutBack, 21, 40, "", "; the file was 40 bytes long"},
    // Another program writes bytes 29-30 while keldar writes: keldar's bytes go, its stay.
    {"ChangedMeanwhile",
     [](FaultFiles& f, const SimDir& dir, int) {
       f.FailNthWrite(1, EIO, 6);
       f.BeforeNthWrite(1, [&dir] { PutAt(dir, 28, "XY"); });
     },
     End::NotPutBack, -1, 40, std::string(kRecord).replace(28, 2, "XY"), "", true},
    // Another program puts a new record in place by a rename: keldar's writes go into the
    // old file, and the new one is left alone.
    {"ReplacedByRename",
     [](FaultFiles& f, const SimDir& dir, int) {
       f.BeforeNthWrite(1, [&dir] {
         std::filesystem::rename(dir.File("CONFIG.AD1"), dir.File("CONFIG.OLD"));
         dir.Write("CONFIG.AD1", kOtherRecord);
       });
     },
     End::Replaced},
    {"LockHeldThroughTheWait",
     [](FaultFiles& f, const SimDir&, int) { f.WriteLockBusyFor(FaultFiles::kEveryWrite); },
     End::LockedOut},
    {"LockHeldAWhile", [](FaultFiles& f, const SimDir&, int) { f.WriteLockBusyFor(10); }, End::New},
    // A file system that keeps no locks is written without one.
    {"LocksRefused", [](FaultFiles& f, const SimDir&, int) { f.RefuseLocks(ENOLCK); }, End::New},
};

// What a run left and told.
struct Seen {
  int status = 0;
  std::string record;                            // CONFIG.AD1 afterwards
  std::vector<MemorySurface::ToneRecord> tones;  // on the screen
  std::string number;                            // row 22, columns 39-40, under the dialogue
  std::string line;                              // row 23, columns 21-58, then
  std::vector<std::string> reports;              // the end reports of a screen run
  std::string out, err;                          // of a mode without the screen
};

class UpdateTroubleTest : public ::testing::TestWithParam<std::tuple<Plan, Mode>> {
 protected:
  UpdateTroubleTest() {
    dir_.WriteScenery("ALPS.SC1", 1000);
    dir_.WriteScenery("ALPS.DY1", 500);
  }

  Seen Run(Mode mode, const Plan& plan) {
    Seen seen;
    if (OnScreen(mode)) {
      MemorySurface s;
      // The faults begin with the dialogue's last key, after the panel read the record.
      if (mode == Mode::Edit) {
        s.Key('e').Type("1111\r2222\r33");
      } else {
        s.Key('l');
      }
      s.Do([&] { plan.faults(files_, dir_, LoadsScenery(mode) ? 30 : 8); }).Key(13);
      s.Do([&] {
        seen.number = s.Text(22, 39, 2);
        seen.line = s.Text(23, 21, 38);
      });
      s.Key(27).Key(27);
      Platform platform(s, files_);
      seen.status = RunKeldar(platform);
      EXPECT_EQ(s.StepsLeft(), 0u);
      seen.tones = s.Tones();
      seen.reports = s.EndReports();
    } else {
      plan.faults(files_, dir_, LoadsScenery(mode) ? 30 : 8);
      HeadlessSurface s;
      Platform platform(s, files_);
      const ScriptOutcome outcome = mode == Mode::Set
                                        ? SetMemoryValues(platform, {"1111", "2222", "33"}, false)
                                        : LoadSceneryByName(platform, "alps", false);
      seen.status = outcome.status;
      seen.out = outcome.out;
      seen.err = outcome.err;
    }
    seen.record = dir_.Read("CONFIG.AD1");
    return seen;
  }

  SimDir dir_;
  FaultFiles files_;
};

TEST_P(UpdateTroubleTest, EndsOldOrNewOrToldWithTheOldBytes) {
  const auto& [plan, mode] = GetParam();
  const std::string old = kRecord.substr(0, plan.length);
  dir_.Write("CONFIG.AD1", old);
  const Seen seen = Run(mode, plan);
  // Without a directory named, messages name the record alone.
  const std::string shown = "CONFIG.AD1";
  const std::string failed_write = "a write failed: DOS error " + std::to_string(plan.error);
  const std::string not_put_back =
      shown + ": a write failed and the old bytes could not be put back; " +
      (LoadsScenery(mode) && !plan.name_put_back ? kOldName + ", " : "") + kOldWords +
      plan.length_told;
  const std::vector<MemorySurface::ToneRecord> failed_tone = {{1600, 1}};
  switch (plan.end) {
    case End::Old:
      EXPECT_EQ(seen.record, old);
      if (OnScreen(mode)) {
        EXPECT_EQ(seen.status, 0);
        EXPECT_EQ(seen.tones, failed_tone);
        EXPECT_EQ(seen.number, std::to_string(plan.error).substr(0, 2));
        EXPECT_EQ(seen.line.find("put back"), std::string::npos) << seen.line;
        EXPECT_TRUE(seen.reports.empty());
      } else {
        EXPECT_EQ(seen.status, 1);
        EXPECT_EQ(seen.err, "keldar: " + shown + ": " + failed_write + "\n");
      }
      break;
    case End::New:
      EXPECT_EQ(seen.record, LoadsScenery(mode) ? kLoadRecord : kSetRecord);
      EXPECT_EQ(seen.status, 0);
      EXPECT_TRUE(seen.tones.empty());
      EXPECT_TRUE(seen.reports.empty());
      EXPECT_EQ(seen.err, "");
      if (!OnScreen(mode)) {
        EXPECT_NE(seen.out.find("OBJECTS"), std::string::npos) << seen.out;
      }
      break;
    case End::NotPutBack:
      EXPECT_NE(seen.record, old);
      if (plan.after) {
        EXPECT_EQ(seen.record, *plan.after);
      }
      EXPECT_EQ(seen.status, 1);
      if (OnScreen(mode)) {
        EXPECT_EQ(seen.tones, failed_tone);
        EXPECT_EQ(seen.number, std::to_string(plan.error).substr(0, 2));
        EXPECT_EQ(seen.line, " The old record could not be put back ");
        EXPECT_EQ(seen.reports, std::vector<std::string>{not_put_back});
      } else {
        EXPECT_EQ(seen.err, "keldar: " + not_put_back + "\n");
        EXPECT_EQ(seen.out, "");
      }
      break;
    case End::Replaced:
      EXPECT_EQ(seen.record, kOtherRecord);
      EXPECT_EQ(dir_.Read("CONFIG.OLD"), LoadsScenery(mode) ? kLoadRecord : kSetRecord);
      if (OnScreen(mode)) {
        EXPECT_EQ(seen.status, 0);
        EXPECT_EQ(seen.line, " CONFIG.AD1 replaced during the write ");
      } else {
        EXPECT_EQ(seen.status, 1);
        EXPECT_EQ(seen.err, "keldar: " + shown +
                                ": the record was replaced while keldar wrote it; the file there "
                                "now was not written\n");
        EXPECT_EQ(seen.out, "");
      }
      break;
    case End::LockedOut:
      EXPECT_EQ(seen.record, old);
      EXPECT_EQ(files_.PausedNanos(), 3'000'000'000LL);
      if (OnScreen(mode)) {
        EXPECT_EQ(seen.status, 0);
        EXPECT_EQ(seen.tones, (std::vector<MemorySurface::ToneRecord>{
                                  mode == Mode::Edit ? MemorySurface::ToneRecord{60, 2}
                                                     : MemorySurface::ToneRecord{600, 1}}));
        EXPECT_EQ(seen.line, " CONFIG.AD1 locked by another program ");
        EXPECT_EQ(seen.reports,
                  std::vector<std::string>{shown + ": another program held its lock for 3 "
                                                   "seconds; nothing was written"});
      } else {
        EXPECT_EQ(seen.status, 1);
        EXPECT_EQ(seen.err, "keldar: " + shown +
                                ": another program held its lock for 3 seconds; nothing was "
                                "written\n");
      }
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlan, UpdateTroubleTest,
                         ::testing::Combine(::testing::ValuesIn(kPlans),
                                            ::testing::Values(Mode::Edit, Mode::Load, Mode::Set,
                                                              Mode::LoadByName)),
                         [](const auto& info) {
                           return std::get<0>(info.param).label + "_" +
                                  Label(std::get<1>(info.param));
                         });

TEST(UnreadableRecord, IsExplainedOnceTheScreenIsGivenBack) {
  SimDir dir;
  dir.MakeDir("CONFIG.AD1");
  MemorySurface s;
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(10, 27, 26), " No CONFIG.AD1 file found ");
  EXPECT_EQ(s.EndReports(), (std::vector<std::string>{"CONFIG.AD1: Is a directory"}));
}

// Another program holds the record's exclusive lock for as long as the panel waits.
TEST(UnreadableRecord, ALockHeldThroughTheWaitIsExplained) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kRecord);
  const int held = open(dir.File("CONFIG.AD1").c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
  MemorySurface s;
  FaultFiles files;
  Platform platform(s, files);
  EXPECT_EQ(RunKeldar(platform), 0);
  close(held);
  EXPECT_EQ(files.PausedNanos(), 3'000'000'000LL);
  EXPECT_EQ(s.EndReports(),
            (std::vector<std::string>{"CONFIG.AD1: another program held its lock for 3 seconds"}));
}

TEST(UnreadableRecord, AMissingRecordNamesTheDirectorySearched) {
  SimDir dir;
  MemorySurface s;
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(10, 27, 26), " No CONFIG.AD1 file found ");
  EXPECT_EQ(s.EndReports(), (std::vector<std::string>{"no CONFIG.AD1 in the current directory, " +
                                                      dir.path().string()}));
}

// A record that cannot be opened for writing is told on row 23 in the words of the lock's
// line, and once the screen is given back with the record's name and the system's reason.
TEST(CannotWrite, IsToldOnRowTwentyThreeAndAfterTheScreen) {
  const auto cannot_open = [](int error, int cause) {
    RecordUpdate update;
    update.open_error = error;
    update.open_cause = cause;
    return update;
  };
  RecordUpdate locked_out;
  locked_out.locked_out = true;
  const struct {
    RecordUpdate update;
    std::string line;
    std::string report;
  } cases[] = {
      {cannot_open(5, EACCES), " CONFIG.AD1 is read-only ",
       "cannot write CONFIG.AD1: Permission denied"},
      {cannot_open(5, EROFS), " CONFIG.AD1 is read-only ",
       "cannot write CONFIG.AD1: Read-only file system"},
      {cannot_open(5, EPERM), " CONFIG.AD1 is read-only ",
       "cannot write CONFIG.AD1: Operation not permitted"},
      {cannot_open(5, ETXTBSY), " CONFIG.AD1: Text file busy ",
       "cannot write CONFIG.AD1: Text file busy"},
      {cannot_open(26, 0), " CONFIG.AD1 is not a regular file ",
       "cannot write CONFIG.AD1: not a regular file"},
      {locked_out, " CONFIG.AD1 locked by another program ",
       "CONFIG.AD1: another program held its lock for 3 seconds; nothing was written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SimDir dir;
    MemorySurface s;
    s.Idle();
    Platform platform(s);
    const int length = static_cast<int>(c.line.size());
    ShowUpdateTrouble(platform, c.update);
    EXPECT_EQ(s.Text(23, (80 - length) / 2, length), c.line);
    EXPECT_EQ(s.AttrAt(23, (80 - length) / 2), 0x9F);
    EXPECT_EQ(s.EndReports(), std::vector<std::string>{c.report});
    // The line stood for a second.
    EXPECT_GE(s.Now(), 1'000'000'000 - 60'000'000);
    EXPECT_EQ(OutcomeOf(c.update), DialogueOutcome::NotOpened);
  }
}

}  // namespace
}  // namespace keldar
