// Synthesiser shapes: pitch, sweeps, envelopes, filters, layering, the finishing of a recipe and
// its length worked out without rendering; clips, deferred ones among them.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace eng::synth {
namespace {

// Times of upward zero crossings within [from, to) seconds, interpolated between samples.
std::vector<double> RisingCrossings(const Buffer& b, double from, double to) {
  std::vector<double> times;
  // Starts at 1 or later because each step looks at the sample before it.
  const size_t first = size_t(std::max(1.0, from * b.sample_rate));
  const size_t last = std::min(b.samples.size(), size_t(to * b.sample_rate));
  for (size_t i = first; i < last; ++i) {
    const float a = b.samples[i - 1], c = b.samples[i];
    // Places the crossing on the straight line between the two samples: for a = -0.1 and c = 0.3
    // it lies 0.25 of a sample after the first. Whole samples alone would be too coarse for the
    // frequency checks.
    if (a < 0.f && c >= 0.f) times.push_back((double(i - 1) + a / (a - c)) / b.sample_rate);
  }
  return times;
}

// Mean frequency over a window, from the spacing of its first and last upward crossings.
double FrequencyIn(const Buffer& b, double from, double to) {
  std::vector<double> t = RisingCrossings(b, from, to);
  // One crossing marks no period, so there is no frequency to give.
  if (t.size() < 2) return 0.0;
  // n crossings enclose n - 1 periods: three at 0.01, 0.02 and 0.03 s give 2 / 0.02 = 100 Hz.
  return double(t.size() - 1) / (t.back() - t.front());
}

double Rms(const Buffer& b, double from, double to) {
  const size_t first = size_t(from * b.sample_rate);
  const size_t last = std::min(b.samples.size(), size_t(to * b.sample_rate));
  double sum = 0.0;
  for (size_t i = first; i < last; ++i) sum += double(b.samples[i]) * b.samples[i];
  // A window outside the buffer gives 0 instead of dividing by zero.
  return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// Strength of one frequency in the buffer (a single DFT bin).
double Strength(const Buffer& b, double hz) {
  // Summing against both cosine and sine makes the result independent of phase. A sine of
  // amplitude A over many cycles gives about A / 2, so the 0.1 asked of chord notes means an
  // amplitude of 0.2.
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < b.samples.size(); ++i) {
    const double w = 6.283185307179586 * hz * double(i) / b.sample_rate;
    re += b.samples[i] * std::cos(w);
    im += b.samples[i] * std::sin(w);
  }
  return std::sqrt(re * re + im * im) / double(b.samples.size());
}

// A constant 1 turns each later gain into a value that can be read straight from the samples.
Buffer Ones(float seconds) {
  Buffer b = Silence(seconds);
  std::fill(b.samples.begin(), b.samples.end(), 1.f);
  return b;
}

TEST(Synth, EveryWaveRunsAtItsFrequency) {
  struct Case {
    Wave wave;
    float hz;
  };
  for (const Case& c :
       {Case{Wave::kSine, 440.f}, Case{Wave::kSine, 1000.f}, Case{Wave::kSquare, 220.f},
        Case{Wave::kTriangle, 330.f}, Case{Wave::kSaw, 880.f}, Case{Wave::kSaw, 3000.f}}) {
    SCOPED_TRACE(::testing::Message() << int(c.wave) << " at " << c.hz << " Hz");
    Buffer b = Oscillator(Note{.wave = c.wave, .frequency = c.hz, .duration = 1.f});
    EXPECT_NEAR(b.duration(), 1.f, 1e-4);
    // Within 0.2 percent: 0.88 Hz at 440.
    EXPECT_NEAR(FrequencyIn(b, 0.0, 1.0), c.hz, c.hz * 0.002);
    EXPECT_LE(Peak(b), 1.1f);  // band-limited edges may overshoot a little, never wildly
    // Full-scale triangles and saws have an RMS of about 0.58, the lowest of these shapes, so 0.5
    // rules out a weakened wave.
    EXPECT_GT(Rms(b, 0.0, 1.0), 0.5);
  }
}

TEST(Synth, SweepsFollowTheirCurve) {
  // Halfway through, a linear sweep is at the mean of its ends, an exponential one at their
  // geometric mean.
  struct Case {
    Sweep sweep;
    double halfway_hz;
  };
  // From 200 to 800 Hz the means are (200 + 800) / 2 = 500 and √(200 * 800) = 400.
  for (const Case& c : {Case{Sweep::kLinear, 500.0}, Case{Sweep::kExponential, 400.0}}) {
    SCOPED_TRACE(int(c.sweep));
    Buffer b = Oscillator(
        Note{.frequency = 200.f, .frequency_end = 800.f, .sweep = c.sweep, .duration = 1.f});
    // 0.02 s holds only about four periods at 200 Hz, while the pitch is already moving, hence the
    // wide tolerance.
    EXPECT_NEAR(FrequencyIn(b, 0.0, 0.02), 200.0, 10.0);
    EXPECT_NEAR(FrequencyIn(b, 0.48, 0.52), c.halfway_hz, 8.0);
    EXPECT_NEAR(FrequencyIn(b, 0.98, 1.0), 800.0, 15.0);
  }
}

TEST(Synth, EnvelopeRampsUpDecaysHoldsAndReleases) {
  Buffer b = Ones(0.5f);
  // Over 0.5 s: up to 1 by 0.1 s, down to 0.6 by 0.2 s, held until 0.4 s, then to 0. The release
  // lies inside the buffer's length: at 0.45 s it is half done, 0.3.
  ApplyEnvelope(b, Envelope{.attack = 0.1f, .decay = 0.1f, .sustain = 0.6f, .release = 0.1f});
  auto at = [&](double t) { return b.samples[size_t(t * b.sample_rate)]; };
  struct Point {
    double t;
    float level;
  };
  for (const Point& p : {Point{0.0, 0.f}, Point{0.025, 0.25f}, Point{0.05, 0.5f}, Point{0.15, 0.8f},
                         Point{0.3, 0.6f}, Point{0.45, 0.3f}}) {
    SCOPED_TRACE(p.t);
    EXPECT_NEAR(at(p.t), p.level, 0.01f);
  }
  for (size_t i = 1; i < size_t(0.1 * b.sample_rate); ++i)
    ASSERT_GE(b.samples[i], b.samples[i - 1]) << "attack falls at sample " << i;
  EXPECT_NEAR(b.samples.back(), 0.f, 1e-3f);
}

TEST(Synth, NoteShorterThanItsEnvelopeStillSounds) {
  Buffer b = Render(
      Note{.frequency = 600.f, .duration = 0.03f, .envelope = {.attack = 0.01f, .release = 0.08f}});
  // The release ramp already stands at (0.03 - 0.01) / 0.08 when the attack peaks.
  EXPECT_NEAR(Peak(b), 0.25f, 0.02f);
  EXPECT_NEAR(b.samples.back(), 0.f, 0.02f);
}

TEST(Synth, FiltersDampTheirSideOfTheCutoff) {
  struct Case {
    bool low_pass;
    float hz;
    double min_ratio, max_ratio;
  };
  for (const Case& c : {Case{true, 100.f, 0.95, 1.01}, Case{true, 8000.f, 0.0, 0.1},
                        Case{false, 100.f, 0.0, 0.25}, Case{false, 8000.f, 0.95, 1.01}}) {
    SCOPED_TRACE(::testing::Message() << (c.low_pass ? "low" : "high") << " pass, " << c.hz);
    Buffer b = Oscillator(Note{.frequency = c.hz, .duration = 0.5f});
    // Both measurements leave out the first 0.1 s, so a filter's settling does not count.
    const double before = Rms(b, 0.1, 0.5);
    c.low_pass ? LowPass(b, 500.f) : HighPass(b, 500.f);
    const double ratio = Rms(b, 0.1, 0.5) / before;
    EXPECT_GE(ratio, c.min_ratio);
    EXPECT_LE(ratio, c.max_ratio);
  }
}

TEST(Synth, ChordSoundsEveryNoteAndArpeggioPlaysThemInTurn) {
  Note root{.frequency = 220.f, .duration = 0.5f, .envelope = {.sustain = 1.f}};
  Buffer chord = Chord(root, {0.f, 4.f, 7.f});
  // Three notes at full level would add up beyond 1, so the chord has to scale them down.
  EXPECT_LE(Peak(chord), 1.f);
  const double third = Transpose(220.f, 4.f), fifth = Transpose(220.f, 7.f);
  for (double hz : {220.0, third, fifth}) EXPECT_GT(Strength(chord, hz), 0.1) << hz;
  // 250 Hz lies between the root and the third at about 277 Hz; little there means that the notes
  // are clean and no others were added.
  EXPECT_LT(Strength(chord, 250.0), 0.02);

  root.duration = 0.2f;
  // The step equals the note length, so the three notes sit end to end and last 0.6 s. The windows
  // below keep 0.03 s away from each join.
  Buffer arp = Arpeggio(root, {0.f, 12.f, 7.f}, 0.2f);
  EXPECT_NEAR(arp.duration(), 0.6f, 1e-3);
  EXPECT_NEAR(FrequencyIn(arp, 0.03, 0.17), 220.0, 3.0);
  EXPECT_NEAR(FrequencyIn(arp, 0.23, 0.37), 440.0, 5.0);
  EXPECT_NEAR(FrequencyIn(arp, 0.43, 0.57), Transpose(220.f, 7.f), 5.0);
}

TEST(Synth, MixPlacesInTimeAndConcatJoinsEndToEnd) {
  Buffer dst = Ones(0.1f);
  Buffer src = Ones(0.2f);
  // The target grows to 0.05 + 0.2 = 0.25 s. Its level is 1 before the overlap, 1 + 0.5 within it
  // and 0.5 after its own end.
  MixInto(dst, src, 0.05f, 0.5f);
  EXPECT_NEAR(dst.duration(), 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(dst.samples[size_t(0.02 * dst.sample_rate)], 1.f);
  EXPECT_FLOAT_EQ(dst.samples[size_t(0.07 * dst.sample_rate)], 1.5f);
  EXPECT_FLOAT_EQ(dst.samples[size_t(0.2 * dst.sample_rate)], 0.5f);

  Buffer joined = Concat({Silence(0.1f), Ones(0.05f)});
  EXPECT_NEAR(joined.duration(), 0.15f, 1e-4);
  // This sample and the next are the two sides of the join: no gap and no overlap.
  EXPECT_EQ(joined.samples[size_t(0.1 * joined.sample_rate) - 1], 0.f);
  EXPECT_EQ(joined.samples[size_t(0.1 * joined.sample_rate)], 1.f);

  LogCapture log;
  const std::vector<float> before = dst.samples;
  Buffer other_rate = Silence(0.1f, 22050);
  // Filled with ones, since mixing in silence would change nothing and hide a wrong mix.
  other_rate.samples.assign(other_rate.samples.size(), 1.f);
  MixInto(dst, other_rate);
  // Buffers of different rates are refused whole: the target stays as it was and one error names
  // the odd rate.
  EXPECT_EQ(dst.samples, before);
  EXPECT_EQ(log.Count(LogLevel::kError, "22050"), 1);
}

TEST(Synth, NoiseRepeatsForItsSeedOnly) {
  Note noise{.wave = Wave::kNoise, .duration = 0.1f, .seed = 7};
  Buffer a = Oscillator(noise), b = Oscillator(noise);
  noise.seed = 8;
  Buffer c = Oscillator(noise);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  EXPECT_LE(Peak(a), 1.f);
  EXPECT_GT(Rms(a, 0.0, 0.1), 0.4);  // white noise in [-1, 1) has an RMS of about 0.58
}

TEST(Synth, RecipeIsNormalisedWithHeadroomAndSoftEdges) {
  // Too loud and too quiet designs both come out at the peak, never above it.
  for (float gain : {0.01f, 6.f}) {
    SCOPED_TRACE(gain);
    Recipe r{.name = "Sounds/Test", .peak = 0.89f};
    // Three square waves at gain 6 go far beyond full scale, while at 0.01 they are barely there;
    // both must end up at 0.89.
    for (float hz : {300.f, 450.f, 600.f})
      r.layers.push_back(
          Layer{.note = {.wave = Wave::kSquare, .frequency = hz, .duration = 0.3f}, .gain = gain});
    Buffer b = Render(r);
    EXPECT_NEAR(Peak(b), 0.89f, 1e-5);
    EXPECT_EQ(b.samples.front(), 0.f);
    EXPECT_EQ(b.samples.back(), 0.f);
    // 44 samples are about 1 ms. A square wave would otherwise start near full level, so a low
    // peak here shows the fade-in.
    const Buffer first_ms{std::vector<float>(b.samples.begin(), b.samples.begin() + 44)};
    EXPECT_LT(Peak(first_ms), 0.1f);

    auto clip = BuildClip(r);
    EXPECT_EQ(clip->name, "Sounds/Test");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), b.duration(), 1e-6);
  }
}

TEST(Synth, LoopWrapsItsTailToTheStart) {
  // A note running past the end of a loop carries on at its start, so the loop has no seam.
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Recipe r{.length = 0.2f, .loop = loop};
    // It runs from 0.15 to 0.25 s, so 0.05 s lies past the 0.2 s length. A loop puts that part at
    // 0 to 0.05 s, and a plain recipe cuts it off.
    r.layers.push_back(Layer{.note = {.frequency = 500.f, .duration = 0.1f}, .start = 0.15f});
    Buffer b = Render(r);
    EXPECT_NEAR(b.duration(), 0.2f, 1e-4);
    EXPECT_EQ(Rms(b, 0.0, 0.04) > 0.1, loop);
    EXPECT_GT(Rms(b, 0.16, 0.19), 0.1);
  }
}

TEST(Synth, FrameCountIsWhatRenderGives) {
  const Note beep{.frequency = 500.f, .duration = 0.1f};
  struct Case {
    const char* name;
    Recipe recipe;
  };
  // Each case is a way for the length to differ from a single note's: overlapping steps, a start
  // before zero, a zero-length note at 2 s, a fixed length that cuts the layers, another rate, no
  // layers at all.
  const Case cases[] = {
      {"one note", {.layers = {{.note = beep}}}},
      {"chord", {.layers = {{.note = beep, .chord = {0, 4, 7}}}}},
      {"arpeggio outlasting its note",
       {.layers = {{.note = beep, .start = 0.03f, .arpeggio = {0, 3, 7, 12}, .step = 0.07f}}}},
      {"repeats with an early start",
       {.layers = {{.note = beep, .start = -0.02f, .repeats = 3, .every = 0.13f}}}},
      {"a silent layer past the end",
       {.layers = {{.note = beep}, {.note = {.duration = 0.f}, .start = 2.f}}}},
      {"fixed length shorter than the layers",
       {.length = 0.05f, .layers = {{.note = beep, .repeats = 2}}}},
      {"loop", {.length = 0.2f, .loop = true, .layers = {{.note = beep, .start = 0.15f}}}},
      {"other rate", {.sample_rate = 22050, .layers = {{.note = beep, .arpeggio = {0, 5}}}}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count must match to the frame, because a deferred clip promises its length before
    // rendering and falls back to silence if the samples do not fit it.
    EXPECT_EQ(FrameCount(c.recipe), Render(c.recipe).samples.size());
    auto deferred = DeferredClip(c.recipe);
    EXPECT_EQ(deferred->frames(), int64_t(FrameCount(c.recipe)));
    EXPECT_EQ(deferred->samples(), BuildClip(c.recipe)->samples());
  }
}

TEST(AudioClip, DeferredClipKnowsItsLengthAndIsMadeOnceWhenFirstAskedFor) {
  int calls = 0;
  // The counter covers the whole process, so only its change is compared.
  const int made = AudioClip::made_count();
  auto clip = AudioClip::Deferred(4410, 1, 44100, [&] {
    ++calls;
    return std::vector<float>(4410, 0.25f);
  });
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  EXPECT_FALSE(clip->empty());
  EXPECT_FALSE(clip->samples_made());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(clip->samples(), std::vector<float>(4410, 0.25f));
  // A second request must reuse the samples: the call count below stays at 1.
  clip->samples();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(clip->samples_made());
  EXPECT_EQ(AudioClip::made_count(), made + 1);

  // Made to another length: an error, and silence at the promised length.
  LogCapture log;
  // 100 frames in 2 channels promise 200 values, but 50 arrive.
  auto short_made = AudioClip::Deferred(100, 2, 44100, [] { return std::vector<float>(50, 1.f); });
  EXPECT_EQ(short_made->samples(), std::vector<float>(200, 0.f));
  EXPECT_EQ(log.Count(LogLevel::kError, "AudioClip"), 1);
  // The 300 values fit 100 frames of 3 channels, so the channel count alone is what gets refused.
  EXPECT_TRUE(AudioClip::Deferred(100, 3, 44100, [] { return std::vector<float>(300); })->empty());
  EXPECT_EQ(log.Count(LogLevel::kError, "AudioClip"), 2);
}

TEST(AudioClip, BadFormatGivesAnEmptyClip) {
  struct Case {
    size_t samples;
    int channels, rate;
  };
  // Three channels, a rate of zero, and 11 samples that do not divide into stereo frames.
  for (const Case& c : {Case{10, 3, 44100}, Case{10, 1, 0}, Case{11, 2, 44100}}) {
    LogCapture log;
    AudioClip clip(std::vector<float>(c.samples, 0.5f), c.channels, c.rate);
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.length(), 0.f);
    EXPECT_EQ(log.Count(LogLevel::kError, "AudioClip"), 1);
  }
  // 44100 values in two channels are 22050 frames, 1 s at this rate: length counts frames, not
  // samples.
  AudioClip stereo(std::vector<float>(44100, 0.f), 2, 22050);
  EXPECT_EQ(stereo.frames(), 22050);
  EXPECT_FLOAT_EQ(stereo.length(), 1.f);
}

}  // namespace
}  // namespace eng::synth
