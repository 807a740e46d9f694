// SoundManager: the start sound, plain and held sounds by index, empty entries, the hook and Play
// without a player.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/services/SoundManager.h"

namespace {

// With this step the hold times are whole frames: 0.2 s is 10 frames and 0.6 s is 30.
constexpr float kDt = 0.02f;

// One player is given 28 sources that share a clip, and starts_ counts each sound the audio engine
// reports as started. The count tells a restart from a sound that simply went on, which is_playing
// alone cannot show. The player takes the static hook only in its first frame, so most tests call
// StartPlayer first.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Five seconds outlast the waits in these tests, so a source found silent was stopped and did
    // not run out.
    clip_ =
        eng::synth::ToClip(eng::synth::Oscillator({.frequency = 440.f, .duration = 5.f}), "Tone");
    eng::Audio::on_sound_started = [this](const eng::AudioClip&) { ++starts_; };
    player_ = scene_->CreateObject("Sounds")->AddComponent<SoundManager>();
    for (int i = 0; i < 28; ++i) {
      auto* s = scene_->CreateObject("Sound" + std::to_string(i))->AddComponent<eng::AudioSource>();
      s->clip = clip_;
      player_->Sesler.push_back(s);
    }
  }
  void TearDown() override {
    // Both hooks are static and outlive the fixture. This one captures the fixture itself, and a
    // leftover OnPlaySound would spoil the tests that expect no player at the beginning.
    eng::Audio::on_sound_started = nullptr;
    SoundManager::OnPlaySound = nullptr;
  }
  // The value of the enum is the index into the table.
  eng::AudioSource* Source(RunnerSound s) { return player_->Sesler[size_t(s)].get(); }
  // The first frame plays the start sound, which is stopped and taken out of the count so that a
  // test sees only its own sounds. Calling it again on a running player just passes a frame and
  // clears the count.
  void StartPlayer() {
    world_.Frame(kDt);
    Source(SoundManager::kStartSound)->Stop();
    starts_ = 0;
  }

  eng::World world_;
  eng::Scene* scene_ = world_.scenes().CreateEmpty();
  std::shared_ptr<eng::AudioClip> clip_;
  SoundManager* player_ = nullptr;
  int starts_ = 0;
};

TEST_F(SoundManagerTest, StartTakesTheHookAndPlaysTheStartSound) {
  EXPECT_FALSE(SoundManager::OnPlaySound);
  world_.Frame(kDt);
  ASSERT_TRUE(SoundManager::OnPlaySound);
  EXPECT_TRUE(Source(RunnerSound::kWelcome)->is_playing());
  EXPECT_EQ(starts_, 1);
  SoundManager::Play(RunnerSound::kPickupPop, true);
  EXPECT_TRUE(Source(RunnerSound::kPickupPop)->is_playing());
  SoundManager::Play(RunnerSound::kPickupPop, false);
  EXPECT_FALSE(Source(RunnerSound::kPickupPop)->is_playing());
}

TEST_F(SoundManagerTest, PlainSoundRestartsOnEveryTrigger) {
  StartPlayer();
  SoundManager::Play(RunnerSound::kCoinClinks, true);
  SoundManager::Play(RunnerSound::kCoinClinks, true);
  EXPECT_EQ(starts_, 2);
  EXPECT_TRUE(Source(RunnerSound::kCoinClinks)->is_playing());
}

// Each trigger during the hold pushes the stop back without starting the sound again. The pour is
// triggered 11 times, 5 frames apart, so it plays on for 1 s although its hold is only 0.2 s. The
// squish is triggered again after 0.5 s, within its 0.6 s hold.
TEST_F(SoundManagerTest, HeldSoundStartsOnceAndStopsAfterItsHoldTime) {
  const struct {
    RunnerSound index;
    float hold;
    int frames_between;  // of kDt
    int triggers;
  } kCases[] = {{RunnerSound::kJuicePour, 0.2f, 5, 11},
                {RunnerSound::kCreamSwoosh, 0.2f, 5, 11},
                {RunnerSound::kJuicySquish, 0.6f, 25, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(int(c.index));
    StartPlayer();
    for (int t = 0; t < c.triggers; ++t) {
      if (t > 0) world_.Run(c.frames_between, kDt);
      SoundManager::Play(c.index, true);
      EXPECT_TRUE(Source(c.index)->is_playing());
    }
    EXPECT_EQ(starts_, 1);
    // Adding a half rounds to the nearest frame, as the float quotient may fall just below a whole
    // number and be cut.
    const int hold_frames = int(c.hold / kDt + 0.5f);
    // For a hold of 10 frames this checks at frame 8 after the last trigger, still playing, and
    // then at frame 11, stopped.
    world_.Run(hold_frames - 2, kDt);
    EXPECT_TRUE(Source(c.index)->is_playing());
    world_.Run(3, kDt);
    EXPECT_FALSE(Source(c.index)->is_playing());
    EXPECT_EQ(starts_, 1);
  }
}

TEST_F(SoundManagerTest, StoppingAHeldSoundLeavesItsTimedStopPending) {
  StartPlayer();
  SoundManager::Play(RunnerSound::kCreamSwoosh, true);
  SoundManager::Play(RunnerSound::kCreamSwoosh, false);
  EXPECT_FALSE(Source(RunnerSound::kCreamSwoosh)->is_playing());
  EXPECT_TRUE(player_->IsInvoking("InvokeCream"));
  eng::LogCapture log;
  // 15 frames are 0.3 s, past the 0.2 s hold, so the pending stop runs on a source that is already
  // silent and must do so without logging.
  world_.Run(15, kDt);
  EXPECT_FALSE(player_->IsInvoking("InvokeCream"));
  EXPECT_EQ(log.entries().size(), 0u);
  // Once the stale stop has run, a new trigger starts the sound again.
  SoundManager::Play(RunnerSound::kCreamSwoosh, true);
  EXPECT_TRUE(Source(RunnerSound::kCreamSwoosh)->is_playing());
}

TEST_F(SoundManagerTest, EmptyOrMissingEntryLogsTheIndexAndPlaysNothing) {
  StartPlayer();
  // An empty entry inside the table; the two calls below try an index past its end and one before
  // its beginning.
  player_->Sesler[size_t(RunnerSound::kCrowdLost)] = nullptr;
  eng::LogCapture log;
  SoundManager::Play(RunnerSound::kCrowdLost, true);
  SoundManager::OnPlaySound(40, true);  // past the table
  SoundManager::OnPlaySound(-1, true);
  EXPECT_EQ(starts_, 0);
  ASSERT_EQ(log.entries().size(), 3u);
  EXPECT_EQ(log.entries()[0].level, eng::LogLevel::kError);
  EXPECT_EQ(log.entries()[0].text,
            "Seslerin Bu indexi Bos :" + std::to_string(int(RunnerSound::kCrowdLost)));
  EXPECT_EQ(log.entries()[1].text, "Seslerin Bu indexi Bos :40");
}

TEST_F(SoundManagerTest, HookBelongsToThePlayerStartedLast) {
  StartPlayer();
  auto* second = scene_->CreateObject("Second")->AddComponent<SoundManager>();
  auto* only = scene_->CreateObject("Only")->AddComponent<eng::AudioSource>();
  only->clip = clip_;
  second->Sesler.assign(28, nullptr);
  // The second player's Start plays the welcome sound too, so that entry needs a source.
  second->Sesler[size_t(RunnerSound::kWelcome)] = only;
  second->Sesler[size_t(RunnerSound::kFightDrums)] = only;
  world_.Frame(kDt);
  // Silences the welcome sound, so that the source playing below can only be due to the drums.
  only->Stop();
  SoundManager::Play(RunnerSound::kFightDrums, true);
  EXPECT_TRUE(only->is_playing());
  EXPECT_FALSE(Source(RunnerSound::kFightDrums)->is_playing());

  // The hook does not fall back to the first player, although that one is still in the scene.
  eng::Destroy(second->game_object());
  world_.Frame(kDt);
  SoundManager::Play(RunnerSound::kFightDrums, true);  // its player is gone: nothing happens
  EXPECT_FALSE(Source(RunnerSound::kFightDrums)->is_playing());
}

// Without a hook, Play does nothing and logs nothing, whether asked to start or to stop. The
// request is not kept either: the sound plays only when asked for again after the player has
// started.
TEST_F(SoundManagerTest, PlayBeforeAnyPlayerStartedIsSilentAndLogsNothing) {
  eng::LogCapture log;
  SoundManager::Play(RunnerSound::kBoom, true);
  SoundManager::Play(RunnerSound::kCrowdMusic, false);
  EXPECT_EQ(log.entries().size(), 0u);
  EXPECT_EQ(starts_, 0);
  EXPECT_FALSE(Source(RunnerSound::kBoom)->is_playing());
  world_.Frame(kDt);  // the player starts and takes the hook
  SoundManager::Play(RunnerSound::kBoom, true);
  EXPECT_TRUE(Source(RunnerSound::kBoom)->is_playing());
}

}  // namespace
