// keldar's output as a tool's output: --help, --version and the modes without the screen
// print their result whole, or fail with status 1 and the cause when it cannot be written
// (a full disk, a reader that is gone, a closed descriptor), never ending without a word.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/piped_run.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::PipedCommand;
using testing::PipedRun;
using testing::SimDir;
using testing::StdoutTo;
using testing::WordAt;

const std::string kKeldar = KELDAR_BINARY;
// The name and the three numbers all differ from what the writing cases store (ALPHA.SC1 for
// --load, 7, 8 and 9 for --set), so a written record can't equal this one by chance. The tail text
// shows whether bytes behind the settings survive.
const std::string kRecord = MakeRecord("ALPS.SC1", 0x1000, 0x2222, 0x0033, "REST OF FILE");

// keldar started in dir with these arguments and its output sent so.
PipedRun RunIn(const SimDir& dir, const std::vector<std::string>& args, StdoutTo stdout_to) {
  // argv starts with the program itself; the insert below puts the options after it, so {"--set",
  // "7", "8", "9"} makes five entries.
  PipedCommand command{{kKeldar}, {}, dir.path().string(), stdout_to};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  return RunWithoutTerminal(command);
}

// getline drops the newline and adds no empty entry after a final one: "a\n\nb\n" gives "a", ""
// and "b". Text without a final newline gives the same list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KeldarOutput, AnOutputThatCannotBeWrittenFailsWithItsCause) {
  // The system's texts for ENOSPC and EPIPE. Each case compares the whole of standard error, so
  // prefix, wording and final newline all count.
  const std::string no_space = "keldar: write error: No space left on device\n";
  const std::string broken_pipe = "keldar: write error: Broken pipe\n";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    StdoutTo stdout_to;
    std::string err;
    // Rows that leave this out expect the record to stay byte for byte as it was.
    bool record_written = false;  // the change is made before the settings are printed
  };
  const Case cases[] = {
      {"--help on a full disk", {"--help"}, StdoutTo::DevFull, no_space},
      {"-h on a full disk", {"-h"}, StdoutTo::DevFull, no_space},
      {"--version on a full disk", {"--version"}, StdoutTo::DevFull, no_space},
      {"-V on a full disk", {"-V"}, StdoutTo::DevFull, no_space},
      {"--show on a full disk", {"--show"}, StdoutTo::DevFull, no_space},
      {"--show --json on a full disk", {"--show", "--json"}, StdoutTo::DevFull, no_space},
      {"--load on a full disk, after its notice",
       {"--load=alpha", "--json"},
       StdoutTo::DevFull,
       "keldar: Dynamics left unchanged (ALPHA.SC1 has no dynamic scenery file)\n" + no_space,
       true},
      {"--set on a full disk", {"--set", "7", "8", "9"}, StdoutTo::DevFull, no_space, true},
      {"--show to a reader that is gone", {"--show"}, StdoutTo::ClosedPipe, broken_pipe},
      {"--show --json to a reader that is gone",
       {"--show", "--json"},
       StdoutTo::ClosedPipe,
       broken_pipe},
      {"--help to a reader that is gone", {"--help"}, StdoutTo::ClosedPipe, broken_pipe},
      {"--version to a reader that is gone", {"-V"}, StdoutTo::ClosedPipe, broken_pipe},
      // The record never takes the output's place.
      {"--set with the output closed",
       {"--set", "7", "8", "9"},
       StdoutTo::Closed,
       "keldar: write error: Bad file descriptor\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new directory for each case, because --load and --set change the record and the next case
    // must start from kRecord.
    SimDir dir;
    dir.Write("CONFIG.AD1", kRecord);
    dir.WriteScenery("ALPHA.SC1", 1000);
    // Taken once the fixtures exist and before the run, so the comparison at the end shows a file
    // the run left behind or removed.
    const auto listing = dir.Listing();
    const PipedRun run = RunIn(dir, c.args, c.stdout_to);
    ASSERT_TRUE(run.finished);
    // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process. This
    // tells such a death from an ordinary exit, and WEXITSTATUS has a meaning only after the
    // latter.
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.err, c.err);
    const std::string record = dir.Read("CONFIG.AD1");
    // With descriptor 1 closed, the next file opened can be given that number, and printed
    // settings would then land in it. Extra text in the record would show here as a changed size.
    EXPECT_EQ(record.size(), kRecord.size());
    if (c.record_written) {
      EXPECT_NE(record, kRecord);
      // A write may change only the first 30 bytes; everything from offset 30 on must be kept.
      EXPECT_EQ(record.substr(30), kRecord.substr(30));
    } else {
      EXPECT_EQ(record, kRecord);
    }
    EXPECT_EQ(dir.Listing(), listing);
  }
}

// Only a failed write is a write error: a run that prints nothing, or whose output is
// taken, ends as it would anyway.
TEST(KeldarOutput, ARunWithNothingToPrintIsNoWriteError) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    StdoutTo stdout_to;
    int status;
    std::string err;
  };
  // Each run fails before it has output to write, so the full disk or missing reader must add
  // nothing to standard error and must not alter the status: 2 for a wrong command line, 1 for the
  // others.
  const Case cases[] = {
      {"no record", {"--show"}, StdoutTo::DevFull, 1, "keldar: CONFIG.AD1: File not found\n"},
      {"a wrong command line",
       {"--show", "-x"},
       StdoutTo::DevFull,
       2,
       "keldar: unknown option '-x' (keldar --help lists the options)\n"},
      {"a value out of range",
       {"--set", "0", "1", "1"},
       StdoutTo::ClosedPipe,
       1,
       "keldar: STATIC must be a whole number from 1 to 65536, not '0'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Left without a record on purpose. The first case needs that, and the other two show that a
    // bad option or value is reported ahead of the missing file.
    SimDir dir;
    const PipedRun run = RunIn(dir, c.args, c.stdout_to);
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), c.status);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(KeldarOutput, VersionAndHelpHaveTheirUsualForms) {
  SimDir dir;
  const PipedRun version = RunIn(dir, {"--version"}, StdoutTo::Captured);
  const PipedRun short_version = RunIn(dir, {"-V"}, StdoutTo::Captured);
  ASSERT_TRUE(version.finished && short_version.finished);
  // The raw wait status is 0 only for a normal exit with code 0, so one comparison covers both.
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  // Equal output lets the checks below, made on the long option's text, stand for the short one
  // too.
  EXPECT_EQ(short_version.out, version.out);
  const std::vector<std::string> lines = Lines(version.out);
  // Fatal on a mismatch, since the lines are indexed from 0 to 4 below.
  ASSERT_EQ(lines.size(), 5u) << version.out;
  EXPECT_EQ(lines[0], "keldar 1.7");
  // Only the start of the year is fixed, so a later year in this century passes.
  EXPECT_TRUE(lines[1].starts_with("Copyright (C) 20")) << lines[1];
  EXPECT_EQ(lines[2], "License MIT: <https://opensource.org/licenses/MIT>");
  EXPECT_EQ(lines[3], "This is free software: you are free to change and redistribute it.");
  EXPECT_EQ(lines[4], "There is NO WARRANTY, to the extent permitted by law.");

  const PipedRun help = RunIn(dir, {"--help"}, StdoutTo::Captured);
  const PipedRun short_help = RunIn(dir, {"-h"}, StdoutTo::Captured);
  ASSERT_TRUE(help.finished && short_help.finished);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(short_help.out, help.out);
  // The newline belongs to the match: nothing may follow [DIR] on the first line.
  EXPECT_TRUE(help.out.starts_with("Usage: keldar [DIR]\n")) << help.out;
  // It ends with where to report problems.
  EXPECT_TRUE(help.out.ends_with(std::string("\nReport problems at <") + kIssuesPage + ">.\n"))
      << help.out;
}

}  // namespace
}  // namespace keldar
