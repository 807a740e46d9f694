// SoundManager2: the café scene's one sound player, the counterpart of the runner's SoundManager.
// Café components play their sounds by BeachSound slot through SoundManager2::Play, so none holds
// an audio reference.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "game/services/GameSettings.h"

// The café's sound table: the index into Sesler, in the order of the café scene's sound player
// (assets/scenes/beach.json) and of the café clips (game/art).
enum class BeachSound : int {
  kCupLands = 0,        // a cup lands on the tray or is delivered to a table
  kMoneyCollected = 1,  // money collected at a table
  kMenuButton = 2,      // a store-menu button: close, leave for the level, toggle the buttons
  kCupSold = 3,         // a cup sold from a shelf
  kCameraToggle = 4,    // the camera's near/far toggle
  kCoinsArrive = 5,     // coins reach the store menu's money counter
  kWelcome = 6,         // the scene starts
};
inline constexpr int kBeachSoundCount = 7;

class SoundManager2 : public eng::Component {
 public:
  // Play (true) or stop (false) slot i on the café sound player that started last; empty until
  // one starts.
  static std::function<void(int, bool)> OnPlaySound;
  // With no player started (a test, a tool) nothing plays and the caller goes on.
  static void Play(BeachSound sound, bool play);
  // Sees every Play, with or without a player (an event trace); null in play.
  static inline void (*observer)(int sound, bool play) = nullptr;

  std::vector<eng::Handle<eng::AudioSource>> Sesler;

  void Start() override;
  // Follows the player's sound switches from the moment they change.
  void Update() override { volumes_.Apply(Sesler); }
  void PlaySound(int i, bool play);

  static constexpr BeachSound kStartSound = BeachSound::kWelcome;

 private:
  SettingsVolumes volumes_;
};
