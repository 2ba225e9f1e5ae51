#include "services/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace keldar {

long long RoundToWhole(double x) {
  constexpr double kLimit = 0x1p62;
  if (std::isnan(x)) return 0;
  if (x < 0) return -RoundToWhole(-x);
  if (x >= kLimit) return static_cast<long long>(kLimit);
  // The conversion drops the fraction; taking the whole part away from x is exact.
  const auto whole = static_cast<long long>(x);
  return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

double ToneSeconds(double ticks) {
  if (!(ticks > 0)) return 0;  // also catches NaN
  return std::min(ticks / kTicksPerSecond, kMaxToneSeconds);
}

std::chrono::nanoseconds ToneDuration(double ticks) {
  return std::chrono::nanoseconds(RoundToWhole(ToneSeconds(ticks) * 1e9));
}

long ToneSampleCount(double ticks, int sample_rate) {
  if (sample_rate <= 0) return 0;
  return static_cast<long>(RoundToWhole(ToneSeconds(ticks) * sample_rate));
}

std::vector<std::int16_t> SquareWave(double hertz, double ticks, int sample_rate) {
  const long count = ToneSampleCount(ticks, sample_rate);
  std::vector<std::int16_t> samples(count, 0);
  if (!(hertz > 0) || 2 * hertz > sample_rate) return samples;

  // Half-periods elapsed per sample; the level is taken from the absolute sample index so
  // the period does not drift over a long tone.
  const double halves_per_sample = 2 * hertz / sample_rate;
  const double ramp = kToneFadeSamples + 1;
  for (long i = 0; i < count; ++i) {
    // Not negative: the conversion's truncation is the floor.
    const auto half = static_cast<long long>(static_cast<double>(i) * halves_per_sample);
    const double level = half % 2 == 0 ? kToneAmplitude : -kToneAmplitude;
    const double gain = std::min({1.0, (i + 1) / ramp, (count - i) / ramp});
    samples[i] = static_cast<std::int16_t>(RoundToWhole(level * gain));
  }
  return samples;
}

}  // namespace keldar
