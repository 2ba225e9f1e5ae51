// What keldar does before its first screen, watched through a preloaded library: nothing
// that only a tone needs (the sound library, the console's tone generator) comes before
// the screen, whether a tone sounds at once or not at all, and of the locale only the
// character set and the messages' language; after the screen the rest of the locale is
// taken and the tones' outputs are looked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/pty_terminal.h"
#include "support/sim_dir.h"
#include "support/terminal_checks.h"

namespace keldar::testing {
namespace {

const std::string kKeldar = KELDAR_BINARY;
const std::string kShim = KELDAR_TEST_HELPERS_DIR "/startup_order_shim.so";
const std::string kExpectedOrder =
    "locale LC_CTYPE\nlocale LC_MESSAGES\nscreen\nlocale LC_ALL\nconsole tone\nsound library\n";

class StartupOrder : public ::testing::Test {
 protected:
  std::unique_ptr<PtyTerminal> Start() {
    PtyTerminal::Options options;
    options.program = kKeldar;
    options.cwd = dir.path().string();
    options.rows = 25;
    // The sanitizers' runtime wants to come first; the preloaded library then comes before.
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.env = {
        {"LD_PRELOAD", kShim},
        {"KELDAR_STARTUP_LOG", log},
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"},
        {"PATH", "/nonexistent"}};
    return std::make_unique<PtyTerminal>(options);
  }
  std::string Log() const {
    std::ifstream in(log);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  SimDir dir;
  const std::string log = dir.File("startup.log");
};

TEST_F(StartupOrder, TheSoundIsLookedForOnlyOnceTheMenuIsOut) {
  dir.Write("CONFIG.AD1", MakeRecord("ALPS.SC1", 0, 0x9C40, 0x14));
  dir.WriteScenery("ALPS.SC1", 1000);
  const auto term = Start();
  ASSERT_TRUE(term->Started());
  ASSERT_TRUE(term->WaitForText("Do you want to EDIT or LOAD ?")) << term->ScreenText();
  // The player opens in the background once the screen is out.
  ASSERT_TRUE(term->WaitUntil([&] { return Log().find("sound library") != std::string::npos; }))
      << Log();
  EXPECT_EQ(Log(), kExpectedOrder);
  ExpectQuitFromMenu(*term, 0);
}

// Without CONFIG.AD1 a tone sounds before the panel is drawn: what is drawn by then goes
// out first.
TEST_F(StartupOrder, AToneAtOnceStillComesAfterTheScreen) {
  const auto term = Start();
  ASSERT_TRUE(term->Started());
  int status = 0;
  ASSERT_TRUE(term->WaitExit(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(term->ScreenHas("No CONFIG.AD1 file found")) << term->ScreenText();
  EXPECT_EQ(Log(), kExpectedOrder);
}

}  // namespace
}  // namespace keldar::testing
