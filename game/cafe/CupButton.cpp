// CupButton: a tapped shelf cup sells itself and shrinks away.
#include "game/cafe/CupButton.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/cafe/SoundManager2.h"
#include "game/core/Common.h"

void CupButton::CupButtonF() {
  eng::Button* button = game_object()->GetComponent<eng::Button>();
  // A second tap while the image shrinks would sell the same cup twice.
  if (button && !button->interactable) return;
  Common::OnBardakSell(Typee, transform()->parent());
  if (button) button->interactable = false;
  eng::Handle<eng::GameObject> image(game_object());
  eng::Tweens::Scale(transform(), 0.f, 0.2f).SetEase(eng::Ease::kInFlash).OnComplete([image] {
    if (image) eng::Destroy(image.get());
  });
  SoundManager2::Play(BeachSound::kCupSold, true);
}
