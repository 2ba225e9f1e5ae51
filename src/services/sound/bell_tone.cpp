#include "services/sound/bell_tone.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <thread>

#include "services/sound/square_wave.h"

namespace keldar {
namespace {

class BellTone final : public TonePlayer {
 public:
  explicit BellTone(int tty_fd) : tty_fd_(tty_fd) {}

  void Play(double hertz, double ticks) override {
    const auto duration = ToneDuration(ticks);
    // A silent or empty tone has nothing to announce.
    if (hertz > 0 && std::isfinite(hertz) && duration.count() > 0) Ring();
    std::this_thread::sleep_for(duration);
  }

 private:
  void Ring() const {
    // A full or closed terminal simply misses the bell.
    while (write(tty_fd_, "\a", 1) < 0 && errno == EINTR) {
    }
  }

  int tty_fd_;
};

}  // namespace

std::unique_ptr<TonePlayer> OpenBellTone(int tty_fd) { return std::make_unique<BellTone>(tty_fd); }

}  // namespace keldar
