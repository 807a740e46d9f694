// SettingsPanel: the start screen's settings panel with three switches (sound effects, music,
// vibration). Each switch is a button whose "Label" child reads its name and "ON" or "OFF" and
// whose image is painted `On` or `Off`, so the state shows in words as well as colour.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class SettingsPanel : public eng::Component {
 public:
  static constexpr float kPopFrom = 0.6f, kPopSeconds = 0.25f;

  eng::Handle<eng::GameObject> SoundToggle;
  eng::Handle<eng::GameObject> MusicToggle;
  eng::Handle<eng::GameObject> VibrationToggle;
  // The card that pops in when the panel opens.
  eng::Handle<eng::GameObject> Card;
  eng::Color On{0.35f, 0.78f, 0.47f, 1.f};
  eng::Color Off{0.6f, 0.6f, 0.66f, 1.f};

  void OnEnable() override;

  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  // Shows the stored switches on the three buttons.
  void Refresh();
};
