// MenuPanels: panel visibility and the interstitial hand-off.
#include "game/menus/MenuPanels.h"

#include <utility>

#include "game/services/AdManager.h"

namespace menus {

void SetShown(const eng::Handle<eng::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void ShowInterstitial(std::function<void()> after) {
  if (AdManager::Instance)
    AdManager::Instance->GecisReklamiCagir(std::move(after));
  else
    after();
}

}  // namespace menus
