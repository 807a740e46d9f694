// GameOver: labels from the store; the restart clears the hub before the scene reloads.
#include "game/menus/GameOver.h"

#include <string>

#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/MenuPanels.h"

void GameOver::OnEnable() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
  if (LevelText)
    LevelText->text = "LEVEL " + std::to_string(SavedProgress::ReadInt(SavedProgress::kLevel));
}

void GameOver::RestartF() {
  menus::ShowInterstitial([] {
    Common::ClearAllBindings();
    eng::LoadScene("Game Map");
  });
}
