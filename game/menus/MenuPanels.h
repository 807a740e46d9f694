// MenuPanels: the small steps every menu screen takes with its panels and adverts.
#pragma once

#include <functional>

#include "engine/core/handle.h"
#include "engine/scene/game_object.h"

namespace menus {

// Shows or hides a panel; a panel left unset in the scene is skipped.
void SetShown(const eng::Handle<eng::GameObject>& panel, bool shown);

// Shows an interstitial advert, then runs `after` when it closes. A scene without an advert
// manager behaves like a network with nothing to show: `after` runs at once.
void ShowInterstitial(std::function<void()> after);

}  // namespace menus
