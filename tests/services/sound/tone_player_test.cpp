// Tests of the tone players on a terminal that is a pipe: which output each one picks, that
// every tone lasts its time, and that ALSA gets the square wave and prints nothing.
#include "services/sound/tone_player.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "services/sound/alsa_library.h"
#include "services/sound/alsa_tone.h"
#include "services/sound/bell_tone.h"
#include "services/sound/console_tone.h"
#include "services/sound/square_wave.h"

namespace keldar {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Generous: a loaded machine may oversleep, but never undersleep.
constexpr auto kSlack = milliseconds(400);

// The read end never blocks, so draining it tells what the player wrote so far.
class PipeTerminal {
 public:
  // The object holds both ends of the pipe, so a reader never sees end of file while it lives.
  // O_NONBLOCK is what ends the loop in Drain: an empty pipe makes read return -1 instead of
  // waiting.
  PipeTerminal() {
    if (pipe2(fds_, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2";
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeTerminal() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int Fd() const { return fds_[1]; }
  // Reading consumes the bytes, so each call returns only what was written since the last one. The
  // test that drains after every tone relies on this to count one bell per tone.
  std::string Drain() const {
    std::string got;
    char buffer[64];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) got.append(buffer, n);
    return got;
  }

 private:
  int fds_[2] = {-1, -1};
};

Clock::duration TimeOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return Clock::now() - start;
}

// The lower bound is exact and only the upper one has slack, so a tone cut short by any amount
// fails.
void ExpectLasts(Clock::duration took, double ticks) {
  EXPECT_GE(took, ToneDuration(ticks)) << ticks << " ticks";
  EXPECT_LE(took, ToneDuration(ticks) + kSlack) << ticks << " ticks";
}

// Probes a device by opening and closing it at once, so tests can skip or adapt on machines
// without it. Non-blocking mode makes a busy device fail rather than hold up the test.
bool DeviceOpens(const char* device) {
  const std::optional<AlsaLibrary> alsa = LoadAlsaLibrary();
  snd_pcm_t* pcm = nullptr;
  if (!alsa || alsa->pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return false;
  }
  alsa->pcm_close(pcm);
  return true;
}

// Collects what is written to standard error while it lives.
class StderrCapture {
 public:
  // Redirects descriptor 2 itself, not just a stream object, so text printed from inside the ALSA
  // library is caught too. The flush comes first so that text already buffered goes to the real
  // standard error.
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    if (pipe2(fds_, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2";
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    dup2(fds_[1], 2);
  }
  ~StderrCapture() { Restore(); }
  // Descriptor 2 is put back before the pipe is read, so a failure reported later is visible
  // again. The destructor may still run afterwards, since Restore does nothing the second time.
  std::string Stop() {
    std::fflush(stderr);
    Restore();
    std::string got;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) got.append(buffer, n);
    close(fds_[0]);
    fds_[0] = -1;
    return got;
  }

 private:
  void Restore() {
    // A negative saved_ marks the redirection as already undone, or never made.
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
    close(fds_[1]);
    saved_ = -1;
  }
  int saved_ = -1;
  int fds_[2] = {-1, -1};
};

struct ToneCase {
  double hertz;
  double ticks;
};

// The tones the program sounds.
const ToneCase kWarningTones[] = {{1600, 1}, {60, 2}, {600, 1}, {1600, 0.6}};

TEST(BellTone, RingsOnceAndLastsTheToneForEachTone) {
  PipeTerminal tty;
  auto player = OpenBellTone(tty.Fd());
  for (const ToneCase& tone : kWarningTones) {
    ExpectLasts(TimeOf([&] { player->Play(tone.hertz, tone.ticks); }), tone.ticks);
    EXPECT_EQ(tty.Drain(), "\a") << tone.hertz;
  }
}

TEST(BellTone, SilentTonesRingNothing) {
  PipeTerminal tty;
  auto player = OpenBellTone(tty.Fd());
  ExpectLasts(TimeOf([&] { player->Play(0, 1); }), 1);
  ExpectLasts(TimeOf([&] { player->Play(1600, 0); }), 0);
  // A negative length counts as zero ticks: the call is expected to return within the slack alone.
  ExpectLasts(TimeOf([&] { player->Play(1600, -3); }), 0);
  EXPECT_EQ(tty.Drain(), "");
}

TEST(ConsoleTone, IsRefusedOnAPipeAndOnAClosedDescriptor) {
  PipeTerminal tty;
  EXPECT_EQ(OpenConsoleTone(tty.Fd()), nullptr);
  EXPECT_EQ(OpenConsoleTone(-1), nullptr);
}

TEST(AlsaTone, MissingDeviceFallsBackSilently) {
  PipeTerminal tty;
  StderrCapture err;
  // The bell player is handed over as the fallback, so the two tones must show up as two bells on
  // the pipe.
  auto player = OpenAlsaTone("keldar_no_such_device", OpenBellTone(tty.Fd()));
  ExpectLasts(TimeOf([&] { player->Play(1600, 1); }), 1);
  ExpectLasts(TimeOf([&] { player->Play(600, 0.6); }), 0.6);
  EXPECT_EQ(err.Stop(), "");
  EXPECT_EQ(tty.Drain(), "\a\a");
}

TEST(AlsaTone, WritesTheSquareWaveToTheDevice) {
  const std::string path = testing::TempDir() + "keldar_tone_" + std::to_string(getpid()) + ".raw";
  const std::string device = "file:'" + path + "',raw";
  if (!DeviceOpens(device.c_str())) GTEST_SKIP() << "no ALSA file device";
  // Clears whatever the probe above may have left, so the comparison sees only the samples of this
  // test.
  unlink(path.c_str());
  PipeTerminal tty;
  {
    // The inner block destroys the player before the file is read, so samples still held by the
    // device are not missed.
    auto player = OpenAlsaTone(device, OpenBellTone(tty.Fd()));
    ExpectLasts(TimeOf([&] { player->Play(1600, 1); }), 1);
    ExpectLasts(TimeOf([&] { player->Play(60, 0.6); }), 0.6);
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path.c_str());
  EXPECT_EQ(tty.Drain(), "");

  // The device must receive both waves back to back, with no samples before, between or after
  // them.
  std::vector<std::int16_t> expected = SquareWave(1600, 1, kToneSampleRate);
  const auto second = SquareWave(60, 0.6, kToneSampleRate);
  expected.insert(expected.end(), second.begin(), second.end());
  ASSERT_EQ(bytes.size(), expected.size() * 2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Samples are read as little-endian pairs: bytes 0x34 0x12 give 0x12 << 8 | 0x34 = 0x1234. The
    // unsigned casts keep a low byte of 0x80 or more from sign-extending over the high byte.
    const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    ASSERT_EQ(static_cast<std::int16_t>(lo | hi << 8), expected[i]) << i;
  }
}

TEST(AlsaTone, DeviceThatSwallowsSamplesStillTakesTheToneTime) {
  if (!DeviceOpens("null")) GTEST_SKIP() << "no ALSA null device";
  PipeTerminal tty;
  // The null device takes samples without playing them, so the time must come from the player's
  // own waiting.
  auto player = OpenAlsaTone("null", OpenBellTone(tty.Fd()));
  for (const ToneCase& tone : kWarningTones) {
    ExpectLasts(TimeOf([&] { player->Play(tone.hertz, tone.ticks); }), tone.ticks);
  }
  EXPECT_EQ(tty.Drain(), "");
}

TEST(AlsaTone, ClosesCleanlyWithoutEverPlaying) {
  PipeTerminal tty;
  EXPECT_LT(TimeOf([&] { OpenAlsaTone("null", OpenBellTone(tty.Fd())).reset(); }),
            milliseconds(200));
  EXPECT_EQ(tty.Drain(), "");
}

TEST(TonePlayer, OpensAtOnceAndSoundsEachToneOnTheBestOutput) {
  PipeTerminal tty;
  StderrCapture err;
  std::unique_ptr<TonePlayer> player;
  EXPECT_LT(TimeOf([&] { player = TonePlayer::Open(tty.Fd()); }), milliseconds(50));
  ASSERT_NE(player, nullptr);
  for (const ToneCase& tone : kWarningTones) {
    ExpectLasts(TimeOf([&] { player->Play(tone.hertz, tone.ticks); }), tone.ticks);
  }
  // The capture ends before DeviceOpens runs below, so messages from that probe are not counted
  // against the player.
  EXPECT_EQ(err.Stop(), "");
  // A pipe is no console: without a sound device only the bell is left.
  EXPECT_EQ(tty.Drain(), DeviceOpens("default") ? "" : "\a\a\a\a");
}

}  // namespace
}  // namespace keldar
