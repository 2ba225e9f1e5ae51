#include "services/dos/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/fault_files.h"
#include "support/immutable_flag.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

// Positions count from 1, so position p holds kRecord[p - 1]: 11 is 'A' and 24 is 'N'.
constexpr char kRecord[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 36 bytes

// A write's result as DOS numbers it: the count, and 0 when all bytes went in, -1 when
// fewer did, else the failure's DOS number.
struct Written {
  int count = 0;
  int error = 0;
  bool operator==(const Written&) const = default;
};
Written AsDosNumbers(const DosResult<int>& written, std::size_t size) {
  if (!written) return {0, written.error()};
  return {*written, *written == static_cast<int>(size) ? 0 : -1};
}
void PrintTo(const Written& w, std::ostream* os) {
  *os << "{" << w.count << ", " << w.error << "}";
}

// The count includes the descriptor that the directory iterator itself has open, so it only has
// meaning when compared with another count from here.
int OpenFds() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

class DosHandles : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("config.ad1", kRecord); }

  // Reports a failed open without ending the test, since gtest's ASSERT macros work only in
  // functions returning void. The value -77 is no descriptor, so later calls with it cannot touch
  // another file.
  int Open(const std::string& name, int access) {
    const DosResult<int> opened = dos_.FileOpen(name, access, 0);
    EXPECT_EQ(opened.error(), 0) << name;
    return opened.ok() ? *opened : -77;
  }

  keldar::testing::TempDir dir_;
  HostFiles host_;
  HeldDirectory directory_{host_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{host_, directory_};
};

TEST_F(DosHandles, ExistsOpensAndClosesAgain) {
  const int before = OpenFds();
  EXPECT_EQ(dos_.FileExists("CONFIG.AD1"), 0);
  EXPECT_EQ(dos_.FileExists("config.ad1"), 0);
  EXPECT_EQ(dos_.FileExists(std::string("CONFIG.AD1\0", 11)), 0);
  EXPECT_EQ(OpenFds(), before);
  dir_.MakeDir("SUB");
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {{"MISSING.AD1", 2},
                        {"", 3},
                        {"SUB", 5},
                        {"C:\\CONFIG.AD1", 15},
                        {std::string("\0x", 2), 3},
                        {dir_.Dos("CONFIG.AD1"), 3}};
  for (const Case& c : cases) EXPECT_EQ(dos_.FileExists(c.name), c.error) << c.name;
  EXPECT_EQ(OpenFds(), before);
}

TEST_F(DosHandles, OpenFailuresGiveNoHandle) {
  dir_.MakeDir("WORLD.SC1");
  ASSERT_EQ(mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string name;
    int access;
    int error;
  };
  const Case cases[] = {
      {"MISSING.AD1", 0, 2},   {"NODIR\\CONFIG.AD1", 0, 3}, {"", 0, 3},
      {"WORLD.SC1", 0, 5},     {"WORLD.SC1", 2, 5},         {"PIPE", 1, 5},
      {"PIPE", 0, 5},          {"CONFIG.AD1", 3, 12},       {"Q:CONFIG.AD1", 0, 15},
      {"Z:MISSING.AD1", 0, 2},
  };
  const int before = OpenFds();
  for (const Case& c : cases) {
    const DosResult<int> opened = dos_.FileOpen(c.name, c.access, 0);
    EXPECT_FALSE(opened.ok()) << c.name << " access " << c.access;
    EXPECT_EQ(opened.error(), c.error) << c.name << " access " << c.access;
  }
  EXPECT_EQ(OpenFds(), before);
}

// Writing refused as a read-only file refuses it, with error 5 for both write accesses, while
// reading still works.
bool RefusesWriting(DosFiles& dos) {
  for (int access : {1, 2}) {
    const DosResult<int> opened = dos.FileOpen("CONFIG.AD1", access, 0);
    if (opened.ok() || opened.error() != 5) return false;
  }
  return dos.FileExists("CONFIG.AD1") == 0;
}

TEST_F(DosHandles, ReadOnlyFileRefusesWriting) {
  const auto path = dir_.path() / "config.ad1";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_TRUE(RefusesWriting(dos_));
  } else if (testing::SetImmutable(path, true)) {
    // The immutable flag stops even root from writing.
    EXPECT_TRUE(RefusesWriting(dos_));
    testing::SetImmutable(path, false);
  } else {
    // Root writes to a read-only file: the check runs as a user without privileges.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      _exit(dropped && RefusesWriting(dos_) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    chmod(dir_.path().c_str(), 0700);
  }
}

// An update's open takes only a regular file of a file system that stores files, opened as
// FileOpen opens one; a device, a pipe (without waiting for its other end), a socket, a
// kernel's interface under /proc and a directory are refused, and nothing is left open.
TEST_F(DosHandles, AnUpdatesOpenTakesOnlyARegularFile) {
  dir_.MakeDir("SUB");
  ASSERT_EQ(mkfifo((dir_.path() / "PIPE").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir_.path() / "NULL.AD1");
  std::filesystem::create_symlink("/dev/zero", dir_.path() / "ZERO.AD1");
  std::filesystem::create_symlink("/proc/sys/kernel/ostype", dir_.path() / "SYSCTL.AD1");
  std::filesystem::create_symlink("/proc/self/status", dir_.path() / "PROC.AD1");
  std::filesystem::create_symlink("config.ad1", dir_.path() / "LINK.AD1");
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (dir_.path() / "SOCKET").string();
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    std::string name;
    int access;
    int error;
    int cause;
  };
  const Case cases[] = {
      {"NULL.AD1", 2, 26, 0},
      {"ZERO.AD1", 2, 26, 0},
      {"PIPE", 1, 26, 0},
      {"PIPE", 2, 26, 0},
      {"SOCKET", 2, 26, 0},
      {"SYSCTL.AD1", 2, 26, 0},
      {"PROC.AD1", 2, 26, 0},
      {"SUB", 2, 5, EISDIR},
      {"MISSING.AD1", 2, 2, ENOENT},
      {"CONFIG.AD1", 3, 12, EINVAL},
  };
  const int before = OpenFds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " access " + std::to_string(c.access));
    const DosResult<int> opened = dos_.FileOpenRegular(c.name, c.access);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), c.error);
    EXPECT_EQ(opened.cause(), c.cause);
  }
  EXPECT_EQ(OpenFds(), before);
  EXPECT_EQ(DosErrorText(26), "Not a regular file");
  for (const std::string name : {"CONFIG.AD1", "LINK.AD1"}) {
    SCOPED_TRACE(name);
    const DosResult<int> opened = dos_.FileOpenRegular(name, kAccessReadWrite);
    ASSERT_TRUE(opened.ok());
    EXPECT_NE(fcntl(*opened, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(fcntl(*opened, F_GETFL) & O_ACCMODE, O_RDWR);
    dos_.FileClose(*opened);
  }
  close(listening);
}

// A file opened to be read and closed at once is refused as FileOpen refuses it, and its
// handle, left non-blocking, reads the file and takes its locks.
TEST_F(DosHandles, AReadOnceOpenRefusesAsFileOpenAndReads) {
  dir_.MakeDir("SUB");
  ASSERT_EQ(mkfifo((dir_.path() / "PIPE").c_str(), 0600), 0);
  struct Case {
    std::string name;
    int error;
    int cause;
  };
  const Case cases[] = {
      {"SUB", 5, EISDIR}, {"PIPE", 5, EINVAL}, {"MISSING.AD1", 2, ENOENT}, {"", 3, 0}};
  const int before = OpenFds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DosResult<int> opened = dos_.FileOpenToRead(c.name);
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), c.error);
    EXPECT_EQ(opened.cause(), c.cause);
  }
  EXPECT_EQ(OpenFds(), before);
  const DosResult<int> opened = dos_.FileOpenToRead("CONFIG.AD1");
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(fcntl(*opened, F_GETFL) & O_ACCMODE, O_RDONLY);
  EXPECT_NE(fcntl(*opened, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(dos_.FileLock(*opened, LockKind::Shared, 0), 0);
  const DosResult<BytesRead> read = dos_.FileReadAt(*opened, 1, std::string(4, ' '));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->buffer, std::string(kRecord).substr(0, 4));
  dos_.FileClose(*opened);
  EXPECT_EQ(OpenFds(), before);
}

// A handle is the host's own descriptor, so fcntl() can look at it directly, and fails with -1
// once FileClose has closed it.
TEST_F(DosHandles, OpenedHandleBlocksAndIsClosedOnExec) {
  const int handle = Open("CONFIG.AD1", 2);
  EXPECT_EQ(fcntl(handle, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(fcntl(handle, F_GETFL) & O_ACCMODE, O_RDWR);
  dos_.FileClose(handle);
  EXPECT_EQ(fcntl(handle, F_GETFD), -1);
}

TEST_F(DosHandles, ShortReadKeepsTheRestOfTheBuffer) {
  const int handle = Open("CONFIG.AD1", 0);
  dos_.FileSeek(handle, 32L);  // 5 bytes before the end
  // Fewer bytes than the buffer holds is DOS's error -1.
  const DosResult<BytesRead> read = dos_.FileRead(handle, std::string(12, '.'));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->count, 5);
  EXPECT_EQ(read->buffer, "VWXYZ.......");
  const DosResult<BytesRead> at_end = dos_.FileRead(handle, read->buffer);  // nothing moves
  ASSERT_TRUE(at_end);
  EXPECT_EQ(at_end->count, 0);
  EXPECT_EQ(at_end->buffer, "VWXYZ.......");
  EXPECT_EQ(dos_.FileRead(handle, "").error(), -1);
  dos_.FileClose(handle);
}

TEST_F(DosHandles, SeekCountsFromOne) {
  const int handle = Open("CONFIG.AD1", 0);
  struct Case {
    long position;
    const char* bytes;
  };
  const Case cases[] = {{1, "01"}, {24, "NO"}, {35, "YZ"}};
  for (const Case& c : cases) {
    dos_.FileSeek(handle, c.position);
    const DosResult<BytesRead> read = dos_.FileRead(handle, std::string(2, ' '));
    ASSERT_TRUE(read) << c.position;
    EXPECT_EQ(read->buffer, c.bytes) << c.position;
    EXPECT_EQ(read->count, 2);
  }
  dos_.FileSeek(handle, 11L);
  dos_.FileSeek(handle, 0L);  // before the start: ignored
  EXPECT_EQ(*dos_.FilePos(handle), 11);
  dos_.FileSeekRelative(handle, -3L);
  EXPECT_EQ(*dos_.FilePos(handle), 8);
  dos_.FileSeekRecord(handle, 4, 3);
  EXPECT_EQ(*dos_.FilePos(handle), 9);
  dos_.FileSeekEnd(handle);
  EXPECT_EQ(*dos_.FilePos(handle), 37);
  dos_.FileClose(handle);
  EXPECT_EQ(dos_.FilePos(handle).error(), 6);
}

TEST_F(DosHandles, SizeKeepsThePosition) {
  const int handle = Open("CONFIG.AD1", 0);
  dos_.FileSeek(handle, 24L);
  EXPECT_EQ(*dos_.FileSize(handle), 36);
  EXPECT_EQ(*dos_.FileSize(handle), 36);
  EXPECT_EQ(dos_.FileRead(handle, std::string(2, ' '))->buffer, "NO");
  dos_.FileClose(handle);
  EXPECT_EQ(dos_.FileSize(-1).error(), 6);
}

TEST_F(DosHandles, SizeOfAHugeFileIsHeldAtTheLargestLong) {
  const int fd = open((dir_.path() / "huge.sc1").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);  // sparse: takes no disk space
  close(fd);
  const int handle = Open("HUGE.SC1", 0);
  dos_.FileSeek(handle, 43L);
  EXPECT_EQ(*dos_.FileSize(handle), 2147483647L);
  EXPECT_EQ(*dos_.FilePos(handle), 43);
  dos_.FileClose(handle);
}

TEST_F(DosHandles, EveryWayToASizeMeetsTheCapAtTheSameByte) {
  struct Case {
    long long bytes;
    long size;
  };
  const Case cases[] = {
      {2147483646LL, 2147483646L}, {2147483647LL, 2147483647L}, {2147483648LL, 2147483647L}};
  for (const Case& c : cases) {
    const int fd = open((dir_.path() / "edge.sc1").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, c.bytes), 0);  // sparse: takes no disk space
    close(fd);
    const int handle = Open("EDGE.SC1", 0);
    EXPECT_EQ(*dos_.FileSize(handle), c.size) << c.bytes;
    dos_.FileClose(handle);
    const DosResult<long> entry_size = dos_.FileSizeOf("EDGE.SC1");
    ASSERT_TRUE(entry_size) << c.bytes;
    EXPECT_EQ(*entry_size, c.size) << c.bytes;
    const DosResult<FileHead> head = dos_.ReadFileHead("EDGE.SC1", 1, "x");
    ASSERT_TRUE(head) << c.bytes;
    EXPECT_EQ(head->size, c.size) << c.bytes;
    ASSERT_EQ(dos_.FindFirst("EDGE.SC1", 0), 0);
    EXPECT_EQ(dos_.FoundSize(), c.size) << c.bytes;
    long listed = -1;
    EXPECT_TRUE(dos_.SearchPatterns({"EDGE.SC1"}, 0, true, [&](const FoundFile& f) {
      listed = f.size;
      return false;
    }));
    EXPECT_EQ(listed, c.size) << c.bytes;
  }
}

TEST_F(DosHandles, WritesInPlace) {
  const int handle = Open("CONFIG.AD1", 2);
  dos_.FileSeek(handle, 23L);
  EXPECT_EQ(*dos_.FileWrite(handle, std::string("\x10\x27", 2)), 2);
  EXPECT_EQ(dos_.FileWrite(handle, "").error(), -1);
  dos_.FileClose(handle);
  std::string expected = kRecord;
  expected.replace(22, 2, "\x10\x27");
  EXPECT_EQ(dir_.Read("config.ad1"), expected);
}

TEST_F(DosHandles, EmptyWriteLeavesTheLength) {
  const int handle = Open("CONFIG.AD1", 1);
  dos_.FileSeek(handle, 3L);
  EXPECT_EQ(dos_.FileWrite(handle, "").error(), -1);
  EXPECT_EQ(*dos_.FilePos(handle), 3);
  dos_.FileClose(handle);
  EXPECT_EQ(dir_.Read("config.ad1"), kRecord);
}

TEST_F(DosHandles, FailedTransfersGiveDosNumbers) {
  const int reader = Open("CONFIG.AD1", 0);
  const DosResult<int> written = dos_.FileWrite(reader, "x");  // not open for writing
  EXPECT_EQ(written.error(), 6);
  EXPECT_EQ(written.cause(), EBADF);
  dos_.FileClose(reader);
  const DosResult<BytesRead> read = dos_.FileRead(-1, std::string(4, ' '));
  EXPECT_EQ(read.error(), 6);
  EXPECT_EQ(read.cause(), EBADF);
}

TEST_F(DosHandles, FullDeviceMakesAWriteShort) {
  std::filesystem::remove(dir_.path() / "config.ad1");
  std::filesystem::create_symlink("/dev/full", dir_.path() / "CONFIG.AD1");
  EXPECT_EQ(dos_.FileExists("CONFIG.AD1"), 0);
  const int handle = Open("CONFIG.AD1", 2);
  // None of the six bytes went in: DOS's error -1, not a failure.
  EXPECT_EQ(*dos_.FileWrite(handle, "MEMORY"), 0);
  dos_.FileClose(handle);
}

TEST_F(DosHandles, NullDeviceReadsNothing) {
  std::filesystem::create_symlink("/dev/null", dir_.path() / "empty.sc1");
  const int handle = Open("EMPTY.SC1", 0);
  const DosResult<BytesRead> read = dos_.FileRead(handle, "keep");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->count, 0);
  EXPECT_EQ(read->buffer, "keep");
  dos_.FileClose(handle);
}

TEST_F(DosHandles, ATerminalBehindANameNeverWaitsForInput) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  char slave_name[64] = {};
  ASSERT_EQ(ttyname_r(slave, slave_name, sizeof slave_name), 0);
  std::filesystem::create_symlink(slave_name, dir_.path() / "tty.sc1");
  const int handle = Open("TTY.SC1", 0);
  // Nothing was typed: the read comes back at once instead of waiting.
  const DosResult<BytesRead> read = dos_.FileRead(handle, std::string(30, ' '));
  EXPECT_FALSE(read);
  EXPECT_EQ(read.cause(), EAGAIN);
  dos_.FileClose(handle);
  close(slave);
  close(master);
}

TEST_F(DosHandles, SocketIsRefused) {
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = (dir_.path() / "sock").string();
  // The copy below includes the closing zero, so the path has to be shorter than the array. bind()
  // then creates the socket's file under that name.
  ASSERT_LT(path.size(), sizeof(addr.sun_path));
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  const DosResult<int> opened = dos_.FileOpen("SOCK", 0, 0);
  EXPECT_FALSE(opened.ok());
  // Linux answers the open of a socket's file with ENXIO, which by the errno table would be 21;
  // the service gives 5, as it does for directories and pipes.
  EXPECT_EQ(opened.error(), 5);
  close(sock);
}

// A directory whose path is longer than DOS's 79 characters holds its files all the same.
TEST_F(DosHandles, ADeepDirectoryIsHeld) {
  const std::string deep = std::string(70, 'q') + "/" + std::string(70, 'r');
  dir_.MakeDir(deep);
  dir_.Write(deep + "/config.ad1", "deep");
  ASSERT_GT(dir_.Dos(deep + "/CONFIG.AD1").size(), 79u);
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named(deep);
  ASSERT_TRUE(opening);
  HeldDirectory directory(host_, std::move(*opening));
  DosFiles dos(host_, directory);
  const DosResult<int> opened = dos.FileOpen("CONFIG.AD1", kAccessRead, 0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(dos.FileRead(*opened, std::string(4, ' '))->buffer, "deep");
  dos.FileClose(*opened);
}

TEST_F(DosHandles, CreateAndTruncateDoWhatTheySay) {
  const DosResult<int> created = dos_.FileCreate("NEW.SC1", 0);
  ASSERT_EQ(created.error(), 0);
  dos_.FileWrite(*created, "abcdef");
  EXPECT_EQ(dos_.FileTruncate(*created, 2L), 0);
  EXPECT_EQ(*dos_.FilePos(*created), 3);
  dos_.FileClose(*created);
  EXPECT_EQ(dir_.Read("NEW.SC1"), "ab");

  const DosResult<int> emptied = dos_.FileCreate("config.AD1", 0);  // an existing file
  ASSERT_EQ(emptied.error(), 0);
  dos_.FileClose(*emptied);
  EXPECT_EQ(dir_.Read("config.ad1"), "");

  for (const std::string& name : {std::string(""), std::string("NODIR\\NEW.SC1")}) {
    const DosResult<int> refused = dos_.FileCreate(name, 0);
    EXPECT_FALSE(refused.ok()) << name;
    EXPECT_EQ(refused.error(), 3) << name;
  }
}

// Why an open failed, in the host's words: each failure carries the errno it came from,
// and one that came from no call of the host's carries none.
TEST_F(DosHandles, EachFailedOpenCarriesItsCause) {
  dir_.MakeDir("WORLD.SC1");
  ASSERT_EQ(mkfifo((dir_.path() / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("gone", dir_.path() / "dead.sc1");
  struct Case {
    std::string name;
    int access;
    int error;
    int cause;
  };
  std::vector<Case> cases = {{"WORLD.SC1", kAccessRead, 5, EISDIR},
                             {"MISSING.AD1", kAccessRead, 2, ENOENT},
                             {"DEAD.SC1", kAccessRead, 2, ENOENT},
                             {"PIPE", kAccessRead, 5, EINVAL},
                             {"", kAccessRead, 3, 0},
                             {"CONFIG.AD1", 3, 12, EINVAL}};
  if (geteuid() != 0) {
    chmod((dir_.path() / "config.ad1").c_str(), 0444);
    cases.push_back({"CONFIG.AD1", kAccessWrite, 5, EACCES});
  }
  for (const Case& c : cases) {
    const DosResult<int> opened = dos_.FileOpen(c.name, c.access, 0);
    EXPECT_FALSE(opened.ok()) << c.name;
    EXPECT_EQ(opened.error(), c.error) << c.name;
    EXPECT_EQ(opened.cause(), c.cause) << c.name;
  }
}

// A host whose writes move at most two bytes each: a write that comes up short is carried
// on from where it ended until every byte is in.
class TwoBytesAtATime : public HostFiles {
 public:
  // Hands on at most two bytes and returns what the host wrote, so the caller sees a short write
  // that is no error.
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    ++writes;
    return HostFiles::Write(fd, data, size < 2 ? size : 2);
  }
  int writes = 0;
};

TEST_F(DosHandles, AShortHostWriteIsCarriedOn) {
  TwoBytesAtATime host;
  HeldDirectory directory(host, DirectoryOpening::WorkingDirectory());
  DosFiles dos(host, directory);
  const DosResult<int> opened = dos.FileOpen("CONFIG.AD1", kAccessReadWrite, 0);
  ASSERT_TRUE(opened.ok());
  dos.FileSeek(*opened, 2L);
  EXPECT_EQ(*dos.FileWrite(*opened, "abcde"), 5);
  EXPECT_EQ(host.writes, 3);
  EXPECT_EQ(*dos.FilePos(*opened), 7);
  dos.FileClose(*opened);
  std::string expected = kRecord;
  expected.replace(1, 5, "abcde");
  EXPECT_EQ(dir_.Read("config.ad1"), expected);
}

// Writes failing on cue: the bytes a failing write got in stay written, its result says
// how many, and the writes around it go through.
TEST_F(DosHandles, WritesFailOnCue) {
  struct Case {
    const char* label;
    int nth, err, moved, count;
    std::vector<Written> results;  // of four writes of "abcd", one after another
    std::string written;           // what the four leave at the file's start
  };
  const Case cases[] = {
      {"NothingMoves", 1, EIO, 0, 1, {{0, 21}, {4, 0}, {4, 0}, {4, 0}}, "abcdabcdabcd"},
      {"PartMoves", 2, EIO, 3, 1, {{4, 0}, {3, -1}, {4, 0}, {4, 0}}, "abcdabcabcdabcd"},
      {"AllMoves", 1, EIO, 4, 1, {{4, 0}, {4, 0}, {4, 0}, {4, 0}}, "abcdabcdabcdabcd"},
      {"TwoInARow", 2, EIO, 1, 2, {{4, 0}, {1, -1}, {1, -1}, {4, 0}}, "abcdaaabcd"},
      {"DiskFull", 3, ENOSPC, 0, 1, {{4, 0}, {4, 0}, {0, -1}, {4, 0}}, "abcdabcdabcd"},
      {"Cleared", 0, EIO, 0, 1, {{4, 0}, {4, 0}, {4, 0}, {4, 0}}, "abcdabcdabcdabcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dir_.Write("config.ad1", "");
    FaultFiles files;
    files.FailNthWrite(1, EIO, 0);  // replaced by the case's own fault
    files.FailNthWrite(c.nth, c.err, c.moved, c.count);
    HeldDirectory directory(files, DirectoryOpening::WorkingDirectory());
    DosFiles dos(files, directory);
    const DosResult<int> opened = dos.FileOpen("CONFIG.AD1", kAccessWrite, 0);
    ASSERT_TRUE(opened.ok());
    std::vector<Written> results;
    for (int i = 0; i < 4; ++i) results.push_back(AsDosNumbers(dos.FileWrite(*opened, "abcd"), 4));
    dos.FileClose(*opened);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(dir_.Read("config.ad1"), c.written);
  }
}

// A write and a read at a position: in one host write, wherever the file's position
// stands, which they leave where it was; the file grows past its end as for FileWrite.
TEST_F(DosHandles, WritesAndReadsAtAPositionLeaveThePosition) {
  const int h = Open("CONFIG.AD1", kAccessReadWrite);
  dos_.FileSeek(h, 3L);
  EXPECT_EQ(*dos_.FileWriteAt(h, 5, "xyz"), 3);
  EXPECT_EQ(*dos_.FilePos(h), 3);
  const DosResult<BytesRead> read = dos_.FileReadAt(h, 4, std::string(5, '.'));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->buffer, "3xyz7");
  EXPECT_EQ(read->count, 5);
  EXPECT_EQ(*dos_.FileWriteAt(h, 40, "end"), 3);
  EXPECT_EQ(*dos_.FileLength(h), 42);
  const DosResult<BytesRead> past = dos_.FileReadAt(h, 41, std::string(4, '.'));
  ASSERT_TRUE(past);
  EXPECT_EQ(past->buffer, "nd..");
  EXPECT_EQ(past->count, 2);  // fewer than asked: DOS's error -1
  EXPECT_EQ(dos_.FileWriteAt(h, 0, "a").error(), 12);
  EXPECT_EQ(dos_.FileReadAt(h, 0, "a").error(), 12);
  EXPECT_EQ(*dos_.FilePos(h), 3);
  dos_.FileClose(h);
  EXPECT_EQ(dos_.FileLength(h).error(), 6);
}

// A name leads to the file a handle has until another file is put in its place.
TEST_F(DosHandles, IdentityFollowsTheFileNotTheName) {
  const int h = Open("CONFIG.AD1", kAccessRead);
  ASSERT_TRUE(dos_.HandleStatus(h).ok());
  EXPECT_EQ(*dos_.NameIdentity("config.ad1"), dos_.HandleStatus(h)->identity);
  dir_.Write("NEW.AD1", "new");
  std::filesystem::rename(dir_.path() / "NEW.AD1", dir_.path() / "config.ad1");
  ASSERT_TRUE(dos_.NameIdentity("CONFIG.AD1").ok());
  EXPECT_NE(*dos_.NameIdentity("CONFIG.AD1"), dos_.HandleStatus(h)->identity);
  std::filesystem::remove(dir_.path() / "config.ad1");
  EXPECT_EQ(dos_.NameIdentity("CONFIG.AD1").error(), 2);
  dos_.FileClose(h);
}

// Two openings of one file: the second asks for its lock while the first holds one, of
// both kinds or a flock alone as another program may take it (or while the file system
// answers so), and waits 100 ms at most, in tries 20 ms apart.
TEST_F(DosHandles, LocksKeepOtherOpeningsOutForTheirWait) {
  struct Case {
    const char* label;
    std::optional<LockKind> first;  // by FileLock; none: the first opening holds no such lock
    int first_flock;                // a flock alone that the first opening holds, or 0
    LockKind second;
    int busy_tries;     // exclusive fcntl tries that find another program's lock
    int fcntl_refusal;  // every fcntl lock try fails so
    int flock_refusal;  // every flock try fails so
    int result;
    long long paused;  // nanoseconds
  };
  const Case cases[] = {
      {"TwoReaders", LockKind::Shared, 0, LockKind::Shared, 0, 0, 0, 0, 0},
      {"WriterAfterReader", LockKind::Shared, 0, LockKind::Exclusive, 0, 0, 0, 33, 100'000'000},
      {"ReaderAfterWriter", LockKind::Exclusive, 0, LockKind::Shared, 0, 0, 0, 33, 100'000'000},
      {"TwoWriters", LockKind::Exclusive, 0, LockKind::Exclusive, 0, 0, 0, 33, 100'000'000},
      {"ReleasedFirst", LockKind::Release, 0, LockKind::Exclusive, 0, 0, 0, 0, 0},
      {"HeldForThreeTries", std::nullopt, 0, LockKind::Exclusive, 3, 0, 0, 0, 60'000'000},
      {"NoLocksKept", std::nullopt, 0, LockKind::Exclusive, 0, ENOLCK, ENOLCK, 1, 0},
      {"NoSuchLocks", std::nullopt, 0, LockKind::Shared, 0, EINVAL, EINVAL, 1, 0},
      {"NotSupported", std::nullopt, 0, LockKind::Exclusive, 0, EOPNOTSUPP, EOPNOTSUPP, 1, 0},
      {"BadHandle", std::nullopt, 0, LockKind::Exclusive, 0, EBADF, 0, 6, 0},
      // Another program's flock keeps keldar out as its fcntl lock does.
      {"WriterAfterAFlockedWriter", std::nullopt, LOCK_EX, LockKind::Exclusive, 0, 0, 0, 33,
       100'000'000},
      {"ReaderAfterAFlockedWriter", std::nullopt, LOCK_EX, LockKind::Shared, 0, 0, 0, 33,
       100'000'000},
      {"WriterAfterAFlockedReader", std::nullopt, LOCK_SH, LockKind::Exclusive, 0, 0, 0, 33,
       100'000'000},
      {"ReaderAfterAFlockedReader", std::nullopt, LOCK_SH, LockKind::Shared, 0, 0, 0, 0, 0},
      // A file system that keeps only one of the kinds: that one keeps others out.
      {"FlocksWithoutFcntlLocks", std::nullopt, LOCK_EX, LockKind::Exclusive, 0, EINVAL, 0, 33,
       100'000'000},
      {"FcntlLocksWithoutFlocks", LockKind::Exclusive, 0, LockKind::Exclusive, 0, 0, ENOLCK, 33,
       100'000'000},
      {"OnlyFlocksAndNoOtherLock", std::nullopt, 0, LockKind::Exclusive, 0, EOPNOTSUPP, 0, 0, 0},
      {"OnlyFcntlLocksAndNoOtherLock", std::nullopt, 0, LockKind::Exclusive, 0, 0, EOPNOTSUPP, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FaultFiles files;
    HeldDirectory directory(files, DirectoryOpening::WorkingDirectory());
    DosFiles dos(files, directory);
    const DosResult<int> first = dos.FileOpen("CONFIG.AD1", kAccessReadWrite, 0);
    const DosResult<int> second = dos.FileOpen("CONFIG.AD1", kAccessReadWrite, 0);
    ASSERT_TRUE(first.ok() && second.ok());
    if (c.first) {
      if (*c.first == LockKind::Release) {
        EXPECT_EQ(dos.FileLock(*first, LockKind::Exclusive, 0), 0);
      }
      EXPECT_EQ(dos.FileLock(*first, *c.first, 0), 0);
    }
    if (c.first_flock != 0) {
      ASSERT_EQ(flock(*first, c.first_flock | LOCK_NB), 0);
    }
    files.WriteLockBusyFor(c.busy_tries);
    files.RefuseFcntlLocks(c.fcntl_refusal);
    files.RefuseFlocks(c.flock_refusal);
    EXPECT_EQ(dos.FileLock(*second, c.second, 100), c.result);
    EXPECT_EQ(files.PausedNanos(), c.paused);
    dos.FileClose(*first);
    dos.FileClose(*second);
  }
}

// While another program's flock keeps keldar waiting, keldar holds no fcntl lock of its own
// that would keep a third program out; once its lock is had, both kinds keep others out.
TEST_F(DosHandles, AWaitForAnotherProgramsFlockHoldsNoLockMeanwhile) {
  const int flocked = Open("CONFIG.AD1", kAccessReadWrite);
  const int waiting = Open("CONFIG.AD1", kAccessReadWrite);
  const int third = Open("CONFIG.AD1", kAccessReadWrite);
  ASSERT_EQ(flock(flocked, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(dos_.FileLock(waiting, LockKind::Exclusive, 40), 33);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  EXPECT_EQ(fcntl(third, F_OFD_SETLK, &whole), 0);
  whole.l_type = F_UNLCK;
  fcntl(third, F_OFD_SETLK, &whole);
  dos_.FileClose(flocked);
  EXPECT_EQ(dos_.FileLock(waiting, LockKind::Exclusive, 0), 0);
  whole.l_type = F_RDLCK;
  EXPECT_NE(fcntl(third, F_OFD_SETLK, &whole), 0);
  EXPECT_NE(flock(third, LOCK_SH | LOCK_NB), 0);
  dos_.FileClose(waiting);
  dos_.FileClose(third);
}

// Closing the handle ends its lock.
TEST_F(DosHandles, ALockEndsWithItsHandle) {
  const int first = Open("CONFIG.AD1", kAccessReadWrite);
  const int second = Open("CONFIG.AD1", kAccessReadWrite);
  EXPECT_EQ(dos_.FileLock(first, LockKind::Exclusive, 0), 0);
  // With a wait of 0 a held lock is refused at once. The same call succeeds after the first handle
  // is closed, without any release in between.
  EXPECT_EQ(dos_.FileLock(second, LockKind::Exclusive, 0), 33);
  dos_.FileClose(first);
  EXPECT_EQ(dos_.FileLock(second, LockKind::Exclusive, 0), 0);
  dos_.FileClose(second);
}

}  // namespace
}  // namespace keldar
