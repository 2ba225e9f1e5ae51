// A file's size and the bytes at a position, and a file's size alone, read by name in one
// step: each gives what the handle services give for the same opening, size, seek, read and
// close, whatever the name leads to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

// What a step of the handle services gives, to compare field by field. A read that fails
// leaves the buffer as it was.
struct Steps {
  int open_error = 0;
  int cause = 0;  // the errno of a failed open
  long size = 0;
  std::string buffer;
  int count = 0;
};

void PrintTo(const Steps& s, std::ostream* os) {
  *os << "{open " << s.open_error << " errno " << s.cause << ", size " << s.size << ", read '"
      << s.buffer << "' " << s.count << "}";
}

bool operator==(const Steps& a, const Steps& b) {
  return a.open_error == b.open_error && a.cause == b.cause && a.size == b.size &&
         a.buffer == b.buffer && a.count == b.count;
}

class DosReads : public ::testing::Test {
 protected:
  // The handle services, one step after another.
  Steps ByHandle(const std::string& name, long position, const std::string& buffer, bool read) {
    Steps steps;
    const DosResult<int> opened = dos_.FileOpen(name, kAccessRead, kShareCompatibility);
    if (!opened) {
      steps.open_error = opened.error();
      steps.cause = opened.cause();
      return steps;
    }
    steps.size = dos_.FileSize(*opened).value();
    if (read) {
      dos_.FileSeek(*opened, position);
      const DosResult<BytesRead> bytes = dos_.FileRead(*opened, buffer);
      steps.buffer = bytes ? bytes->buffer : buffer;
      steps.count = bytes ? bytes->count : 0;
    }
    dos_.FileClose(*opened);
    return steps;
  }

  Steps InOneStep(const std::string& name, long position, const std::string& buffer, bool read) {
    Steps steps;
    if (read) {
      const DosResult<FileHead> head = dos_.ReadFileHead(name, position, buffer);
      if (!head) {
        steps.open_error = head.error();
        steps.cause = head.cause();
        return steps;
      }
      steps.size = head->size;
      steps.buffer = head->read.buffer;
      steps.count = head->read.count;
    } else {
      const DosResult<long> size = dos_.FileSizeOf(name);
      if (!size) {
        steps.open_error = size.error();
        steps.cause = size.cause();
        return steps;
      }
      steps.size = *size;
    }
    return steps;
  }

  keldar::testing::TempDir dir_;
  HostFiles host_;
  HeldDirectory directory_{host_, DirectoryOpening::WorkingDirectory()};
  DosFiles dos_{host_, directory_};
};

TEST_F(DosReads, GiveWhatTheHandleServicesGive) {
  dir_.Write("LONG.SC1", std::string(42, '-') + "The text of a scenery, thirty+ characters");
  dir_.Write("SHORT.SC1", std::string(42, '-') + "cut");
  dir_.Write("EMPTY.SC1", "");
  dir_.Write("lower.sc1", std::string(42, '-') + "lower case");
  dir_.Write("Twin.sc1", std::string(42, '-') + "first twin");
  dir_.Write("twin.SC1", std::string(42, '-') + "second twin");
  dir_.MakeDir("DIR.SC1");
  ASSERT_EQ(mkfifo((dir_.path() / "PIPE.SC1").c_str(), 0644), 0);
  std::filesystem::create_symlink("LONG.SC1", dir_.path() / "LINK.SC1");
  std::filesystem::create_symlink("GONE.SC1", dir_.path() / "DEAD.SC1");
  std::filesystem::create_symlink("/dev/null", dir_.path() / "NULL.SC1");
  std::filesystem::create_symlink("/dev/zero", dir_.path() / "ZERO.SC1");
  const int fd = open((dir_.path() / "HUGE.SC1").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
  close(fd);

  const std::vector<std::string> names{"LONG.SC1",
                                       "SHORT.SC1",
                                       "EMPTY.SC1",
                                       "LOWER.SC1",
                                       "TWIN.SC1",
                                       "DIR.SC1",
                                       "PIPE.SC1",
                                       "LINK.SC1",
                                       "DEAD.SC1",
                                       "NULL.SC1",
                                       "ZERO.SC1",
                                       "HUGE.SC1",
                                       "GONE.SC1",
                                       "NODIR\\X",
                                       "",
                                       "C:X.SC1",
                                       "Z:LONG.SC1",
                                       "long.sc1",
                                       std::string("LONG.SC1\0x", 10)};
  struct Read {
    long position;
    std::string buffer;
  };
  const Read reads[] = {{43, std::string(30, ' ')},
                        {1, std::string(5, '.')},
                        {0, "ab"},
                        {-5, "abc"},
                        {60, std::string(30, '~')},
                        {43, ""}};
  for (const std::string& name : names) {
    for (const Read& r : reads) {
      SCOPED_TRACE(name + " at " + std::to_string(r.position));
      EXPECT_EQ(InOneStep(name, r.position, r.buffer, true),
                ByHandle(name, r.position, r.buffer, true));
    }
    SCOPED_TRACE(name + " size alone");
    EXPECT_EQ(InOneStep(name, 0, "", false), ByHandle(name, 0, "", false));
  }
}

// Whether a file may be read is told by its mode bits where they can tell and by the system
// elsewhere: the size alone and FileExists give what opening the file gives, for every
// mode, whether this process owns the file or not. Root may read everything, so where the
// tests run as root a child that has become another user asks as well.
using keldar::testing::kOtherUser;

struct AccessCase {
  const char* name;
  mode_t mode;
  bool owned;  // by the user who asks
};
constexpr AccessCase kAccessCases[] = {
    {"MINE644.DY1", 0644, true},   {"MINE400.DY1", 0400, true},   {"MINE200.DY1", 0200, true},
    {"MINE000.DY1", 0000, true},   {"MINE044.DY1", 0044, true},   {"THEIR644.DY1", 0644, false},
    {"THEIR640.DY1", 0640, false}, {"THEIR600.DY1", 0600, false}, {"THEIR004.DY1", 0004, false},
    {"THEIR000.DY1", 0000, false}};

// The cases whose size alone or FileExists differ from what opening them gives, each told on
// the error output: none when the rule holds.
int AccessMismatches(const std::filesystem::path& dir) {
  HostFiles host;
  DosResult<DirectoryOpening> opening = DirectoryOpening::Named(dir.string());
  if (!opening) return 100;
  HeldDirectory directory(host, std::move(*opening));
  DosFiles dos(host, directory);
  int mismatches = 0;
  for (const AccessCase& c : kAccessCases) {
    const DosResult<int> opened = dos.FileOpen(c.name, kAccessRead, kShareCompatibility);
    if (opened) dos.FileClose(*opened);
    const DosResult<long> size = dos.FileSizeOf(c.name);
    const int exists = dos.FileExists(c.name);
    const int open_error = opened ? 0 : opened.error();
    if (bool(size) != bool(opened) || (!size && size.error() != open_error) ||
        exists != open_error || (size && *size != 5)) {
      std::fprintf(stderr, "%s (uid %d): open %d, size %s, exists %d\n", c.name, int(geteuid()),
                   open_error, size ? std::to_string(*size).c_str() : "refused", exists);
      ++mismatches;
    }
  }
  return mismatches;
}

TEST(DosReadAccess, AFileCountsOnlyWhereItCouldBeOpenedForReading) {
  keldar::testing::TempDir dir;
  const bool root = geteuid() == 0;
  // The user who asks: this one, or the one a child of root becomes.
  const uid_t asker = root ? kOtherUser : geteuid();
  const uid_t someone_else = root ? 0 : kOtherUser;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  for (const AccessCase& c : kAccessCases) {
    dir.Write(c.name, "12345");
    const std::filesystem::path file = dir.path() / c.name;
    // Only root can give a file to another user: elsewhere "theirs" stays ours.
    if (root) {
      ASSERT_EQ(chown(file.c_str(), c.owned ? asker : someone_else, 0), 0) << c.name;
    }
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0) << c.name;
  }
  EXPECT_EQ(AccessMismatches(dir.path()), 0);
  if (!root) return;
  EXPECT_EQ(keldar::testing::StatusAsOtherUser([&] { return AccessMismatches(dir.path()); }), 0)
      << "as user " << kOtherUser;
}

}  // namespace
}  // namespace keldar
