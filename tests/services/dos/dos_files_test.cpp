#include "services/dos/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace keldar {
namespace {

constexpr char kRecord[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 36 bytes

int OpenFds() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("config.ad1", kRecord); }

  int Open(const std::string& name, int access) {
    int handle = -77;
    int error = -77;
    FileOpen(name, access, 0, handle, error);
    EXPECT_EQ(error, 0) << name;
    return handle;
  }

  keldar::testing::TempDir dir_;
};

TEST_F(DosFiles, ExistsOpensAndClosesAgain) {
  const int before = OpenFds();
  EXPECT_EQ(FileExists(dir_.Dos("CONFIG.AD1")), -1);
  int result = 0;
  FileExists("config.ad1", result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(OpenFds(), before);
  dir_.MakeDir("SUB");
  for (const std::string& name : {std::string("MISSING.AD1"), std::string(""), std::string("SUB"),
                                  std::string("C:\\CONFIG.AD1"), std::string("\0x", 2)}) {
    result = 7;
    FileExists(name, result);
    EXPECT_EQ(result, 0) << name;
  }
}

TEST_F(DosFiles, OpenFailuresLeaveTheHandle) {
  dir_.MakeDir("WORLD.SC1");
  ASSERT_EQ(mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string name;
    int access;
    int error;
  };
  const Case cases[] = {
      {"MISSING.AD1", 0, 2}, {"NODIR\\CONFIG.AD1", 0, 3}, {"", 0, 3},
      {"WORLD.SC1", 0, 5},   {"WORLD.SC1", 2, 5},         {"PIPE", 1, 5},
      {"PIPE", 0, 5},        {"CONFIG.AD1", 3, 12},       {"Q:CONFIG.AD1", 0, 15},
  };
  for (const Case& c : cases) {
    int handle = 1234;
    int error = 0;
    FileOpen(c.name, c.access, 0, handle, error);
    EXPECT_EQ(error, c.error) << c.name << " access " << c.access;
    EXPECT_EQ(handle, 1234) << c.name;
  }
}

// Sets or clears the immutable flag, which stops even root from writing.
bool SetImmutable(const std::filesystem::path& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

TEST_F(DosFiles, ReadOnlyFileRefusesWriting) {
  const auto path = dir_.path() / "config.ad1";
  const bool root = geteuid() == 0;
  if (root) {
    if (!SetImmutable(path, true)) GTEST_SKIP() << "no immutable flag on this file system";
  } else {
    chmod(path.c_str(), 0444);
  }
  for (int access : {1, 2}) {
    int handle = 1234;
    int error = 0;
    FileOpen("CONFIG.AD1", access, 0, handle, error);
    EXPECT_EQ(error, 5) << access;
    EXPECT_EQ(handle, 1234);
  }
  EXPECT_EQ(FileExists("CONFIG.AD1"), -1);
  if (root) SetImmutable(path, false);
}

TEST_F(DosFiles, OpenedHandleBlocksAndIsClosedOnExec) {
  const int handle = Open("CONFIG.AD1", 2);
  EXPECT_EQ(fcntl(handle, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(fcntl(handle, F_GETFL) & O_ACCMODE, O_RDWR);
  FileClose(handle);
  EXPECT_EQ(fcntl(handle, F_GETFD), -1);
}

TEST_F(DosFiles, ShortReadKeepsTheRestOfTheBuffer) {
  const int handle = Open("CONFIG.AD1", 0);
  FileSeek(handle, 32L);  // 5 bytes before the end
  std::string buffer(12, '.');
  int count = -1;
  int error = 0;
  FileRead(handle, buffer, count, error);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(buffer, "VWXYZ.......");
  FileRead(handle, buffer, count, error);  // at the end: nothing moves
  EXPECT_EQ(count, 0);
  EXPECT_EQ(error, -1);
  FileClose(handle);
}

TEST_F(DosFiles, SeekCountsFromOne) {
  const int handle = Open("CONFIG.AD1", 0);
  struct Case {
    long position;
    const char* bytes;
  };
  const Case cases[] = {{1, "01"}, {24, "NO"}, {35, "YZ"}};
  for (const Case& c : cases) {
    FileSeek(handle, c.position);
    std::string buffer(2, ' ');
    int count = 0;
    int error = -2;
    FileRead(handle, buffer, count, error);
    EXPECT_EQ(buffer, c.bytes) << c.position;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(count, 2);
  }
  FileSeek(handle, 11L);
  FileSeek(handle, 0L);  // before the start: ignored
  EXPECT_EQ(FilePos(handle), 11);
  FileSeekRelative(handle, -3L);
  long pos = 0;
  FilePos(handle, pos);
  EXPECT_EQ(pos, 8);
  FileSeekRecord(handle, 4, 3);
  EXPECT_EQ(FilePos(handle), 9);
  FileSeekEnd(handle);
  EXPECT_EQ(FilePos(handle), 37);
  FileClose(handle);
}

TEST_F(DosFiles, SizeKeepsThePosition) {
  const int handle = Open("CONFIG.AD1", 0);
  FileSeek(handle, 24L);
  long size = 0;
  FileSize(handle, size);
  EXPECT_EQ(size, 36);
  EXPECT_EQ(FileSize(handle), 36);
  std::string buffer(2, ' ');
  int count = 0;
  int error = 0;
  FileRead(handle, buffer, count, error);
  EXPECT_EQ(buffer, "NO");
  FileClose(handle);
  size = 99;
  FileSize(-1, size);
  EXPECT_EQ(size, 0);
}

TEST_F(DosFiles, SizeOfAHugeFileIsHeldAtTheLargestLong) {
  const int fd = open((dir_.path() / "huge.sc1").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);  // sparse: takes no disk space
  close(fd);
  const int handle = Open("HUGE.SC1", 0);
  FileSeek(handle, 43L);
  EXPECT_EQ(FileSize(handle), 2147483647L);
  EXPECT_EQ(FilePos(handle), 43);
  FileClose(handle);
}

TEST_F(DosFiles, WritesInPlace) {
  const int handle = Open("CONFIG.AD1", 2);
  FileSeek(handle, 23L);
  int count = 0;
  int error = 0;
  FileWrite(handle, std::string("\x10\x27", 2), count, error);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(error, 0);
  FileWrite(handle, "", count, error);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(error, -1);
  FileClose(handle);
  std::string expected = kRecord;
  expected.replace(22, 2, "\x10\x27");
  EXPECT_EQ(dir_.Read("config.ad1"), expected);
}

TEST_F(DosFiles, EmptyWriteLeavesTheLength) {
  const int handle = Open("CONFIG.AD1", 1);
  FileSeek(handle, 3L);
  int count = 5;
  int error = 5;
  FileWrite(handle, "", count, error);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(error, -1);
  FileClose(handle);
  EXPECT_EQ(dir_.Read("config.ad1"), kRecord);
}

TEST_F(DosFiles, FailedTransfersGiveDosNumbers) {
  const int reader = Open("CONFIG.AD1", 0);
  int count = 9;
  int error = 0;
  FileWrite(reader, "x", count, error);
  EXPECT_EQ(error, 6);  // not open for writing
  EXPECT_EQ(count, 0);
  FileClose(reader);
  std::string buffer(4, ' ');
  FileRead(-1, buffer, count, error);
  EXPECT_EQ(error, 6);
  EXPECT_EQ(buffer, "    ");
}

TEST_F(DosFiles, FullDeviceMakesAWriteShort) {
  std::filesystem::remove(dir_.path() / "config.ad1");
  std::filesystem::create_symlink("/dev/full", dir_.path() / "CONFIG.AD1");
  EXPECT_EQ(FileExists("CONFIG.AD1"), -1);
  const int handle = Open("CONFIG.AD1", 2);
  int count = 9;
  int error = 0;
  FileWrite(handle, "MEMORY", count, error);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(count, 0);
  FileClose(handle);
}

TEST_F(DosFiles, NullDeviceReadsNothing) {
  std::filesystem::create_symlink("/dev/null", dir_.path() / "empty.sc1");
  const int handle = Open("EMPTY.SC1", 0);
  std::string buffer = "keep";
  int count = 9;
  int error = 0;
  FileRead(handle, buffer, count, error);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(buffer, "keep");
  FileClose(handle);
}

TEST_F(DosFiles, ATerminalBehindANameNeverWaitsForInput) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  char slave_name[64] = {};
  ASSERT_EQ(ttyname_r(slave, slave_name, sizeof slave_name), 0);
  std::filesystem::create_symlink(slave_name, dir_.path() / "tty.sc1");
  const int handle = Open("TTY.SC1", 0);
  std::string buffer(30, ' ');
  int count = 9;
  int error = 0;
  // Nothing was typed: the read comes back at once instead of waiting.
  FileRead(handle, buffer, count, error);
  EXPECT_NE(error, 0);
  EXPECT_EQ(buffer, std::string(30, ' '));
  FileClose(handle);
  close(slave);
  close(master);
}

TEST_F(DosFiles, SocketIsRefused) {
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = (dir_.path() / "sock").string();
  ASSERT_LT(path.size(), sizeof(addr.sun_path));
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  int handle = 1234;
  int error = 0;
  FileOpen("SOCK", 0, 0, handle, error);
  EXPECT_EQ(error, 5);
  EXPECT_EQ(handle, 1234);
  close(sock);
}

TEST_F(DosFiles, LongPathOpens) {
  const std::string deep = std::string(70, 'q') + "/" + std::string(70, 'r');
  dir_.MakeDir(deep);
  dir_.Write(deep + "/config.ad1", "deep");
  const std::string name = dir_.Dos(deep + "/CONFIG.AD1");
  ASSERT_GT(name.size(), 79u);
  const int handle = Open(name, 0);
  std::string buffer(4, ' ');
  int count = 0;
  int error = 0;
  FileRead(handle, buffer, count, error);
  EXPECT_EQ(buffer, "deep");
  FileClose(handle);
}

TEST_F(DosFiles, CreateAndTruncateDoWhatTheySay) {
  int handle = -5;
  int error = -5;
  FileCreate(dir_.Dos("NEW.SC1"), 0, handle, error);
  ASSERT_EQ(error, 0);
  int count = 0;
  FileWrite(handle, "abcdef", count, error);
  FileTruncate(handle, 2L, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(FilePos(handle), 3);
  FileClose(handle);
  EXPECT_EQ(dir_.Read("NEW.SC1"), "ab");

  handle = -5;
  FileCreate("config.AD1", 0, handle, error);  // an existing file is emptied
  ASSERT_EQ(error, 0);
  FileClose(handle);
  EXPECT_EQ(dir_.Read("config.ad1"), "");

  for (const std::string& name : {std::string(""), std::string("NODIR\\NEW.SC1")}) {
    handle = -5;
    FileCreate(name, 0, handle, error);
    EXPECT_EQ(error, 3) << name;
    EXPECT_EQ(handle, -5);
  }
}

}  // namespace
}  // namespace keldar
