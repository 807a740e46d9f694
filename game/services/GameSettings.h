// GameSettings: the player's three switches (sound effects, music, vibration), kept in the
// stored-settings store under keys of their own beside the game's progress keys. A key never
// written reads 0, so everything is on until the player turns it off.
//
// The sound players do not read the store every frame: they hold a SettingsVolumes and apply
// it when the switches changed (generation()), so a switch is heard at once and, being stored,
// after a restart.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"

struct GameSettings {
  GameSettings() = delete;

  static constexpr const char* kSoundOff = "SettingsSoundOff";
  static constexpr const char* kMusicOff = "SettingsMusicOff";
  static constexpr const char* kVibrationOff = "SettingsVibrationOff";

  static bool SoundEffects();
  static bool Music();
  static bool Vibration();
  static void SetSoundEffects(bool on);
  static void SetMusic(bool on);
  static void SetVibration(bool on);

  // Changes with every switch; a sound player re-applies its volumes when it moves.
  static int generation() { return generation_; }

 private:
  static inline int generation_ = 0;
};

// The volumes of one sound player's sources under the switches: a looping source is music, any
// other a sound effect. A silenced loop goes on playing at volume 0, so turning music back on
// brings back what should be heard now.
class SettingsVolumes {
 public:
  // Applies the switches when they changed since the last call (or on the first call, which
  // also takes the sources' own volumes as full volume).
  void Apply(const std::vector<eng::Handle<eng::AudioSource>>& sources);

 private:
  std::vector<float> full_;
  int seen_ = -1;
};
