// Tests of the square-wave generator behind the warning tones: length, pitch, level, fades
// and the inputs that must give silence.
#include "services/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <vector>

namespace keldar {
namespace {

struct LengthCase {
  double ticks;
  int rate;
  long samples;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay in the
// same namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.ticks << " ticks at " << c.rate << " Hz";
}

class SquareWaveLength : public testing::TestWithParam<LengthCase> {};

TEST_P(SquareWaveLength, HasTheRoundedSampleCountOfItsTicks) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(ToneSampleCount(c.ticks, c.rate), c.samples);
  // Callers may size things by ToneSampleCount, so the generator has to return exactly that many
  // samples.
  EXPECT_EQ(static_cast<long>(SquareWave(1600, c.ticks, c.rate).size()), c.samples);
}

// A tick lasts about 0.054925 s, so at 48000 Hz one tick is 2636.4 samples and rounds to 2636. Two
// ticks are 5272.8 and give 5273, not twice 2636: the whole length is rounded once, not tick by
// tick.
INSTANTIATE_TEST_SUITE_P(Ticks, SquareWaveLength,
                         testing::Values(LengthCase{1, 48000, 2636}, LengthCase{2, 48000, 5273},
                                         LengthCase{0.6, 48000, 1582}, LengthCase{1, 44100, 2422},
                                         LengthCase{2, 44100, 4844}, LengthCase{0.6, 44100, 1453}));

// Indices where the wave goes from negative to positive.
std::vector<long> RisingEdges(const std::vector<std::int16_t>& s) {
  std::vector<long> edges;
  for (std::size_t i = 1; i < s.size(); ++i) {
    // Strict on both sides, so a zero sample between the halves would hide an edge.
    // ChangesSignTwicePerPeriod checks that the same tones contain no zero.
    if (s[i - 1] < 0 && s[i] > 0) edges.push_back(static_cast<long>(i));
  }
  return edges;
}

long SignChanges(const std::vector<std::int16_t>& s) {
  long changes = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
  }
  return changes;
}

struct PitchCase {
  double hertz;
  double ticks;
  int rate;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << c.hertz << " Hz for " << c.ticks << " ticks at " << c.rate << " Hz";
}

class SquareWavePitch : public testing::TestWithParam<PitchCase> {};

TEST_P(SquareWavePitch, ChangesSignTwicePerPeriod) {
  const PitchCase& c = GetParam();
  const auto s = SquareWave(c.hertz, c.ticks, c.rate);
  // For 1600 Hz over 2636 samples at 48000 Hz this is 2 * 1600 * 2636 / 48000 = 175.7. The
  // tolerance of one covers a tone that ends partway through a period.
  const double expected = 2 * c.hertz * static_cast<double>(s.size()) / c.rate;
  EXPECT_NEAR(static_cast<double>(SignChanges(s)), expected, 1.0);
  for (std::int16_t v : s) EXPECT_NE(v, 0);
}

TEST_P(SquareWavePitch, RepeatsAtThePeriodOfItsFrequency) {
  const PitchCase& c = GetParam();
  const auto edges = RisingEdges(SquareWave(c.hertz, c.ticks, c.rate));
  ASSERT_GE(edges.size(), 2u);
  for (std::size_t i = 1; i < edges.size(); ++i) {
    // A period is rarely a whole number of samples: 1600 Hz at 44100 Hz takes 27.5625, so spacings
    // of 27 and 28 must mix.
    EXPECT_NEAR(static_cast<double>(edges[i] - edges[i - 1]), c.rate / c.hertz, 1.0) << i;
  }
  // No drift: the last edge is where whole periods put it.
  const double span = static_cast<double>(edges.back() - edges.front());
  // The loop above would accept a spacing of 28 every time, though each adds 0.4375 of a sample.
  // Measuring from the first edge to the last lets such errors add up until they show.
  const double whole_periods = std::round(span * c.hertz / c.rate);
  EXPECT_NEAR(span, whole_periods * c.rate / c.hertz, 1.0);
}

TEST_P(SquareWavePitch, StaysWithinItsAmplitudeAndFadesAtTheEnds) {
  const PitchCase& c = GetParam();
  const auto s = SquareWave(c.hertz, c.ticks, c.rate);
  // Leaves more than two fade lengths at full level between the fades. The shortest tone in the
  // table, 440 Hz at 8000 Hz, has 439 samples, so a kToneFadeSamples of 110 or more would fail
  // here.
  ASSERT_GT(s.size(), static_cast<std::size_t>(4 * kToneFadeSamples));
  for (std::int16_t v : s) EXPECT_LE(std::abs(v), kToneAmplitude);
  // Full level between the fades.
  for (std::size_t i = kToneFadeSamples; i + kToneFadeSamples < s.size(); ++i) {
    ASSERT_EQ(std::abs(s[i]), kToneAmplitude) << i;
  }
  // Quiet at both edges, louder one step in.
  EXPECT_LT(std::abs(s.front()), kToneAmplitude / 10);
  EXPECT_LT(std::abs(s.back()), kToneAmplitude / 10);
  EXPECT_LT(std::abs(s[0]), std::abs(s[kToneFadeSamples / 2]));
  EXPECT_LT(std::abs(s[s.size() - 1]), std::abs(s[s.size() - 1 - kToneFadeSamples / 2]));
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareWavePitch,
                         testing::Values(PitchCase{1600, 1, 48000}, PitchCase{60, 2, 48000},
                                         PitchCase{600, 1, 48000}, PitchCase{1600, 0.6, 48000},
                                         PitchCase{1600, 2, 44100}, PitchCase{60, 2, 44100},
                                         PitchCase{440, 1, 8000}));

TEST(SquareWave, StartsOnThePositiveHalf) {
  const auto s = SquareWave(600, 1, 48000);
  // The fade may make the first sample quiet but not zero, or it would have no sign.
  EXPECT_GT(s[0], 0);
  EXPECT_LT(s[40], 0);  // half a period is 40 samples
}

TEST(SquareWave, AlternatesEverySampleAtHalfTheRate) {
  // Exactly half the sample rate is the highest pitch that still sounds: each half period is one
  // sample, so even indices are positive. Anything above it is silent, as the Degenerate cases
  // show.
  const auto s = SquareWave(24000, 1, 48000);
  for (std::size_t i = kToneFadeSamples; i + kToneFadeSamples < s.size(); ++i) {
    ASSERT_EQ(s[i], i % 2 == 0 ? kToneAmplitude : -kToneAmplitude) << i;
  }
}

struct SilentCase {
  const char* what;
  double hertz;
  double ticks;
  long samples;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.what; }

class SquareWaveSilence : public testing::TestWithParam<SilentCase> {};

// An unusable pitch keeps the tone's time, one tick still giving 2636 samples, all zero, so
// whatever follows is not moved forward. Unusable ticks give no samples, and then only the size
// check has any effect.
TEST_P(SquareWaveSilence, KeepsItsLengthButMakesNoSound) {
  const SilentCase& c = GetParam();
  const auto s = SquareWave(c.hertz, c.ticks, 48000);
  EXPECT_EQ(static_cast<long>(s.size()), c.samples) << c.what;
  for (std::int16_t v : s) ASSERT_EQ(v, 0) << c.what;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A pitch above half the rate can't be represented and would fold down to a wrong one: 30000 Hz at
// 48000 Hz would be heard as 18000 Hz.
INSTANTIATE_TEST_SUITE_P(Degenerate, SquareWaveSilence,
                         testing::Values(SilentCase{"zero hertz", 0, 1, 2636},
                                         SilentCase{"negative hertz", -600, 1, 2636},
                                         SilentCase{"NaN hertz", kNaN, 1, 2636},
                                         SilentCase{"infinite hertz", kInfinity, 1, 2636},
                                         SilentCase{"above Nyquist", 30000, 1, 2636},
                                         SilentCase{"far above Nyquist", 1e12, 1, 2636},
                                         SilentCase{"zero ticks", 1600, 0, 0},
                                         SilentCase{"negative ticks", 1600, -2, 0},
                                         SilentCase{"NaN ticks", 1600, kNaN, 0},
                                         SilentCase{"zero both", 0, 0, 0}));

TEST(SquareWave, NoSamplesWithoutASampleRate) {
  EXPECT_TRUE(SquareWave(1600, 1, 0).empty());
  EXPECT_TRUE(SquareWave(1600, 1, -48000).empty());
  EXPECT_EQ(ToneSampleCount(1, 0), 0);
}

TEST(SquareWave, OverlongTonesAreCutToTheLongestTone) {
  // Without the limit, 1e9 ticks at 8000 Hz would ask for about 4.4e11 samples. Infinite ticks are
  // cut to the same length, while NaN ticks give none.
  const long longest = std::lround(kMaxToneSeconds * 8000);
  EXPECT_EQ(ToneSampleCount(1e9, 8000), longest);
  EXPECT_EQ(ToneSampleCount(kInfinity, 8000), longest);
  EXPECT_EQ(static_cast<long>(SquareWave(440, 1e9, 8000).size()), longest);
}

// The tones round without libm; they must round exactly as std::llround does.
TEST(RoundToWhole, RoundsAsLlroundDoes) {
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. For 0.49999999999999994, adding
  // 0.5 already rounds up to 1.0 in double arithmetic, so a simple floor(x + 0.5) would return 1
  // instead of 0. From 2^52 on a double has no fraction left, and the value must come back
  // unchanged.
  const double cases[] = {0.0,
                          -0.0,
                          0.4,
                          0.5,
                          1.5,
                          2.5,
                          -0.5,
                          -2.5,
                          -2.4999,
                          0.49999999999999994,
                          1e9 * 0.054925439,
                          6000 * (24.0 / 25.0),
                          -6000 * (1.0 / 25.0),
                          4503599627370495.5,
                          9007199254740993.0,
                          -9007199254740993.0,
                          0x1p61 + 0.5};
  for (double x : cases) EXPECT_EQ(RoundToWhole(x), std::llround(x)) << x;
}

TEST(RoundToWhole, NaNIsZeroAndHugeValuesStopAtTheLimit) {
  EXPECT_EQ(RoundToWhole(kNaN), 0);
  // Values beyond the range of long long have no specified llround result to compare with, so the
  // limit of 2^62 in either direction is spelled out here.
  EXPECT_EQ(RoundToWhole(1e300), 1LL << 62);
  EXPECT_EQ(RoundToWhole(kInfinity), 1LL << 62);
  EXPECT_EQ(RoundToWhole(-kInfinity), -(1LL << 62));
}

TEST(ToneDuration, CountsTicksAtTheBiosClockRate) {
  EXPECT_EQ(ToneDuration(1).count(), 54925439);  // nanoseconds
  // One less than twice the first value: a tick is slightly under 54925439 ns, and rounding comes
  // after the multiplication.
  EXPECT_EQ(ToneDuration(2).count(), 109850877);
  EXPECT_EQ(ToneDuration(0.6).count(), 32955263);
  EXPECT_EQ(ToneDuration(0).count(), 0);
  EXPECT_EQ(ToneDuration(-1).count(), 0);
  EXPECT_EQ(ToneDuration(kNaN).count(), 0);
  EXPECT_DOUBLE_EQ(ToneSeconds(1e9), kMaxToneSeconds);
}

}  // namespace
}  // namespace keldar
