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
#include <sstream>
#include <string>

namespace keldar {
namespace {

namespace fs = std::filesystem;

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
  std::string Dirs(std::initializer_list<const char*> names) {
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ":") + (root / n).string();
    return list;
  }

  // Runs ExecHostProgram in a child with PATH set; returns its exit status and the report
  // it got when the start failed.
  int ExecInChild(const std::string& host_path, const std::string& path, std::string& report) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      setenv("PATH", path.c_str(), 1);
      // The started program must not inherit a blocked signal.
      sigset_t usr1;
      sigemptyset(&usr1);
      sigaddset(&usr1, SIGUSR1);
      sigprocmask(SIG_BLOCK, &usr1, nullptr);
      std::string r;
      ExecHostProgram(host_path, r);
      [[maybe_unused]] ssize_t n = write(fds[1], r.data(), r.size());
      _exit(99);
    }
    close(fds[1]);
    char buf[512];
    ssize_t n;
    report.clear();
    while ((n = read(fds[0], buf, sizeof buf)) > 0) report.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root;
};

TEST_F(HostExecTest, FindsExecutableRegularFilesInPathOrder) {
  Write(root / "bin1" / "dosbox-x", "", false);  // not executable
  Write(root / "bin2" / "dosbox-x", "", true);
  Write(root / "bin2" / "dosbox", "", true);
  fs::create_directories(root / "bin1" / "dosbox");  // a directory is no program
  std::string found;
  EXPECT_TRUE(FindOnPath("dosbox", Dirs({"bin1", "bin2"}), found));
  EXPECT_EQ(found, (root / "bin2" / "dosbox").string());
  EXPECT_TRUE(FindOnPath("dosbox-x", Dirs({"bin1", "bin2"}), found));
  EXPECT_EQ(found, (root / "bin2" / "dosbox-x").string());
  EXPECT_FALSE(FindOnPath("dosbox", Dirs({"bin1", "game"}), found));
}

TEST_F(HostExecTest, EmptyPathEntryIsTheWorkingDirectory) {
  Write(root / "game" / "dosbox", "", true);
  const fs::path before = fs::current_path();
  fs::current_path(root / "game");
  std::string found;
  const bool ok = FindOnPath("dosbox", Dirs({"bin1"}) + ":", found);
  fs::current_path(before);
  EXPECT_TRUE(ok);
  EXPECT_EQ(found, "./dosbox");
}

TEST_F(HostExecTest, CommandPrefersDosboxThenDosboxXThenTheFileItself) {
  const std::string game = (root / "game" / "FS4.EXE").string();
  std::vector<std::string> argv;
  bool emulator = true;
  HostCommand(game, Dirs({"bin1"}), argv, emulator);
  EXPECT_FALSE(emulator);
  EXPECT_EQ(argv, std::vector<std::string>{game});

  Write(root / "bin2" / "dosbox-x", "", true);
  HostCommand(game, Dirs({"bin1", "bin2"}), argv, emulator);
  EXPECT_TRUE(emulator);
  EXPECT_EQ(argv, (std::vector<std::string>{(root / "bin2" / "dosbox-x").string(), game, "-exit"}));

  Write(root / "bin2" / "dosbox", "", true);
  HostCommand(game, Dirs({"bin1", "bin2"}), argv, emulator);
  EXPECT_EQ(argv, (std::vector<std::string>{(root / "bin2" / "dosbox").string(), game, "-exit"}));
}

TEST_F(HostExecTest, EmulatorGetsAnAbsolutePath) {
  Write(root / "bin1" / "dosbox", "", true);
  std::vector<std::string> argv;
  bool emulator = false;
  HostCommand("game/FS4.EXE", Dirs({"bin1"}), argv, emulator);
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[1], (fs::current_path() / "game/FS4.EXE").string());
}

TEST_F(HostExecTest, ExecStartsTheEmulatorWithTheGameAndAnEmptySignalMask) {
  const fs::path out = root / "ran";
  Write(root / "bin1" / "dosbox",
        "#!/bin/sh\necho \"$1 $2\" > " + out.string() +
            "\nwhile read -r l; do case $l in SigBlk*) echo \"$l\";; esac; done"
            " < /proc/$$/status >> " +
            out.string() + "\nexit 7\n",
        true);
  const std::string game = (root / "game" / "FS4.EXE").string();
  Write(game, "MZ", false);
  std::string report;
  EXPECT_EQ(ExecInChild(game, Dirs({"bin1"}), report), 7);
  EXPECT_EQ(report, "");
  EXPECT_EQ(Read(out), game + " -exit\nSigBlk:\t0000000000000000\n");
}

TEST_F(HostExecTest, WithoutEmulatorTheFileItselfRuns) {
  const fs::path out = root / "ran";
  const std::string game = (root / "game" / "FS4.EXE").string();
  Write(game, "#!/bin/sh\necho native > " + out.string() + "\nexit 5\n", true);
  std::string report;
  EXPECT_EQ(ExecInChild(game, Dirs({"bin1"}), report), 5);
  EXPECT_EQ(Read(out), "native\n");
}

TEST_F(HostExecTest, FailedStartReportsTheCauseAndTheMissingEmulator) {
  const std::string missing = (root / "game" / "FS4.EXE").string();
  std::string report;
  EXPECT_EQ(ExecInChild(missing, Dirs({"bin1"}), report), 99);
  EXPECT_EQ(report, missing +
                        ": No such file or directory (install a DOS emulator such as dosbox "
                        "to run DOS programs)");

  Write(missing, "MZ", false);
  EXPECT_EQ(ExecInChild(missing, Dirs({"bin1"}), report), 99);
  EXPECT_EQ(report.rfind(missing + ": Permission denied (install", 0), 0u) << report;
}

}  // namespace
}  // namespace keldar
