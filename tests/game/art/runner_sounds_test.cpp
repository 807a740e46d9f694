// The runner's synthesised sounds: registration, levels and headroom, loop seams, lengths, pitch
// direction where the sound is defined by it, and that every index is its own deterministic clip.
#include "game/art/runner_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "game/services/SoundManager.h"
#include "tests/game/art/sound_checks.h"

namespace {

using sound_checks::Loudness;
using sound_checks::Peak;
using sound_checks::Rms;

const std::set<int> kLoops = {int(RunnerSound::kCreamSwoosh),  int(RunnerSound::kFightDrums),
                              int(RunnerSound::kFightScuffle), int(RunnerSound::kCrowdMusic),
                              int(RunnerSound::kBlenderWhirr), int(RunnerSound::kJuicePour)};

// Zero crossings per second within [from, to) seconds: a rough pitch for a tonal stretch.
double CrossingRate(const eng::AudioClip& clip, float from, float to) {
  const auto& s = clip.samples();
  const size_t a = size_t(from * float(clip.sample_rate()));
  const size_t b = std::min(s.size(), size_t(to * float(clip.sample_rate())));
  int n = 0;
  for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0.f) != (s[i] < 0.f);
  return double(n) / double(to - from);
}

class RunnerSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::AssetRegistry::Clear();
    RegisterRunnerSounds();
    for (int i = 0; i < art::kRunnerSoundCount; ++i)
      clips_.push_back(eng::AssetRegistry::Find<eng::AudioClip>(art::RunnerSoundPath(i)));
  }
  static void TearDownTestSuite() {
    clips_.clear();
    eng::AssetRegistry::Clear();
  }
  static std::vector<std::shared_ptr<eng::AudioClip>> clips_;
};
std::vector<std::shared_ptr<eng::AudioClip>> RunnerSounds::clips_;

TEST_F(RunnerSounds, EveryIndexIsRegisteredAudibleAndBelowFullScale) {
  for (int i = 0; i < art::kRunnerSoundCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(clips_[size_t(i)], nullptr);
    const eng::AudioClip& c = *clips_[size_t(i)];
    EXPECT_EQ(art::RunnerSoundPath(i), "Sounds/Runner/" + std::to_string(i));
    EXPECT_EQ(c.channels(), 1);
    EXPECT_FALSE(c.empty());
    const float peak = Peak(c.samples());
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.9f);  // headroom, never clipping
  }
}

TEST_F(RunnerSounds, OneLoudnessFamilyWithBedsUnderTheCues) {
  double loudest = 0.0, quietest = 1.0, loudest_bed = 0.0, quietest_shot = 1.0;
  for (int i = 0; i < art::kRunnerSoundCount; ++i) {
    const double l = Loudness(*clips_[size_t(i)]);
    loudest = std::max(loudest, l);
    quietest = std::min(quietest, l);
    if (kLoops.count(i)) loudest_bed = std::max(loudest_bed, l);
    // The two very short clicks are held back by the headroom; they are not cues to match.
    else if (clips_[size_t(i)]->length() > 0.05f)
      quietest_shot = std::min(quietest_shot, l);
  }
  EXPECT_LT(loudest / quietest, 2.5);  // within about 8 dB
  EXPECT_LT(loudest_bed, quietest_shot);
}

TEST_F(RunnerSounds, LoopsRepeatWithoutASeamAndOneShotsStaySoftAndShort) {
  for (int i = 0; i < art::kRunnerSoundCount; ++i) {
    SCOPED_TRACE(i);
    const eng::AudioClip& c = *clips_[size_t(i)];
    const auto& s = c.samples();
    const bool loops = kLoops.count(i) > 0;
    EXPECT_EQ(art::RunnerSoundLoops(i), loops);
    if (!loops) {
      EXPECT_LT(c.length(), 0.6f);
      EXPECT_EQ(s.front(), 0.f);
      EXPECT_NEAR(s.back(), 0.f, 1e-3f);
      // Soft attack: the first millisecond stays well under the clip's peak.
      const size_t ms = size_t(c.sample_rate() / 1000);
      EXPECT_LT(Peak(s, 0, size_t(ms)), 0.5f * Peak(s));
      continue;
    }
    // Played round, the step from the last sample to the first is no bigger than any step
    // inside the clip.
    float largest = 0.f;
    for (size_t k = 1; k < s.size(); ++k) largest = std::max(largest, std::abs(s[k] - s[k - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
  }
  // The held and continuous beds keep sounding across the seam: no fade or gap there.
  for (RunnerSound bed :
       {RunnerSound::kCreamSwoosh, RunnerSound::kFightDrums, RunnerSound::kFightScuffle,
        RunnerSound::kBlenderWhirr, RunnerSound::kJuicePour}) {
    SCOPED_TRACE(int(bed));
    const auto& s = clips_[size_t(bed)]->samples();
    const size_t w = size_t(0.02 * clips_[size_t(bed)]->sample_rate());
    const double whole = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, 0, w), 0.4 * whole);
    EXPECT_GT(Rms(s, s.size() - w, s.size()), 0.4 * whole);
  }
  // The running music is a bar-length phrase, not a blip.
  EXPECT_GE(clips_[size_t(RunnerSound::kCrowdMusic)]->length(), 2.f);
  EXPECT_LE(clips_[size_t(RunnerSound::kCrowdMusic)]->length(), 8.f);
}

TEST_F(RunnerSounds, PitchMovesTheWayTheCueSays) {
  struct Case {
    RunnerSound index;
    float early_from, early_to, late_from, late_to;
    bool rises;
  };
  const Case cases[] = {
      {RunnerSound::kFruitGrows, 0.005f, 0.05f, 0.17f, 0.25f, true},      // rising arpeggio
      {RunnerSound::kSeedGateGrows, 0.005f, 0.05f, 0.12f, 0.16f, true},   // rising bloop
      {RunnerSound::kSeedGateShrinks, 0.02f, 0.15f, 0.2f, 0.35f, false},  // falling "wah"
      {RunnerSound::kCrowdLost, 0.02f, 0.11f, 0.42f, 0.55f, false},       // sad falling tones
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.index));
    const eng::AudioClip& clip = *clips_[size_t(c.index)];
    const double early = CrossingRate(clip, c.early_from, c.early_to);
    const double late = CrossingRate(clip, c.late_from, c.late_to);
    if (c.rises)
      EXPECT_GT(late, 1.3 * early);
    else
      EXPECT_LT(late, early / 1.15);
  }
}

TEST_F(RunnerSounds, EveryIndexIsItsOwnSoundAndRebuildsTheSame) {
  for (int i = 0; i < art::kRunnerSoundCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(art::BuildRunnerSound(i)->samples(), clips_[size_t(i)]->samples());
    for (int j = i + 1; j < art::kRunnerSoundCount; ++j)
      EXPECT_NE(clips_[size_t(i)]->samples(), clips_[size_t(j)]->samples()) << j;
  }
}

TEST(RunnerSoundsRange, IndexOutsideTheTableGivesAnEmptyClip) {
  for (int i : {-1, art::kRunnerSoundCount}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(art::BuildRunnerSound(i)->empty());
    EXPECT_FALSE(art::RunnerSoundLoops(i));
  }
}

}  // namespace
