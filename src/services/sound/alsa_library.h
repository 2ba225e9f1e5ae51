// libasound, loaded by the tone player when it opens its device rather than when keldar
// starts: linked in, the loader would map and relocate it (and libm with it) before the
// first screen, for tones that may never sound.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace keldar {

// The entry points of libasound the tones use.
struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler;
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_nonblock) pcm_nonblock;
  decltype(&snd_pcm_set_params) pcm_set_params;
  decltype(&snd_pcm_prepare) pcm_prepare;
  decltype(&snd_pcm_writei) pcm_writei;
  decltype(&snd_pcm_recover) pcm_recover;
  decltype(&snd_pcm_drain) pcm_drain;
  decltype(&snd_pcm_close) pcm_close;
};

// Loads libasound (once per process however often it is called: the loader keeps it, with
// the configuration ALSA parsed, until the process ends); nothing when it is not installed
// or lacks an entry point.
std::optional<AlsaLibrary> LoadAlsaLibrary();

}  // namespace keldar
