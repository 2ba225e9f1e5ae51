// Whole runs of keldar on the memory surface in real temporary directories: each a script
// of keys and clicks, with the screen, the tones, the exit status and the files checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "app/main_program.h"
#include "services/platform.h"
#include "support/fault_files.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::SimDir;
using testing::WordAt;
using Tone = MemorySurface::ToneRecord;

// The panel tests show how these words read: STATIC 0 appears as 65536, 0x9C40 as 40000 and 0x0014
// as 20.
const std::string kEurope = MakeRecord("EUROPE.SC1", 0x0000, 0x9C40, 0x0014);

// Queues one complete EDIT dialogue, with Enter closing each of the three values. Nothing runs
// until RunKeldar plays the script. The surface is handed back so that a caller can chain what
// follows, usually the Escapes that end the run.
MemorySurface& Edit(MemorySurface& s, const std::string& a, const std::string& b,
                    const std::string& c) {
  return s.Key('e').Type(a).Key(13).Type(b).Key(13).Type(c).Key(13);
}

// No key is queued, so the run has to end by itself after the panel. The listing at the end must
// hold the scenery alone, which proves that no CONFIG.AD1 was made.
TEST(Program, WithoutConfigShowsTheErrorPanelAndCreatesNothing) {
  SimDir dir;
  dir.WriteScenery("EUROPE.SC1", 100);
  MemorySurface s;
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Tones(), (std::vector<Tone>{{1600, 1}}));
  EXPECT_EQ(s.Text(10, 27, 26), " No CONFIG.AD1 file found ");
  EXPECT_EQ(s.Text(11, 22, 36), " Are you in the MSFS 4.0 directory? ");
  EXPECT_EQ(s.Text(12, 27, 25), " Have you installed A&SD?");
  EXPECT_EQ(s.AttrAt(10, 27), 0xCF);
  EXPECT_EQ(s.Text(9, 19, 1), "╔");
  EXPECT_EQ(s.Text(13, 61, 1), "╝");
  EXPECT_EQ(s.Text(2, 24, 32), " A&SD Scenery Memory Management ");
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"EUROPE.SC1"});
}

TEST(Program, TitleScreenInEveryScreenSize) {
  for (int rows : {25, 43, 50}) {
    SimDir dir;
    MemorySurface s(rows);
    EXPECT_EQ(RunKeldar(s), 0);
    SCOPED_TRACE(rows);
    EXPECT_EQ(s.Text(1),
              "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╔═════════════════════════════════════════╗"
              "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬");
    // Attributes are listed as runs, attribute then length, and the runs fill the row: 18 + 43 +
    // 19 = 80 columns.
    EXPECT_EQ(s.Attrs(1), "71x18 9Fx43 71x19");
    EXPECT_EQ(s.Attrs(2), "71x16 08x2 9Fx43 71x19");
    EXPECT_EQ(s.Attrs(4), "71x16 08x43 71x21");
    EXPECT_EQ(s.Text(rows - 1, 1, 3), "╬╬╬");
    // The blanks are counted in columns: 15 + 48 + 17 = 80, where ß is one column though it takes
    // two bytes in UTF-8.
    EXPECT_EQ(s.Text(rows), std::string(15, ' ') +
                                "KELDAR ßeta 1.7  - by Norquil - The Brisko Folks" +
                                std::string(17, ' '));
    EXPECT_EQ(s.Attrs(rows), "01x80");
  }
}

TEST(Program, PanelShowsTheRecordBesideTheLargestSizes) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  dir.WriteScenery("EUROPE.SC1", 52300);
  dir.WriteScenery("ALPS.SC1", 40000);
  dir.WriteScenery("EUROPE.DY1", 5000);
  MemorySurface s;
  // The first Escape leaves the EDIT or LOAD menu, the second declines the RUN question. Most
  // scripts here end with this pair.
  s.Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(6, 7, 10), "[ Path = Z");
  EXPECT_EQ(s.Text(8, 9, 24), "Largest ASD requirements");
  EXPECT_EQ(s.Text(8, 44, 16), "Current Settings");
  EXPECT_EQ(s.AttrAt(8, 44), 0xCE);
  // The left side takes the largest file of each kind: 52300 wins over the 40000 of ALPS.SC1, and
  // the one .DY1 file gives 5000.
  EXPECT_EQ(s.Text(10, 9, 13), "STATIC  52300");
  EXPECT_EQ(s.Text(11, 9, 12), "DYNAMIC 5000");
  EXPECT_EQ(s.Text(9, 44, 21), "NAME    EUROPE.SC1   ");
  EXPECT_EQ(s.Text(10, 44, 17), "STATIC   65536   ");
  EXPECT_EQ(s.Text(11, 44, 17), "DYNAMIC  40000   ");
  EXPECT_EQ(s.Text(12, 44, 17), "OBJECTS  20      ");
  EXPECT_EQ(s.AttrAt(12, 53), 0xCF);
}

TEST(Program, PanelOfAnEmptyDirectoryAndAShortRecord) {
  SimDir dir;
  dir.Write("CONFIG.AD1", "SHORT");
  MemorySurface s;
  s.Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(s.Text(10, 9, 10), "STATIC  0 ");
  EXPECT_EQ(s.Text(11, 9, 10), "DYNAMIC 0 ");
  EXPECT_EQ(s.Text(9, 44, 20), "NAME    SHORT       ");
  // The five bytes end well before the STATIC word at offset 22, and the missing ones read as
  // blanks: two blanks are 0x2020, which is 8224.
  EXPECT_EQ(s.Text(10, 44, 14), "STATIC   8224 ");
  EXPECT_EQ(dir.Read("CONFIG.AD1"), "SHORT");
}

TEST(Program, EditWritesTheThreeWordsAndRedrawsThePanel) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  Edit(s, "12", "12", "12").Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  std::string expected = kEurope;
  // The edit covers offsets 22 to 29: three words, low byte first, then a zero word. The explicit
  // length of 8 is needed because the literal holds zero bytes, at the first of which a plain C
  // string would end.
  expected.replace(22, 8, std::string("\x0C\0\x0C\0\x0C\0\0\0", 8));
  EXPECT_EQ(dir.Read("CONFIG.AD1"), expected);
  // Each value line is cleared first, so no digit of 65536 stands behind 12.
  EXPECT_EQ(s.Text(10, 44, 16), "STATIC   12     ");
  EXPECT_EQ(s.Text(11, 44, 16), "DYNAMIC  12     ");
  EXPECT_EQ(s.Text(12, 44, 16), "OBJECTS  12     ");
  EXPECT_TRUE(s.Tones().empty());
}

TEST(Program, EscapeAtTheThirdPromptWritesNothingAndKeepsThePanel) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  s.Key('e').Type("12").Key(13).Type("12").Key(13);
  // Changed behind keldar's back: a re-read of the record would show it.
  s.Do([&] { dir.Write("CONFIG.AD1", MakeRecord("OTHER.SC1", 7, 7, 7)); });
  // The first Escape cancels the dialogue at its third prompt, the second leaves the menu and the
  // third declines RUN.
  s.Key(27).Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(dir.Read("CONFIG.AD1"), MakeRecord("OTHER.SC1", 7, 7, 7));
  EXPECT_EQ(s.Text(9, 44, 18), "NAME    EUROPE.SC1");
  EXPECT_EQ(s.Text(10, 44, 14), "STATIC   65536");
}

TEST(Program, ATypedValueOutOfRangeIsRefusedAndCanBeCorrected) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  // A refused value stays in its field to be corrected. 99999 is refused, two backspaces leave
  // 999, and that is accepted; 0 is refused, rubbed out and replaced by 5. The two refusals are
  // the two bells counted below.
  s.Key('e').Type("99999").Key(13).Key(8).Key(8).Key(13).Type("0").Key(13).Key(8).Type("5").Key(13);
  s.Type("20").Key(13).Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  const std::string record = dir.Read("CONFIG.AD1");
  EXPECT_EQ(WordAt(record, 23), 999);
  EXPECT_EQ(WordAt(record, 25), 5);
  EXPECT_EQ(WordAt(record, 27), 20);
  EXPECT_EQ(s.Bells(), 2);
}

// A record that cannot be opened for writing: the low tone, the reason on row 23, the
// panel not read again, and the reason once the screen is given back.
TEST(Program, ARecordThatCannotBeOpenedForWritingGivesTheLowToneAndTellsWhy) {
  const struct {
    const char* label;
    std::function<void(const SimDir&)> change;
    std::string line;
    std::string report;
  } cases[] = {
      {"a directory now",
       [](const SimDir& dir) {
         // The regular file has to go first, since neither a directory nor a symbolic link can be
         // made under a name still in use.
         std::filesystem::remove(dir.File("CONFIG.AD1"));
         std::filesystem::create_directory(dir.File("CONFIG.AD1"));
       },
       " CONFIG.AD1: Is a directory ", "cannot write CONFIG.AD1: Is a directory"},
      {"a device now",
       [](const SimDir& dir) {
         std::filesystem::remove(dir.File("CONFIG.AD1"));
         // /dev/full can be opened for writing and fails only at the write, so the expected reason
         // shows that the kind of file is checked, not just whether it opens.
         std::filesystem::create_symlink("/dev/full", dir.File("CONFIG.AD1"));
       },
       " CONFIG.AD1 is not a regular file ", "cannot write CONFIG.AD1: not a regular file"},
      // It is never created again.
      {"removed", [](const SimDir& dir) { std::filesystem::remove(dir.File("CONFIG.AD1")); },
       " CONFIG.AD1: File not found ", "cannot write CONFIG.AD1: File not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir dir;
    dir.Write("CONFIG.AD1", kEurope);
    MemorySurface s;
    // The change is a step of the script because keldar must first find and show the good record.
    // Made before the run, a removal would end in the panel for a missing CONFIG.AD1.
    s.Do([&] { c.change(dir); });
    // The line is centred on 80 columns: 28 characters, as in the directory case, start at column
    // 26.
    const int column = (80 - static_cast<int>(c.line.size())) / 2;
    std::string line;
    // The wait under the line ends with the step that reads it.
    Edit(s, "1", "2", "3").Do([&] { line = s.Text(23, column, static_cast<int>(c.line.size())); });
    s.Key(27).Key(27);
    EXPECT_EQ(RunKeldar(s), 0);
    // No step left over means that the program read the whole script and did not end early.
    EXPECT_EQ(s.StepsLeft(), 0u);
    EXPECT_EQ(s.Tones(), (std::vector<Tone>{{60, 2}}));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(s.Text(10, 44, 14), "STATIC   65536");
    EXPECT_EQ(s.EndReports(), std::vector<std::string>{c.report});
    // Only the report of the removed record contains "found", so the name must be absent in that
    // case and present in the other two.
    EXPECT_EQ(std::filesystem::exists(dir.File("CONFIG.AD1")),
              c.report.find("found") == std::string::npos);
  }
}

TEST(Program, AFailedWriteGivesTheHighToneAndReadsThePanelAgain) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  FaultFiles files;
  files.FailNthWrite(1, EIO, 0);
  // The first Escape ends the wait under the error number.
  Edit(s, "1", "2", "3").Key(27).Key(27).Key(27);
  // A Platform joins the surface to the faulty files; the tests without file faults pass the
  // surface alone.
  Platform platform(s, files);
  EXPECT_EQ(RunKeldar(platform), 0);
  EXPECT_EQ(s.StepsLeft(), 0u);
  EXPECT_EQ(s.Tones(), (std::vector<Tone>{{1600, 1}}));
  EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
}

// What a dialogue did decides whether the panel reads the record again: after a write,
// whether it went in or failed, it does; after a cancel, or when the record could not be
// opened, nothing was written and the menu simply asks again. Another program renames the
// scenery in the record while the dialogue runs, so that a read shows it.
TEST(Program, ThePanelReadsTheRecordAgainAfterEveryWriteAndOnlyThen) {
  const struct {
    const char* label;
    std::function<void(FaultFiles&)> faults;
    std::string last_key;  // of the dialogue
    int escapes;           // to the end: one more where the dialogue shows its trouble
    bool read_again;
  } cases[] = {
      {"written", [](FaultFiles&) {}, "\r", 2, true},
      {"failed", [](FaultFiles& f) { f.FailNthWrite(1, EIO, 0); }, "\r", 3, true},
      {"cancelled", [](FaultFiles&) {}, "\x1b", 2, false},
      {"locked out", [](FaultFiles& f) { f.WriteLockBusyFor(FaultFiles::kEveryWrite); }, "\r", 3,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SimDir dir;
    dir.Write("CONFIG.AD1", kEurope);
    MemorySurface s;
    FaultFiles files;
    // The dialogue stands at its third prompt with 3 typed when this step runs. The faults and the
    // new name are therefore in place just before the last key decides between writing and
    // cancelling.
    s.Key('e').Type("1\r2\r3").Do([&] {
      c.faults(files);
      // Only the 12-character name field changes. EDIT writes from offset 22 on, so a successful
      // write leaves the new name for the panel to show.
      dir.Write("CONFIG.AD1", std::string(kEurope).replace(0, 12, "OTHER.SC1   "));
    });
    s.Type(c.last_key);
    for (int i = 0; i < c.escapes; ++i) s.Key(27);
    Platform platform(s, files);
    EXPECT_EQ(RunKeldar(platform), 0);
    EXPECT_EQ(s.StepsLeft(), 0u);
    EXPECT_EQ(s.Text(9, 44, 18), c.read_again ? "NAME    OTHER.SC1 " : "NAME    EUROPE.SC1");
  }
}

TEST(Program, RunPromptAnswers) {
  struct Case {
    const char* name;
    std::vector<InputEvent> keys;
    int status;
    std::string row18;  // columns 20 to 59
    bool started;
  };
  const auto key = [](int ch) { return InputEvent::Key(ch, 0); };
  const std::string run_question = "Do you want to RUN Flight Simulator ?";
  const std::string menu_question = "Do you want to EDIT or LOAD ?";
  // Builds columns 20 to 59 of the row. "NO you don't" has 12 characters and starts at column 34,
  // which gives 14 blanks on either side and 40 in all.
  const auto centred = [](const std::string& text) {
    const int col = (80 - static_cast<int>(text.size())) / 2;
    return std::string(col - 20, ' ') + text + std::string(60 - col - text.size(), ' ');
  };
  // Where a run ends at once, row 18 keeps the last question asked. That tells the right button at
  // the menu, which leaves the menu's question, from an Escape at RUN.
  const Case cases[] = {
      {"Y starts the simulator", {key(27), key('y')}, 0, centred(run_question), true},
      {"E starts it too", {key(27), key('E')}, 0, centred(run_question), true},
      {"N says no", {key(27), key('n')}, 0, centred("NO you don't"), false},
      {"L says no too", {key(13), key('l')}, 0, centred("NO you don't"), false},
      {"Escape ends at once", {key(27), key(27)}, 0, centred(run_question), false},
      {"Enter is Escape", {key(13), key(13)}, 0, centred(run_question), false},
      {"an unlisted key keeps Escape's answer",
       {key(27), key('q')},
       0,
       centred(run_question),
       false},
      {"an unlisted key at both prompts ends at once",
       {key('q'), key('q')},
       0,
       centred(run_question),
       false},
      {"right button says exit",
       {key(27), InputEvent::Press(3, 5, 5)},
       0,
       centred("EXIT to DOS"),
       false},
      {"right button at the menu ends at once",
       {InputEvent::Press(3, 5, 5)},
       0,
       centred(menu_question),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimDir dir;
    dir.Write("CONFIG.AD1", kEurope);
    // The file must exist for a yes to count as a start; without it the run ends with status 1, as
    // the next test shows.
    dir.Write("FS4.EXE", "#!/bin/sh\n");
    MemorySurface s;
    for (const InputEvent& e : c.keys) s.Step({e});
    EXPECT_EQ(RunKeldar(s), c.status);
    EXPECT_EQ(s.Text(18, 20, 40), c.row18);
    EXPECT_EQ(s.Starts().size(), c.started ? 1u : 0u);
    if (c.started) {
      EXPECT_EQ(s.Starts()[0], dir.File("FS4.EXE"));
    }
    EXPECT_EQ(dir.Read("CONFIG.AD1"), kEurope);
  }
}

TEST(Program, AMissingSimulatorIsReportedAndEndsWithStatusOne) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  s.Key(27).Key('y');
  EXPECT_EQ(RunKeldar(s), 1);
  ASSERT_EQ(s.StartFailures().size(), 1u);
  EXPECT_NE(s.StartFailures()[0].find("File not found"), std::string::npos);
  EXPECT_TRUE(s.Starts().empty());
}

TEST(Program, RandomRecordsOfAnyLengthAreShownAndEditedInPlace) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(1991);
  // EDIT writes up to offset 29, so 30 bytes is the boundary, tried with one byte less and one
  // more. The others are an empty record, one cut off inside the name, and two large ones.
  for (std::size_t length : {0ul, 5ul, 29ul, 30ul, 31ul, 4096ul, 1ul << 20}) {
    SCOPED_TRACE(length);
    std::string record(length, '\0');
    for (char& c : record) c = static_cast<char>(random());
    SimDir dir;
    dir.Write("CONFIG.AD1", record);
    {
      // First a run that only looks: whatever the length, the record must come back byte for byte.
      MemorySurface s;
      s.Key(27).Key(27);
      EXPECT_EQ(RunKeldar(s), 0);
      EXPECT_EQ(dir.Read("CONFIG.AD1"), record);
    }
    MemorySurface s;
    Edit(s, "100", "200", "300").Key(27).Key(27);
    EXPECT_EQ(RunKeldar(s), 0);
    const std::string written = dir.Read("CONFIG.AD1");
    // A record shorter than 30 bytes grows to 30, and a longer one keeps its length.
    ASSERT_EQ(written.size(), std::max<std::size_t>(length, 30));
    // 100 is 0x64, 200 is 0xC8 and 300 is 0x012C, stored as 2C 01.
    EXPECT_EQ(written.substr(22, 8), std::string("\x64\0\xC8\0\x2C\x01\0\0", 8));
    // Compares just the bytes that existed before: 5 for the five-byte record, none for the empty
    // one, 22 from length 29 up.
    EXPECT_EQ(written.substr(0, std::min<std::size_t>(length, 22)),
              record.substr(0, std::min<std::size_t>(length, 22)));
    if (length > 30) {
      EXPECT_EQ(written.substr(30), record.substr(30));
    }
    EXPECT_EQ(s.Text(12, 44, 16), "OBJECTS  300    ");
  }
}

TEST(Program, AThousandEditCyclesRunAsALoop) {
  SimDir dir;
  dir.Write("CONFIG.AD1", kEurope);
  MemorySurface s;
  for (int i = 1; i <= 1000; ++i) {
    const std::string n = std::to_string(i);
    // Each cycle writes its own number, so 1000 in the file and on the panel shows that the last
    // cycle was carried out too.
    Edit(s, n, n, n);
  }
  s.Key(27).Key(27);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(WordAt(dir.Read("CONFIG.AD1"), 27), 1000);
  EXPECT_EQ(s.Text(12, 44, 16), "OBJECTS  1000   ");
}

}  // namespace
}  // namespace keldar
