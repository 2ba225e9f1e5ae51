// Warning tones as square waves through an ALSA playback device.
#pragma once

#include <memory>
#include <string>

#include "services/sound/tone_player.h"

namespace keldar {

// Sample rate the tones are generated at; ALSA converts where the device differs.
inline constexpr int kToneSampleRate = 48000;

// Starts opening the device in the background (loading libasound there too) and returns at
// once; the first Play() waits for the open. Where the device does not open, or fails later, the
// tones go to fallback instead. ALSA's own error messages are silenced so none reach the screen.
std::unique_ptr<TonePlayer> OpenAlsaTone(const std::string& device,
                                         std::unique_ptr<TonePlayer> fallback);

}  // namespace keldar
