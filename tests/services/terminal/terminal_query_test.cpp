// Asking the terminal for its device attributes, with the test as the terminal on a
// pseudo-terminal pair: which answers came, keys typed meanwhile kept in order, answers
// cut anywhere, and a terminal that answers nothing costing no more than the deadline.
#include "services/terminal/terminal_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "services/terminal/terminal_wait.h"

namespace keldar {
namespace {

constexpr Nanos kMillis = 1'000'000;
const std::string kSecondary = "\x1b[>41;379;0c";
const std::string kPrimary = "\x1b[?64;1;2;6;9;15;18;21;22c";

class TerminalQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(master);
    close(slave);
  }
  // The terminal's side: what it is sent, and what it sends.
  std::string Requests() {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    return out;
  }
  void Answer(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  DeviceAnswer Ask(Nanos wait = 1000 * kMillis) {
    return AskDeviceAttributes(slave, slave, MonotonicNow() + wait);
  }

  int master = -1;
  int slave = -1;
};

TEST_F(TerminalQueryTest, AsksForTheSecondaryAttributesThenThePrimary) {
  Answer(kSecondary + kPrimary);
  Ask();
  EXPECT_EQ(Requests(), "\x1b[>c\x1b[c");
}

TEST_F(TerminalQueryTest, TellsWhichAnswersCameAndKeepsWhatWasTyped) {
  struct Case {
    const char* name;
    std::string sent;
    bool secondary;
    std::string typed;
  };
  const Case cases[] = {
      {"xterm's family", kSecondary + kPrimary, true, ""},
      {"a VT100", "\x1b[?1;2c", false, ""},
      {"keys around the answers",
       "ab\x1b[A" + kSecondary +
           "x\x1b"
           "O"
           "P" +
           kPrimary + "\x1b[B",
       true, "ab\x1b[Ax\x1bOP\x1b[B"},
      {"a mouse report and a lone Escape", "\x1b[<0;5;5M\x1b" + kPrimary, false,
       "\x1b[<0;5;5M\x1b"},
      {"look-alikes that are no answers", "\x1b[?25h\x1b[>1q" + kPrimary, false,
       "\x1b[?25h\x1b[>1q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.sent);
    const DeviceAnswer answer = Ask();
    EXPECT_EQ(answer.secondary, c.secondary);
    EXPECT_TRUE(answer.primary);
    EXPECT_EQ(answer.typed, c.typed);
    Requests();
  }
}

TEST_F(TerminalQueryTest, AnswersCutAnywhereAreStillAnswers) {
  const std::string sent = "k" + kSecondary + kPrimary + "z";
  for (std::size_t cut = 1; cut < sent.size(); ++cut) {
    SCOPED_TRACE(cut);
    Answer(sent.substr(0, cut));
    std::thread rest([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Answer(sent.substr(cut));
    });
    const DeviceAnswer answer = Ask();
    rest.join();
    EXPECT_TRUE(answer.secondary);
    EXPECT_TRUE(answer.primary);
    // What came after the primary answer in the same read is kept; what came later is
    // left for the caller's reads.
    std::string later;
    char buf[64];
    ssize_t n;
    fcntl(slave, F_SETFL, O_NONBLOCK);
    while ((n = read(slave, buf, sizeof buf)) > 0) later.append(buf, size_t(n));
    fcntl(slave, F_SETFL, 0);
    EXPECT_EQ(answer.typed + later, "kz");
    Requests();
  }
}

TEST_F(TerminalQueryTest, ATerminalThatAnswersNothingCostsTheDeadline) {
  Answer("q\x1b[");
  const auto start = std::chrono::steady_clock::now();
  const DeviceAnswer answer = Ask(100 * kMillis);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(95));
  EXPECT_LT(took, std::chrono::milliseconds(600));
  EXPECT_FALSE(answer.secondary);
  EXPECT_FALSE(answer.primary);
  EXPECT_EQ(answer.typed, "q\x1b[");
}

}  // namespace
}  // namespace keldar
