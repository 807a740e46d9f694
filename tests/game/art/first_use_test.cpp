// Art that is dear to build is built when first used and kept for the process: a headless game
// that plays the runner level paints no texture, renders no sound and bakes no font, and a
// second game in the same process uses what the first one built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/runner_sounds.h"
#include "game/art/textures.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Fruits.h"
#include "game/fruit/Gate.h"
#include "support/fresh_game.h"

namespace {

// What was built in this process so far (other tests may have built things before).
struct BuildCounts {
  int fonts = eng::Font::baked_count();
  int sounds = eng::AudioClip::made_count();
};

// The textures that wait to be painted until drawn: the fruit pictures and RegisterTextures'.
std::vector<std::string> DeferredTexturePaths() {
  std::vector<std::string> paths;
  for (int k = 0; k < int(Fruits::seed); ++k)
    paths.push_back(std::string("Art/Textures/Fruit/") + FruitsName(Fruits(k)));
  for (int i = 0; i < art::kCupDesignCount; ++i)
    paths.push_back("Bardaklar/CupTextures/" + std::to_string(i));
  for (const char* name : {"Star", "Heart", "Coin", "Drop", "Leaf", "Plus", "Check", "Cup"})
    paths.push_back(std::string("Art/Icons/") + name);
  for (const char* name : {"Stripes", "Hazard", "Dots", "Checks", "Sky", "Glow"})
    paths.push_back(std::string("Art/Textures/") + name);
  return paths;
}

TEST(ArtFirstUse, HeadlessPlayBuildsNoAtlasSoundOrPicture) {
  eng::AssetRegistry::Clear();  // the textures are made afresh by this game's registration
  eng::Audio::Shutdown();       // the silent backend, as in every headless run
  int sounds_played = 0;
  eng::Audio::on_sound_started = [&](const eng::AudioClip&) { ++sounds_played; };
  const BuildCounts before;
  size_t pictures_held = 0;
  std::vector<std::string> painted;
  {
    FreshGame game(3);
    ASSERT_TRUE(game.Load());
    game.world().Run(1);
    for (Gate* gate : game.world().active_scene()->FindObjectsOfType<Gate>(true))
      for (const auto& picture : gate->Textures) pictures_held += picture != nullptr;
    Autoplay bot;
    PlayLevel(game.world(), bot, 20.0);
    for (const std::string& path : DeferredTexturePaths()) {
      auto t = eng::AssetRegistry::Find<eng::Texture>(path);
      ASSERT_NE(t, nullptr) << path;
      if (t->painted()) painted.push_back(path);
    }
  }
  eng::Audio::on_sound_started = nullptr;
  const BuildCounts after;
  // The run did use them: sounds played and gates held their fruit pictures.
  EXPECT_GT(sounds_played, 0);
  EXPECT_GT(pictures_held, 0u);
  EXPECT_EQ(painted, std::vector<std::string>{});
  EXPECT_EQ(after.fonts, before.fonts);
  EXPECT_EQ(after.sounds, before.sounds);
}

TEST(ArtFirstUse, SecondGameUsesTheFontTexturesAndSoundsTheFirstBuilt) {
  const std::string clip_path = art::RunnerSoundPath(11);  // the running music, the longest
  const std::string cup_path = "Bardaklar/CupTextures/3";
  eng::TextStyle style;
  std::shared_ptr<eng::Font> font;
  std::shared_ptr<eng::AudioClip> clip;
  std::shared_ptr<eng::Texture> cup;
  float width = 0.f;
  {
    FreshGame first(1);
    ASSERT_TRUE(first.Load());
    std::string error;
    ASSERT_TRUE(eng::LoadDefaultFont(&error)) << error;
    font = eng::FindFont("");
    ASSERT_NE(font, nullptr);
    width = eng::LayoutText(*font, "LEVEL 12  çğış", style).size.x;
    clip = eng::AssetRegistry::Find<eng::AudioClip>(clip_path);
    cup = eng::AssetRegistry::Find<eng::Texture>(cup_path);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(cup, nullptr);
    clip->samples();  // as a device upload would
    cup->pixels();    // as a renderer upload would
  }
  const BuildCounts built;
  FreshGame second(2);
  ASSERT_TRUE(second.Load());
  std::string error;
  ASSERT_TRUE(eng::LoadDefaultFont(&error)) << error;
  EXPECT_EQ(eng::FindFont("").get(), font.get());
  EXPECT_EQ(eng::LayoutText(*eng::FindFont(""), "LEVEL 12  çğış", style).size.x, width);
  EXPECT_EQ(eng::AssetRegistry::Find<eng::AudioClip>(clip_path).get(), clip.get());
  EXPECT_EQ(eng::AssetRegistry::Find<eng::Texture>(cup_path).get(), cup.get());
  EXPECT_TRUE(cup->painted());
  const BuildCounts now;
  EXPECT_EQ(now.fonts, built.fonts);
  EXPECT_EQ(now.sounds, built.sounds);
  // Still right: the same samples and pixels as built from nothing.
  EXPECT_EQ(clip->samples(), art::BuildRunnerSound(11)->samples());
  EXPECT_EQ(cup->pixels(), art::CupDesignTexture(3)->pixels());
}

}  // namespace
