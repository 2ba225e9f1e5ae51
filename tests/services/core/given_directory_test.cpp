// The directory as the user named it, and its files named so for messages.
#include "services/core/given_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace keldar {
namespace {

TEST(GivenDirectory, NamesItsFilesAsTheUserNamedIt) {
  struct Case {
    std::optional<std::string> given;  // none: no directory named
    std::string file;
    std::string itself;
  };
  const Case cases[] = {
      {std::nullopt, "CONFIG.AD1", "."},
      {"fs4", "fs4/CONFIG.AD1", "fs4"},
      {"fs4/", "fs4/CONFIG.AD1", "fs4/"},
      {"/", "/CONFIG.AD1", "/"},
      {"/home/me/fs4", "/home/me/fs4/CONFIG.AD1", "/home/me/fs4"},
      {".", "./CONFIG.AD1", "."},
      {"../fs4//", "../fs4//CONFIG.AD1", "../fs4//"},
      {"", "CONFIG.AD1", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.value_or("(none)"));
    const GivenDirectory dir = c.given ? GivenDirectory(*c.given) : GivenDirectory();
    EXPECT_EQ(dir.File("CONFIG.AD1"), c.file);
    EXPECT_EQ(dir.Itself(), c.itself);
  }
}

}  // namespace
}  // namespace keldar
