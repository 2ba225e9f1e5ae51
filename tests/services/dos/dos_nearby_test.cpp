// The directories directly below the one worked on that hold a file of a DOS name: the
// places to suggest when the directory worked on lacks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/dos/dos_files.h"
#include "support/temp_dir.h"

namespace keldar {
namespace {

TEST(DosNearby, FindsTheDirectoriesBelowThatHoldTheFileInAnyCase) {
  keldar::testing::TempDir dir;
  dir.MakeDir("fs4");
  dir.Write("fs4/CONFIG.AD1", "record");
  dir.MakeDir("lower");
  dir.Write("lower/config.ad1", "record");
  dir.MakeDir("my fs4");
  dir.Write("my fs4/Config.Ad1", "record");
  std::filesystem::create_symlink("fs4", dir.path() / "linked");
  // Not a file of that name, or not one level down.
  dir.MakeDir("folder/CONFIG.AD1");
  dir.MakeDir("deep/fs4");
  dir.Write("deep/fs4/CONFIG.AD1", "record");
  dir.MakeDir("empty");
  dir.Write("CONFIG.AD1.txt", "not it");
  std::filesystem::create_symlink("nowhere", dir.path() / "dangling");

  HostFiles host;
  HeldDirectory directory{host, DirectoryOpening::WorkingDirectory()};
  DosFiles dos{host, directory};
  EXPECT_EQ(dos.DirectoriesBelowHolding("CONFIG.AD1"),
            (std::vector<std::string>{"fs4", "linked", "lower", "my fs4"}));
  EXPECT_EQ(dos.DirectoriesBelowHolding("FS4.EXE"), std::vector<std::string>{});
}

}  // namespace
}  // namespace keldar
