// GameOver: labels from the store; the restart clears the hub before the scene reloads.
#include "game/menus/GameOver.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/services/AdManager.h"

namespace {

// A scene without an advert manager behaves like a network with nothing to show: the step after
// the advert runs at once.
void ShowInterstitial(std::function<void()> after) {
  if (AdManager::Instance)
    AdManager::Instance->GecisReklamiCagir(std::move(after));
  else
    after();
}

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
