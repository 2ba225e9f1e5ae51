// The directory given at start becomes the working directory, or is refused with its cause.
#include "services/core/start_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace keldar {
namespace {

namespace fs = std::filesystem;

// Entering a directory moves the whole process, so each case first goes back to the temporary
// directory; otherwise ".." or "no-such-dir" would be looked up from wherever the case before it
// ended.
TEST(StartDirectory, EntersADirectoryAndRefusesWhatIsNone) {
  testing::TempDir dir;
  dir.MakeDir("fs4");
  dir.Write("FS4.EXE", "MZ");
  struct Case {
    const char* label;
    std::string path;
    std::string error;  // empty: entered
  };
  const Case cases[] = {
      {"a directory by its whole path", (dir.path() / "fs4").string(), ""},
      {"a directory by a relative path", "..", ""},
      {"a missing directory", "no-such-dir", "no-such-dir: No such file or directory"},
      {"a missing parent", "no/such/dir", "no/such/dir: No such file or directory"},
      {"a file", (dir.path() / "FS4.EXE").string(),
       (dir.path() / "FS4.EXE").string() + ": Not a directory"},
      {"an empty name", "", ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::current_path(dir.path());
    const std::optional<std::string> error = EnterStartDirectory(c.path);
    EXPECT_EQ(error.has_value(), !c.error.empty());
    EXPECT_EQ(error.value_or(""), c.error);
    // A refused path must leave the working directory where it was. For an entered one,
    // canonical() takes out the ".." so that the two paths compare equal, and joining an absolute
    // c.path to dir.path() gives c.path alone.
    const fs::path expected = c.error.empty() ? fs::canonical(dir.path() / c.path) : dir.path();
    EXPECT_EQ(fs::current_path(), expected);
  }
}

}  // namespace
}  // namespace keldar
