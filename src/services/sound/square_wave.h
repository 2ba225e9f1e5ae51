// The samples of a warning tone: a signed 16-bit mono square wave of a frequency lasting a
// number of BIOS clock ticks, softened at its ends, and the conversion of ticks to time.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "services/core/ticks.h"

namespace keldar {

// Longest tone ever played; longer requests are cut to it so a bad duration cannot stall.
inline constexpr double kMaxToneSeconds = 10.0;
// Peak sample value: loud enough to notice, well clear of full scale.
inline constexpr std::int16_t kToneAmplitude = 6000;
// Samples over which a tone fades in and out, so its edges do not click.
inline constexpr long kToneFadeSamples = 24;

// x rounded to the nearest whole number, halves away from zero, as std::llround rounds it,
// but computed here: keldar links no libm, whose loading would cost every start-up for a
// few tones. NaN gives 0; magnitudes from 2^62 on give 2^62 with x's sign.
long long RoundToWhole(double x);

// Length of a tone in seconds: 0 for negative or invalid tick counts, at most kMaxToneSeconds.
double ToneSeconds(double ticks);
std::chrono::nanoseconds ToneDuration(double ticks);

// round(ticks / kTicksPerSecond * sample_rate), 0 for a rate that is not positive.
long ToneSampleCount(double ticks, int sample_rate);

// The samples of one tone. A frequency that is not positive, or that lies above half the
// sample rate and so cannot be represented, gives silence of the same length.
std::vector<std::int16_t> SquareWave(double hertz, double ticks, int sample_rate);

}  // namespace keldar
