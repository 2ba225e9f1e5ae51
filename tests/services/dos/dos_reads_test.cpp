// A file's size and the bytes at a position, and a file's size alone, read by name in one
// step: each gives what the handle services give for the same opening, size, seek, read and
// close, whatever the name leads to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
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

}  // namespace
}  // namespace keldar
