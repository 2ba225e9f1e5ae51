// The modes without the screen print names and paths in the locale's character set, as
// the screen does: Latin-1 in a Latin-1 locale (made here with localedef), UTF-8 in
// C.UTF-8, ASCII with "?" for the rest in C; JSON is UTF-8 in every one. A name typed in
// the locale's set is read in it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/made_locale.h"
#include "support/piped_run.h"
#include "support/sim_dir.h"

namespace keldar {
namespace {

using testing::MakeRecord;
using testing::PipedCommand;
using testing::PipedRun;
using testing::SimDir;
using Env = std::vector<std::pair<std::string, std::string>>;

const std::string kKeldar = KELDAR_BINARY;

// A directory named with a letter outside ASCII, as the locale's set writes it, holding a
// record that loaded ZÜRICH.SC1 (code page 437's Ü) and that scenery, whose file the file
// system names in UTF-8 and whose text says "über" in code page 437.
class LocaleOutput : public ::testing::Test {
 protected:
  void MakeDirectory(const std::string& name) {
    dir_.MakeDir(name);
    path_ = dir_.File(name);
    dir_.Write(name + "/CONFIG.AD1", MakeRecord("Z\x9aRICH.SC1", 1000, 2000, 20));
    dir_.WriteScenery(name + "/Z\xc3\x9cRICH.SC1", 1000,
                      "Alpen \x81"
                      "ber Z\x81rich");
    dir_.WriteScenery(name + "/Z\xc3\x9cRICH.DY1", 500);
  }

  PipedRun Run(const Env& env, std::vector<std::string> args) {
    PipedCommand command{{kKeldar}, env, "/"};
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    command.argv.push_back(path_);
    PipedRun run = RunWithoutTerminal(command);
    EXPECT_TRUE(run.finished && WIFEXITED(run.status));
    return run;
  }

  SimDir dir_;
  std::string path_;
};

bool HasUtf8Of(const std::string& text, const char* utf8) {
  return text.find(utf8) != std::string::npos;
}

TEST_F(LocaleOutput, Latin1NamesAndPathsInLatin1AndJsonInUtf8) {
  testing::MadeLocale latin1("de_DE", "ISO-8859-1");
  ASSERT_TRUE(latin1.Made());
  const Env env = {{"LOCPATH", latin1.Dir()}, {"LC_ALL", latin1.Name()}};
  MakeDirectory("M\xfcnchen");

  const PipedRun show = Run(env, {"--show"});
  EXPECT_EQ(show.err, "");
  EXPECT_NE(show.out.find("\\M\xfcnchen\\\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\nNAME             Z\xdcRICH.SC1\n"), std::string::npos) << show.out;
  EXPECT_FALSE(HasUtf8Of(show.out, "\xc3")) << show.out;

  const PipedRun list = Run(env, {"--list"});
  EXPECT_NE(list.out.find("\n*> Z\xdcRICH.SC1    Alpen \xfc"
                          "ber Z\xfcrich"),
            std::string::npos)
      << list.out;
  EXPECT_FALSE(HasUtf8Of(list.out, "\xc3")) << list.out;

  // A name typed in Latin-1 is read in Latin-1, and a message names the path as given.
  const PipedRun load = Run(env, {"--load", "Z\xdcrich", "--dry-run"});
  EXPECT_TRUE(load.out.starts_with("NAME             Z\xdcRICH.SC1 -> Z\xdcRICH.SC1\n"))
      << load.out;
  const PipedRun unknown = Run(env, {"--load", "\xe9t\xe9"});
  EXPECT_EQ(unknown.err, "keldar: no scenery \xe9T\xe9.SC1 in " + path_ + "\n");

  // JSON is UTF-8 whatever the locale.
  const PipedRun json = Run(env, {"--show", "--json"});
  EXPECT_TRUE(HasUtf8Of(json.out, "\\\\M\xc3\xbcnchen\\\\\"")) << json.out;
  EXPECT_TRUE(HasUtf8Of(json.out, "\"name\": \"Z\xc3\x9cRICH.SC1\"")) << json.out;
  const PipedRun json_list = Run(env, {"--list", "--json"});
  EXPECT_TRUE(HasUtf8Of(json_list.out,
                        "\"text\": \"Alpen \xc3\xbc"
                        "ber Z\xc3\xbcrich"))
      << json_list.out;
}

TEST_F(LocaleOutput, Utf8InAUtf8LocaleAndQuestionMarksInC) {
  MakeDirectory("M\xc3\xbcnchen");
  const PipedRun utf8 = Run({{"LC_ALL", "C.UTF-8"}}, {"--show"});
  EXPECT_NE(utf8.out.find("\\M\xc3\xbcnchen\\\n"), std::string::npos) << utf8.out;
  EXPECT_NE(utf8.out.find("\nNAME             Z\xc3\x9cRICH.SC1\n"), std::string::npos) << utf8.out;
  const PipedRun ascii = Run({{"LC_ALL", "C"}}, {"--show"});
  EXPECT_NE(ascii.out.find("\\M?nchen\\\n"), std::string::npos) << ascii.out;
  EXPECT_NE(ascii.out.find("\nNAME             Z?RICH.SC1\n"), std::string::npos) << ascii.out;
  const PipedRun message = Run({{"LC_ALL", "C"}}, {"--load", "nosuch"});
  EXPECT_EQ(message.err, "keldar: no scenery NOSUCH.SC1 in " + dir_.path().string() + "/M?nchen\n");
  // The C locale reads a name given to --load as UTF-8.
  const PipedRun load = Run({{"LC_ALL", "C"}}, {"--load", "Z\xc3\x9crich", "--dry-run"});
  EXPECT_TRUE(load.out.starts_with("NAME             Z?RICH.SC1 -> Z?RICH.SC1\n")) << load.err;
}

}  // namespace
}  // namespace keldar
