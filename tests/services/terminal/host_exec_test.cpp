// Starting another program in place of keldar: the search of PATH, the command built for a
// DOS emulator or the file itself, and exec with its failure report (run in a child).
#include "services/terminal/host_exec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace keldar {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary tree: bin1 and bin2 serve as PATH directories and game holds
// the program to start. All three begin empty, so a test finds only the programs it writes itself.
class HostExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/keldar-exec-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    fs::create_directories(root / "bin1");
    fs::create_directories(root / "bin2");
    fs::create_directories(root / "game");
  }
  void TearDown() override { fs::remove_all(root); }

  // The temporary stream closes at the end of its statement, so the file is complete and no longer
  // open for writing when a test executes it. chmod sets the exact mode whatever the umask is.
  void Write(const fs::path& path, const std::string& text, bool executable) {
    std::ofstream(path) << text;
    chmod(path.c_str(), executable ? 0755 : 0644);
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Dirs({"bin1", "bin2"}) gives "<root>/bin1:<root>/bin2", the form of a PATH value.
  std::string Dirs(std::initializer_list<const char*> names) {
    std::string list;
    for (const char* n : names) {
      if (!list.empty()) list += ':';
      list += (root / n).string();
    }
    return list;
  }

  // How a child that ran ExecHostProgram ended: its exit status, and the report it got
  // when the start failed.
  struct ChildEnd {
    // Stays -1 when the child did not exit normally, for example when a signal ended it.
    int status = -1;
    std::string report;
  };

  // Runs ExecHostProgram in a child with PATH and KELDAR_EMULATOR set (unset when empty).
  ChildEnd ExecInChild(const std::string& host_path, const std::string& path,
                       const std::string& emulator = "") {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // The environment is changed only after the fork, so the test process and later tests keep
      // their own.
      setenv("PATH", path.c_str(), 1);
      if (emulator.empty()) {
        unsetenv("KELDAR_EMULATOR");
      } else {
        setenv("KELDAR_EMULATOR", emulator.c_str(), 1);
      }
      // The started program must not inherit a blocked signal.
      sigset_t usr1;
      sigemptyset(&usr1);
      sigaddset(&usr1, SIGUSR1);
      // A signal mask survives exec, so this block would reach the started program unless
      // ExecHostProgram clears it.
      sigprocmask(SIG_BLOCK, &usr1, nullptr);
      // A successful exec replaces this process, so the lines below run only when the start failed
      // and r holds the report.
      const std::string r = ExecHostProgram(host_path);
      [[maybe_unused]] ssize_t n = write(fds[1], r.data(), r.size());
      // _exit skips the exit handlers and stream buffers copied from the test process by fork.
      // Status 99 is used by none of the scripts, so it can only mean that the start failed.
      _exit(99);
    }
    // The parent has to drop its own write end, or the read loop below would never reach end of
    // file.
    close(fds[1]);
    ChildEnd end;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) end.report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so a child with a long report cannot block on a
    // full pipe while the parent waits for it.
    waitpid(pid, &status, 0);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
  }

  fs::path root;
};

TEST_F(HostExecTest, FindsExecutableRegularFilesInPathOrder) {
  Write(root / "bin1" / "dosbox-x", "", false);  // not executable
  Write(root / "bin2" / "dosbox-x", "", true);
  Write(root / "bin2" / "dosbox", "", true);
  fs::create_directories(root / "bin1" / "dosbox");  // a directory is no program
  EXPECT_EQ(FindOnPath("dosbox", Dirs({"bin1", "bin2"})), (root / "bin2" / "dosbox").string());
  EXPECT_EQ(FindOnPath("dosbox-x", Dirs({"bin1", "bin2"})), (root / "bin2" / "dosbox-x").string());
  EXPECT_EQ(FindOnPath("dosbox", Dirs({"bin1", "game"})), std::nullopt);
}

TEST_F(HostExecTest, EmptyPathEntryIsTheWorkingDirectory) {
  Write(root / "game" / "dosbox", "", true);
  const fs::path before = fs::current_path();
  fs::current_path(root / "game");
  // The trailing colon leaves an empty entry after bin1, and bin1 holds no dosbox, so the hit must
  // come from the working directory.
  const std::optional<std::string> found = FindOnPath("dosbox", Dirs({"bin1"}) + ":");
  // The working directory belongs to the whole process, so it is restored before anything is
  // checked.
  fs::current_path(before);
  EXPECT_EQ(found, "./dosbox");
}

TEST_F(HostExecTest, CommandPrefersDosboxThenDosboxXThenTheFileItself) {
  const std::string game = (root / "game" / "FS4.EXE").string();
  // With no emulator on the path the game is its own program, and "-exit" is not added.
  HostCommandLine command = HostCommand(game, "", Dirs({"bin1"}));
  EXPECT_EQ(command.via, HostCommandLine::Via::File);
  EXPECT_EQ(command.program, game);
  EXPECT_EQ(command.args, std::vector<std::string>{game});

  Write(root / "bin2" / "dosbox-x", "", true);
  command = HostCommand(game, "", Dirs({"bin1", "bin2"}));
  EXPECT_EQ(command.via, HostCommandLine::Via::Emulator);
  // program is the full path found, while args[0] keeps the bare name that was looked up.
  EXPECT_EQ(command.program, (root / "bin2" / "dosbox-x").string());
  EXPECT_EQ(command.args, (std::vector<std::string>{"dosbox-x", game, "-exit"}));

  Write(root / "bin2" / "dosbox", "", true);
  // dosbox-x is still there, so this shows that dosbox is preferred when both are found.
  command = HostCommand(game, "", Dirs({"bin1", "bin2"}));
  EXPECT_EQ(command.via, HostCommandLine::Via::Emulator);
  EXPECT_EQ(command.program, (root / "bin2" / "dosbox").string());
  EXPECT_EQ(command.args, (std::vector<std::string>{"dosbox", game, "-exit"}));
}

TEST_F(HostExecTest, EmulatorGetsAnAbsolutePath) {
  Write(root / "bin1" / "dosbox", "", true);
  const HostCommandLine command = HostCommand("game/FS4.EXE", "", Dirs({"bin1"}));
  // Stops the test here if the count is wrong, since args[1] is read next.
  ASSERT_EQ(command.args.size(), 3u);
  EXPECT_EQ(command.args[1], (fs::current_path() / "game/FS4.EXE").string());
}

TEST_F(HostExecTest, TheUsersCommandComesFirstWithTheAbsolutePathLast) {
  // An emulator is on the path in every case, so a result naming the user's command shows that it
  // wins.
  Write(root / "bin1" / "dosbox", "", true);
  Write(root / "bin2" / "fs-runner", "", true);
  const std::string game = (root / "game" / "FS4.EXE").string();
  struct Case {
    const char* label;
    std::string text;
    std::string program;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"one word from PATH",
       "fs-runner",
       (root / "bin2" / "fs-runner").string(),
       {"fs-runner", game}},
      {"words split on blanks and tabs",
       "  fs-runner\t-conf  my.conf -fullscreen ",
       (root / "bin2" / "fs-runner").string(),
       {"fs-runner", "-conf", "my.conf", "-fullscreen", game}},
      {"a path is taken as it is, and quotes are no quotes",
       "/opt/dos/run \"-x y\"",
       "/opt/dos/run",
       {"/opt/dos/run", "\"-x", "y\"", game}},
      {"a program not on PATH", "flatpak-dosbox", "", {"flatpak-dosbox", game}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const HostCommandLine command = HostCommand(game, c.text, Dirs({"bin1", "bin2"}));
    EXPECT_EQ(command.via, HostCommandLine::Via::UserCommand);
    // For a name not on the path program is empty, but args still holds the name.
    EXPECT_EQ(command.program, c.program);
    EXPECT_EQ(command.args, c.args);
  }
  // Blanks alone are no command: the emulators are looked for as without one.
  EXPECT_EQ(HostCommand(game, " \t ", Dirs({"bin1"})).via, HostCommandLine::Via::Emulator);
}

TEST_F(HostExecTest, ExecStartsTheEmulatorWithTheGameAndAnEmptySignalMask) {
  const fs::path out = root / "ran";
  // The script records its first two arguments, then copies the SigBlk line of its own /proc
  // status. It uses shell built-ins only, because PATH in the child holds nothing but bin1, where
  // tools such as grep are not found.
  Write(root / "bin1" / "dosbox",
        "#!/bin/sh\necho \"$1 $2\" > " + out.string() +
            "\nwhile read -r l; do case $l in SigBlk*) echo \"$l\";; esac; done"
            " < /proc/$$/status >> " +
            out.string() + "\nexit 7\n",
        true);
  const std::string game = (root / "game" / "FS4.EXE").string();
  // The game is not executable here, so status 7 can only come from the dosbox script.
  Write(game, "MZ", false);
  const ChildEnd end = ExecInChild(game, Dirs({"bin1"}));
  EXPECT_EQ(end.status, 7);
  EXPECT_EQ(end.report, "");
  // An all-zero mask shows that the SIGUSR1 blocked in ExecInChild was unblocked before the script
  // started.
  EXPECT_EQ(Read(out), game + " -exit\nSigBlk:\t0000000000000000\n");
}

TEST_F(HostExecTest, WithoutEmulatorTheFileItselfRuns) {
  const fs::path out = root / "ran";
  const std::string game = (root / "game" / "FS4.EXE").string();
  // The game is an executable shell script here, so running it directly leaves a trace and status
  // 5.
  Write(game, "#!/bin/sh\necho native > " + out.string() + "\nexit 5\n", true);
  EXPECT_EQ(ExecInChild(game, Dirs({"bin1"})).status, 5);
  EXPECT_EQ(Read(out), "native\n");
}

TEST_F(HostExecTest, FailedStartReportsTheCauseAndTheMissingEmulator) {
  const std::string missing = (root / "game" / "FS4.EXE").string();
  ChildEnd end = ExecInChild(missing, Dirs({"bin1"}));
  EXPECT_EQ(end.status, 99);
  EXPECT_EQ(end.report, missing +
                            ": No such file or directory (install a DOS emulator such as dosbox "
                            "to run DOS programs)");

  // The file now exists but has mode 0644, so the cause changes from a missing file to a refused
  // one.
  Write(missing, "MZ", false);
  end = ExecInChild(missing, Dirs({"bin1"}));
  EXPECT_EQ(end.status, 99);
  // rfind with position 0 matches only at the start, so this tests for a prefix and leaves the
  // rest of the hint unchecked.
  EXPECT_EQ(end.report.rfind(missing + ": Permission denied (install", 0), 0u) << end.report;
}

TEST_F(HostExecTest, ExecStartsTheUsersCommandInsteadOfTheEmulator) {
  const fs::path out = root / "ran";
  // Status 3 would give away that the emulator was started in place of the user's command.
  Write(root / "bin1" / "dosbox", "#!/bin/sh\nexit 3\n", true);
  // Each argument is printed in brackets on its own line, so both the word boundaries and the
  // order can be checked.
  Write(root / "bin2" / "fs-runner",
        "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > " + out.string() + "\nexit 6\n",
        true);
  const std::string game = (root / "game" / "FS4.EXE").string();
  Write(game, "MZ", false);
  const ChildEnd end = ExecInChild(game, Dirs({"bin1", "bin2"}), "fs-runner -conf a.conf");
  EXPECT_EQ(end.status, 6);
  EXPECT_EQ(end.report, "");
  EXPECT_EQ(Read(out), "[-conf]\n[a.conf]\n[" + game + "]\n");
}

TEST_F(HostExecTest, AUsersCommandThatCannotStartIsReported) {
  const std::string game = (root / "game" / "FS4.EXE").string();
  Write(game, "MZ", false);
  Write(root / "bin1" / "not-runnable", "", false);
  // Not on PATH, not executable, and a word naming a file of the working directory, which
  // only a path may name.
  Write(root / "game" / "local-runner", "#!/bin/sh\nexit 4\n", true);
  const fs::path before = fs::current_path();
  // The children inherit this directory through fork, so local-runner lies in their working
  // directory. Its status 4 would show that a bare word had been looked up there.
  fs::current_path(root / "game");
  const ChildEnd missing = ExecInChild(game, Dirs({"bin1"}), "no-such-emulator -x");
  const ChildEnd refused =
      ExecInChild(game, Dirs({"bin1"}), (root / "bin1" / "not-runnable").string());
  const ChildEnd local = ExecInChild(game, Dirs({"bin1"}), "local-runner");
  fs::current_path(before);
  EXPECT_EQ(missing.status, 99);
  // When the command came from KELDAR_EMULATOR, the report names that variable instead of advising
  // to install an emulator.
  EXPECT_EQ(missing.report, "no-such-emulator: No such file or directory (from KELDAR_EMULATOR)");
  EXPECT_EQ(refused.status, 99);
  EXPECT_EQ(refused.report, (root / "bin1" / "not-runnable").string() +
                                ": Permission denied (from KELDAR_EMULATOR)");
  EXPECT_EQ(local.status, 99);
  EXPECT_EQ(local.report, "local-runner: No such file or directory (from KELDAR_EMULATOR)");
}

}  // namespace
}  // namespace keldar
