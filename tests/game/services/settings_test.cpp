// Sound effects, music and vibration switches: each silences or stops what it names in both
// sound players, from the moment it changes, and is still off after a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/vibration.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/world/world.h"
#include "game/cafe/SoundManager2.h"
#include "game/menus/SettingsPanel.h"
#include "game/services/GameSettings.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60;

// The mixer's output can be listened to (a loopback device opened).
bool listening = false;

// The loudest sample the mixer makes over the next few milliseconds.
float Loudness() {
  std::vector<float> out = eng::Audio::RenderLoopback(512);
  float peak = 0.f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  return peak;
}

// A sound player of either scene with one plain source (0) and one looping source (1).
template <class Player>
struct Sounds {
  explicit Sounds(eng::Scene* scene) {
    auto clip =
        eng::synth::ToClip(eng::synth::Oscillator({.frequency = 440.f, .duration = 5.f}), "Tone");
    player = scene->CreateObject("Sounds")->AddComponent<Player>();
    for (int i = 0; i < 2; ++i) {
      auto* s = scene->CreateObject("S" + std::to_string(i))->AddComponent<eng::AudioSource>();
      s->clip = clip;
      s->loop = i == 1;
      s->volume = 0.8f;
      player->Sesler.push_back(s);
    }
  }
  eng::AudioSource* effect() { return player->Sesler[0].get(); }
  eng::AudioSource* music() { return player->Sesler[1].get(); }
  Player* player;
};

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::AudioOptions options;
    options.try_device = false;
    options.pump_loopback = false;
    options.loopback_channels = 1;
    listening = eng::Audio::Init(options) == eng::AudioBackendKind::kLoopback;
  }
  void TearDown() override {
    eng::Audio::Shutdown();
    SoundManager::OnPlaySound = nullptr;
    SoundManager2::OnPlaySound = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  eng::World world;
  FreshGameState fresh;
  eng::Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Settings, EverythingIsOnOnAFreshStore) {
  EXPECT_TRUE(GameSettings::SoundEffects());
  EXPECT_TRUE(GameSettings::Music());
  EXPECT_TRUE(GameSettings::Vibration());
}

// Each switch, turned off while both kinds of sound play, silences only its own kind and brings
// it back when turned on; in the runner's player and in the café's.
template <class Player>
void SwitchesSilenceTheirOwnKind(eng::World& world, eng::Scene* scene) {
  Sounds<Player> s(scene);
  world.Frame(kDt);
  struct Case {
    void (*set)(bool);
    bool effect_heard, music_heard;
  };
  const Case cases[] = {{&GameSettings::SetSoundEffects, false, true},
                        {&GameSettings::SetMusic, true, false}};
  for (const Case& c : cases) {
    s.effect()->Play();
    s.music()->Play();
    world.Frame(kDt);
    c.set(false);
    world.Frame(kDt);
    // Turned off mid-sound: heard no more from the next frame.
    EXPECT_EQ(s.effect()->volume, c.effect_heard ? 0.8f : 0.f);
    EXPECT_EQ(s.music()->volume, c.music_heard ? 0.8f : 0.f);
    EXPECT_TRUE(s.music()->is_playing());  // a silenced loop goes on, to come back in step
    // And a sound started while off stays silent.
    s.effect()->Stop();
    s.music()->Stop();
    Player::OnPlaySound(0, true);
    world.Frame(kDt);
    if (listening) {
      EXPECT_EQ(Loudness() > 0.f, c.effect_heard);
    }
    Player::OnPlaySound(0, false);
    Player::OnPlaySound(1, true);
    world.Frame(kDt);
    if (listening) {
      EXPECT_EQ(Loudness() > 0.f, c.music_heard);
    }
    Player::OnPlaySound(1, false);
    c.set(true);
    world.Frame(kDt);
    EXPECT_EQ(s.effect()->volume, 0.8f);
    EXPECT_EQ(s.music()->volume, 0.8f);
  }
}

TEST_F(Settings, RunnerSwitchesSilenceTheirOwnKind) {
  SwitchesSilenceTheirOwnKind<SoundManager>(world, scene);
}

TEST_F(Settings, CafeSwitchesSilenceTheirOwnKind) {
  SwitchesSilenceTheirOwnKind<SoundManager2>(world, scene);
}

TEST_F(Settings, VibrationOffSendsNothingToTheDevice) {
  eng::Vibration::Reset();
  GameSettings::SetVibration(false);
  Vibrator::Vibrate(100);
  EXPECT_EQ(eng::Vibration::requested_count(), 0);
  GameSettings::SetVibration(true);
  Vibrator::Vibrate(100);
  EXPECT_EQ(eng::Vibration::sent(), std::vector<int64_t>{100});
  eng::Vibration::Reset();
}

TEST_F(Settings, PanelFlipsEachSwitchAndSaysItInWords) {
  eng::GameObject* panel_object = scene->CreateObject("Settings");
  panel_object->SetActive(false);
  auto* panel = panel_object->AddComponent<SettingsPanel>();
  eng::Text* labels[3];
  eng::Image* images[3];
  eng::Handle<eng::GameObject>* toggles[3] = {&panel->SoundToggle, &panel->MusicToggle,
                                              &panel->VibrationToggle};
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* t = scene->CreateObject("Toggle", panel_object->transform());
    images[i] = t->AddComponent<eng::Image>();
    labels[i] = scene->CreateObject("Label", t->transform())->AddComponent<eng::Text>();
    *toggles[i] = eng::Handle<eng::GameObject>(t);
  }
  panel_object->SetActive(true);
  EXPECT_EQ(labels[0]->text, "SOUND  ON");
  EXPECT_EQ(labels[1]->text, "MUSIC  ON");
  EXPECT_EQ(labels[2]->text, "VIBRATION  ON");
  panel->ToggleMusic();
  EXPECT_FALSE(GameSettings::Music());
  EXPECT_TRUE(GameSettings::SoundEffects() && GameSettings::Vibration());
  EXPECT_EQ(labels[1]->text, "MUSIC  OFF");
  EXPECT_EQ(images[1]->color, panel->Off);
  EXPECT_EQ(images[0]->color, panel->On);
  panel->ToggleSound();
  panel->ToggleVibration();
  EXPECT_EQ(labels[0]->text, "SOUND  OFF");
  EXPECT_EQ(labels[2]->text, "VIBRATION  OFF");
  panel->ToggleMusic();
  EXPECT_EQ(labels[1]->text, "MUSIC  ON");
}

// A restart: the store is closed and opened again from its file, and a new scene's sound player
// starts silent.
TEST_F(Settings, SwitchesSurviveARestart) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("beachblend-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ".db");
  std::filesystem::remove(file);
  eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(file));
  GameSettings::SetSoundEffects(false);
  GameSettings::SetMusic(false);
  GameSettings::SetVibration(false);
  eng::Prefs::SetBackend(nullptr);  // the program ends
  EXPECT_TRUE(GameSettings::Music());

  eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(file));
  EXPECT_FALSE(GameSettings::SoundEffects());
  EXPECT_FALSE(GameSettings::Music());
  EXPECT_FALSE(GameSettings::Vibration());
  Sounds<SoundManager> s(scene);
  world.Frame(kDt);
  SoundManager::OnPlaySound(1, true);
  EXPECT_EQ(s.music()->volume, 0.f);
  EXPECT_EQ(s.effect()->volume, 0.f);
  eng::Prefs::SetBackend(nullptr);
  std::filesystem::remove(file);
  for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(file.string() + extra);
}

}  // namespace
