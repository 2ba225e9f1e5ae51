#include "services/sound/alsa_tone.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "services/sound/alsa_library.h"
#include "services/sound/square_wave.h"

namespace keldar {
namespace {

// Device buffer length; short, since every tone is drained before Play returns.
constexpr unsigned kLatencyMicros = 50000;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The device ready for the tones, or nothing when it does not open.
struct AlsaDevice {
  AlsaLibrary alsa;
  snd_pcm_t* pcm;
};

std::optional<AlsaDevice> OpenDevice(const std::string& device) {
  const std::optional<AlsaLibrary> loaded = LoadAlsaLibrary();
  if (!loaded) return std::nullopt;
  const AlsaLibrary& alsa = *loaded;
  // ALSA keeps one error handler for the process; setting the same one again changes
  // nothing, so every opening sets it rather than anything remembering that it was set.
  // None of ALSA's messages may reach the screen.
  alsa.lib_error_set_handler(IgnoreAlsaError);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking so a busy device fails instead of waiting; writes block.
  if (alsa.pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return std::nullopt;
  }
  if (alsa.pcm_nonblock(pcm, 0) < 0 ||
      alsa.pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                          kToneSampleRate, 1, kLatencyMicros) < 0) {
    alsa.pcm_close(pcm);
    return std::nullopt;
  }
  return AlsaDevice{alsa, pcm};
}

class AlsaTone final : public TonePlayer {
 public:
  AlsaTone(const std::string& device, std::unique_ptr<TonePlayer> fallback)
      : fallback_(std::move(fallback)), opener_([this, device] { device_ = OpenDevice(device); }) {}

  ~AlsaTone() override {
    if (opener_.joinable()) opener_.join();
    Close();
  }

  void Play(double hertz, double ticks) override {
    if (opener_.joinable()) opener_.join();
    if (!device_) {
      fallback_->Play(hertz, ticks);
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + ToneDuration(ticks);
    const std::vector<std::int16_t> samples = SquareWave(hertz, ticks, kToneSampleRate);
    if (samples.empty()) return;

    // Draining leaves the device stopped; it has to be prepared for each tone.
    if (device_->alsa.pcm_prepare(device_->pcm) < 0) {
      Close();
      fallback_->Play(hertz, ticks);
      return;
    }
    if (!Write(samples) || device_->alsa.pcm_drain(device_->pcm) < 0) Close();
    // Some devices take samples faster than they sound them; the tone still lasts its time.
    std::this_thread::sleep_until(deadline);
  }

 private:
  bool Write(const std::vector<std::int16_t>& samples) {
    const AlsaLibrary& alsa = device_->alsa;
    snd_pcm_t* pcm = device_->pcm;
    std::size_t done = 0;
    while (done < samples.size()) {
      const snd_pcm_sframes_t written =
          alsa.pcm_writei(pcm, samples.data() + done, samples.size() - done);
      if (written >= 0) {
        done += static_cast<std::size_t>(written);
      } else if (written == -EPIPE) {
        if (alsa.pcm_prepare(pcm) < 0) return false;  // underrun: restart and go on
      } else if (alsa.pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
        return false;
      }
    }
    return true;
  }

  void Close() {
    if (device_) device_->alsa.pcm_close(device_->pcm);
    device_.reset();
  }

  std::unique_ptr<TonePlayer> fallback_;
  std::optional<AlsaDevice> device_;
  std::thread opener_;  // last, so it starts once the members it sets exist
};

}  // namespace

std::unique_ptr<TonePlayer> OpenAlsaTone(const std::string& device,
                                         std::unique_ptr<TonePlayer> fallback) {
  return std::make_unique<AlsaTone>(device, std::move(fallback));
}

}  // namespace keldar
