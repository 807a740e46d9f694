// SoundManager: the runner scene's one sound player. Sounds are addressed by their RunnerSound
// index into Sesler through SoundManager::Play, so no gameplay component holds an audio
// reference. Three sounds that would stutter when triggered in quick succession (the cream
// swoosh, the juice pour and the squish) are held playing until their hold time passes without a
// new trigger.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "game/services/GameSettings.h"

// The runner scene's sound table: the index into Sesler, in the order of the scene's sound player
// (assets/scenes/game_map.json) and of the clips "Sounds/Runner/<index>" (game/art).
enum class RunnerSound : int {
  kFruitGrows = 0,            // a count gate adds figures
  kSeedGateShrinks = 1,       // a negative seed gate
  kCreamSwoosh = 2,           // held loop
  kFightDrums = 3,            // loop while the crowd fights
  kJuicySquish = 4,           // held: a figure hit, swallowed or lost
  kCrowdLost = 5,             // the last figure is gone
  kCoinClinks = 6,            // reward coins gather
  kFightScuffle = 7,          // loop while the crowd fights
  kSoftClick = 8,             // not used yet
  kSeedGateGrows = 9,         // a positive seed gate
  kPickupPop = 10,            // a fruit piece picked up
  kCrowdMusic = 11,           // loop while the crowd runs
  kBlenderWhirr = 12,         // loop while the finger blends
  kCupGlug = 13,              // a cup poured
  kBoom = 14,                 // the seed figure bursts into a crowd
  kPickupPopHigh = 15,        // the other pickup pop
  kJuicePour = 16,            // held loop
  kDecorationChimeUp = 17,    // decoration gate
  kDecorationChimeDown = 18,  // decoration gate
  kCupCollected = 19,         // a road cup collected
  kGlassGate = 20,            // a glass gate
  kCupCrunch = 21,            // a cup squashed off the stack
  kFinishCheer = 22,          // the finish line crossed
  kShopWhoosh = 23,           // the shop opens
  kShopTab = 24,              // a shop tab chosen
  kItemBought = 25,           // a shop item bought
  kItemChosen = 26,           // an owned item chosen
  kWelcome = 27,              // the scene starts
};

class SoundManager : public eng::Component {
 public:
  // Play (true) or stop (false) sound i on the sound player that started last; empty until one
  // starts. Game code goes through Play.
  static std::function<void(int, bool)> OnPlaySound;
  // Plays or stops a sound on the player that started last. With no player started (a tool, a
  // test, a scene without one) nothing plays and the caller goes on without a line in the log.
  static void Play(RunnerSound sound, bool play);
  // Sees every Play, with or without a player (an event trace); null in play.
  static inline void (*observer)(int sound, bool play) = nullptr;

  std::vector<eng::Handle<eng::AudioSource>> Sesler;

  void Start() override;
  // Follows the player's sound switches from the moment they change.
  void Update() override { volumes_.Apply(Sesler); }
  void PlaySound(int i, bool play);

  static constexpr RunnerSound kStartSound = RunnerSound::kWelcome;

 private:
  SettingsVolumes volumes_;
};
