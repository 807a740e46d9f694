// SettingsPanel: flips a stored switch and repaints the buttons.
#include "game/menus/SettingsPanel.h"

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/services/GameSettings.h"
#include "game/services/SoundManager.h"

namespace {

void Show(eng::GameObject* toggle, const char* name, bool on, const eng::Color& on_color,
          const eng::Color& off_color) {
  // An unset button is skipped here, and a missing image or "Label" child skips only its own part,
  // so the other half of the state still shows.
  if (!toggle) return;
  if (auto* image = toggle->GetComponent<eng::Image>()) image->color = on ? on_color : off_color;
  if (eng::Transform* label = toggle->transform()->Find("Label"))
    if (auto* text = label->game_object()->GetComponent<eng::Text>())
      text->text = std::string(name) + (on ? "  ON" : "  OFF");
}

}  // namespace

void SettingsPanel::OnEnable() {
  Refresh();
  if (Card) {
    eng::Transform* card = Card->transform();
    // Set before the tween so that each opening grows from 0.6, whatever scale the last one left.
    // The out-back ease runs slightly past 1 before it settles.
    card->set_local_scale(eng::Vec3(kPopFrom));
    eng::Tweens::Scale(card, 1.f, kPopSeconds).SetEase(eng::Ease::kOutBack);
  }
}

void SettingsPanel::ToggleSound() {
  // The stored value is the only state. It is written before Refresh, which reads it back, so the
  // button shows what was saved.
  GameSettings::SetSoundEffects(!GameSettings::SoundEffects());
  Refresh();
  // Heard only when the effects just came on: the answer to the press.
  SoundManager::Play(RunnerSound::kShopTab, true);
}

void SettingsPanel::ToggleMusic() {
  GameSettings::SetMusic(!GameSettings::Music());
  Refresh();
  SoundManager::Play(RunnerSound::kShopTab, true);
}

void SettingsPanel::ToggleVibration() {
  GameSettings::SetVibration(!GameSettings::Vibration());
  Refresh();
  SoundManager::Play(RunnerSound::kShopTab, true);
}

// Repaints all three buttons whichever switch changed, so callers need not say which one it was.
void SettingsPanel::Refresh() {
  Show(SoundToggle.get(), "SOUND", GameSettings::SoundEffects(), On, Off);
  Show(MusicToggle.get(), "MUSIC", GameSettings::Music(), On, Off);
  Show(VibrationToggle.get(), "VIBRATION", GameSettings::Vibration(), On, Off);
}
