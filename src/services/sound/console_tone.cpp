#include "services/sound/console_tone.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <thread>

#include "services/sound/square_wave.h"

namespace keldar {
namespace {

// Input clock of the PC's programmable interval timer, whose divisor sets the pitch.
constexpr double kTimerHertz = 1193182;

class ConsoleTone final : public TonePlayer {
 public:
  explicit ConsoleTone(int tty_fd) : tty_fd_(tty_fd) {}

  void Play(double hertz, double ticks) override {
    const auto duration = ToneDuration(ticks);
    const long long millis = RoundToWhole(ToneSeconds(ticks) * 1000);
    const long long divisor = hertz > 0 ? RoundToWhole(kTimerHertz / hertz) : 0;
    // The kernel stops the tone itself after the given time, so a tone cannot be left
    // sounding; waiting here keeps tones from overlapping.
    if (millis > 0 && divisor >= 1 && divisor <= 0xFFFF) {
      ioctl(tty_fd_, KDMKTONE, static_cast<unsigned long>((millis << 16) | divisor));
    }
    std::this_thread::sleep_for(duration);
  }

 private:
  int tty_fd_;
};

}  // namespace

std::unique_ptr<TonePlayer> OpenConsoleTone(int tty_fd) {
  // A zero tone is silence; only a console that accepts it can sound real ones.
  if (ioctl(tty_fd, KDMKTONE, 0UL) != 0) return nullptr;
  return std::make_unique<ConsoleTone>(tty_fd);
}

}  // namespace keldar
