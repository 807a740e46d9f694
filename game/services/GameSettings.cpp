// GameSettings: the switches in the store and the volumes they give.
#include "game/services/GameSettings.h"

#include "engine/storage/prefs.h"

namespace {

// The stored value means "off", so 0 gives true and any other number gives false.
bool On(const char* off_key) { return eng::Prefs::GetInt(off_key, 0) == 0; }

}  // namespace

bool GameSettings::SoundEffects() { return On(kSoundOff); }
bool GameSettings::Music() { return On(kMusicOff); }
bool GameSettings::Vibration() { return On(kVibrationOff); }

void GameSettings::SetSoundEffects(bool on) {
  eng::Prefs::SetInt(kSoundOff, on ? 0 : 1);
  ++generation_;
}

void GameSettings::SetMusic(bool on) {
  eng::Prefs::SetInt(kMusicOff, on ? 0 : 1);
  ++generation_;
}

void GameSettings::SetVibration(bool on) {
  eng::Prefs::SetInt(kVibrationOff, on ? 0 : 1);
  ++generation_;
}

void SettingsVolumes::Apply(const std::vector<eng::Handle<eng::AudioSource>>& sources) {
  // A switch moves the generation; a changed source list shows only in its size, so both are
  // compared.
  if (seen_ == GameSettings::generation() && full_.size() == sources.size()) return;
  // Own volumes are read only when the number of sources changes. Reading them at every switch
  // would pick up the 0 written to a silenced source and lose its real volume.
  if (full_.size() != sources.size()) {
    full_.assign(sources.size(), 1.f);
    for (size_t i = 0; i < sources.size(); ++i)
      if (sources[i]) full_[i] = sources[i]->volume;
  }
  seen_ = GameSettings::generation();
  const bool effects = GameSettings::SoundEffects(), music = GameSettings::Music();
  for (size_t i = 0; i < sources.size(); ++i) {
    eng::AudioSource* s = sources[i].get();
    if (!s) continue;
    // A loop with volume 0.6 drops to 0 when music goes off and returns to 0.6 from full_.
    s->volume = (s->loop ? music : effects) ? full_[i] : 0.f;
  }
}
