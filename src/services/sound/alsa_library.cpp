#include "services/sound/alsa_library.h"

#include <dlfcn.h>

namespace keldar {
namespace {

// The ABI the header describes; an incompatible libasound has another soname.
constexpr char kSoname[] = "libasound.so.2";

template <typename F>
bool Find(void* library, const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(library, name));
  return entry != nullptr;
}

}  // namespace

std::optional<AlsaLibrary> LoadAlsaLibrary() {
  // Never closed: ALSA holds its parsed configuration in the library's own memory, and a
  // second load finds the first.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  AlsaLibrary alsa{};
  const bool found = Find(library, "snd_lib_error_set_handler", alsa.lib_error_set_handler) &&
                     Find(library, "snd_pcm_open", alsa.pcm_open) &&
                     Find(library, "snd_pcm_nonblock", alsa.pcm_nonblock) &&
                     Find(library, "snd_pcm_set_params", alsa.pcm_set_params) &&
                     Find(library, "snd_pcm_prepare", alsa.pcm_prepare) &&
                     Find(library, "snd_pcm_writei", alsa.pcm_writei) &&
                     Find(library, "snd_pcm_recover", alsa.pcm_recover) &&
                     Find(library, "snd_pcm_drain", alsa.pcm_drain) &&
                     Find(library, "snd_pcm_close", alsa.pcm_close);
  if (!found) return std::nullopt;
  return alsa;
}

}  // namespace keldar
