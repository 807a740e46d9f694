// GameOver: labels from the store; the restart clears the hub before the scene reloads.
#include "game/menus/GameOver.h"

#include <functional>
#include <string>

#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/menus/SavedProgress.h"

namespace {

// The advert manager is not part of the game yet, so no interstitial is ever ready and the step
// after it runs at once, as it does when the advert network has nothing to show.
void ShowInterstitial(const std::function<void()>& after) { after(); }

}  // namespace

void GameOver::OnEnable() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
  if (LevelText)
    LevelText->text = "LEVEL " + std::to_string(SavedProgress::ReadInt(SavedProgress::kLevel));
}

void GameOver::RestartF() {
  ShowInterstitial([] {
    Common::ClearAllBindings();
    eng::LoadScene("Game Map");
  });
}
