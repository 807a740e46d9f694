// The café's synthesised sounds: one clip per slot at the runner's loudness, the ambience a long
// seamless bed under the cues, short soft one-shots, and each slot its own sound.
#include "game/art/cafe_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/asset.h"
#include "game/art/runner_sounds.h"
#include "tests/game/art/sound_checks.h"

namespace {

using sound_checks::Loudness;
using sound_checks::Peak;
using sound_checks::Rms;

// Zero crossings per second over the first `seconds`: bright clinks cross far more often than
// a pop or a tick.
double CrossingRate(const eng::AudioClip& clip, float seconds) {
  const auto& s = clip.samples();
  const size_t b = std::min(s.size(), size_t(seconds * float(clip.sample_rate())));
  int n = 0;
  for (size_t i = 1; i < b; ++i) n += (s[i - 1] < 0.f) != (s[i] < 0.f);
  return double(n) / double(seconds);
}

class CafeSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::AssetRegistry::Clear();
    RegisterCafeSounds();
    for (int i = 0; i < art::kCafeSoundCount; ++i)
      clips_.push_back(eng::AssetRegistry::Find<eng::AudioClip>(art::CafeSoundPath(i)));
  }
  static void TearDownTestSuite() {
    clips_.clear();
    eng::AssetRegistry::Clear();
  }
  static std::vector<std::shared_ptr<eng::AudioClip>> clips_;
};
std::vector<std::shared_ptr<eng::AudioClip>> CafeSounds::clips_;

TEST_F(CafeSounds, EverySlotIsAudibleBelowFullScaleAndAtTheRunnersLoudness) {
  const double runner_cue = Loudness(*art::BuildRunnerSound(19));  // the runner's clink
  double quietest_shot = 1.0;
  for (int i = 0; i < art::kCafeSoundCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(clips_[size_t(i)], nullptr);
    const eng::AudioClip& c = *clips_[size_t(i)];
    EXPECT_EQ(c.channels(), 1);
    const float peak = Peak(c.samples());
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.9f);
    if (!art::CafeSoundLoops(i)) {
      quietest_shot = std::min(quietest_shot, Loudness(c));
      EXPECT_LT(Loudness(c) / runner_cue, 1.5);
      EXPECT_GT(Loudness(c) / runner_cue, 0.5);
    }
  }
  EXPECT_LT(Loudness(*clips_[art::kCafeAmbienceSlot]), quietest_shot);
}

TEST_F(CafeSounds, OneShotsAreShortAndSoftAndTheAmbienceLoopsWithoutASeam) {
  for (int i = 0; i < art::kCafeSoundCount; ++i) {
    SCOPED_TRACE(i);
    const eng::AudioClip& c = *clips_[size_t(i)];
    const auto& s = c.samples();
    EXPECT_EQ(art::CafeSoundLoops(i), i == art::kCafeAmbienceSlot);
    if (i != art::kCafeAmbienceSlot) {
      EXPECT_LT(c.length(), 0.6f);
      EXPECT_NEAR(s.back(), 0.f, 1e-3f);
      const size_t ms = size_t(c.sample_rate() / 1000);
      EXPECT_LT(Peak(s, 0, ms), 0.5f * Peak(s));
      continue;
    }
    // Waves and gulls need room: a bed of several seconds that keeps sounding across the seam.
    EXPECT_GE(c.length(), 4.f);
    float largest = 0.f;
    for (size_t k = 1; k < s.size(); ++k) largest = std::max(largest, std::abs(s[k] - s[k - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
    const size_t w = size_t(0.05 * c.sample_rate());
    const double whole = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, 0, w), 0.2 * whole);
    EXPECT_GT(Rms(s, s.size() - w, s.size()), 0.2 * whole);
  }
}

TEST_F(CafeSounds, EachSlotIsItsOwnSoundAndTheCoinsRingBright) {
  for (int a = 0; a < art::kCafeSoundCount; ++a)
    for (int b = a + 1; b < art::kCafeSoundCount; ++b)
      EXPECT_NE(clips_[size_t(a)]->samples(), clips_[size_t(b)]->samples()) << a << " " << b;
  // Coins (money collected, coins arriving) ring high; the tick and the pop sit well below.
  for (int coins : {1, 5})
    for (int low : {2, 3})
      EXPECT_GT(CrossingRate(*clips_[size_t(coins)], 0.1f),
                1.5 * CrossingRate(*clips_[size_t(low)], 0.1f))
          << coins << " vs " << low;
  // The same samples every time.
  EXPECT_EQ(art::BuildCafeSound(3)->samples(), clips_[3]->samples());
}

}  // namespace
