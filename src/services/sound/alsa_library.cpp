#include "services/sound/alsa_library.h"

#include <dlfcn.h>

namespace keldar {
namespace {

// The ABI the header describes; an incompatible libasound has another soname.
constexpr char kSoname[] = "libasound.so.2";

template <typename F>
F Find(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

std::optional<AlsaLibrary> LoadAlsaLibrary() {
  // Never closed: ALSA holds its parsed configuration in the library's own memory, and a
  // second load finds the first.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  const AlsaLibrary alsa{
      Find<decltype(AlsaLibrary::lib_error_set_handler)>(library, "snd_lib_error_set_handler"),
      Find<decltype(AlsaLibrary::pcm_open)>(library, "snd_pcm_open"),
      Find<decltype(AlsaLibrary::pcm_nonblock)>(library, "snd_pcm_nonblock"),
      Find<decltype(AlsaLibrary::pcm_set_params)>(library, "snd_pcm_set_params"),
      Find<decltype(AlsaLibrary::pcm_prepare)>(library, "snd_pcm_prepare"),
      Find<decltype(AlsaLibrary::pcm_writei)>(library, "snd_pcm_writei"),
      Find<decltype(AlsaLibrary::pcm_recover)>(library, "snd_pcm_recover"),
      Find<decltype(AlsaLibrary::pcm_drain)>(library, "snd_pcm_drain"),
      Find<decltype(AlsaLibrary::pcm_close)>(library, "snd_pcm_close"),
  };
  const bool found = alsa.lib_error_set_handler != nullptr && alsa.pcm_open != nullptr &&
                     alsa.pcm_nonblock != nullptr && alsa.pcm_set_params != nullptr &&
                     alsa.pcm_prepare != nullptr && alsa.pcm_writei != nullptr &&
                     alsa.pcm_recover != nullptr && alsa.pcm_drain != nullptr &&
                     alsa.pcm_close != nullptr;
  if (!found) return std::nullopt;
  return alsa;
}

}  // namespace keldar
