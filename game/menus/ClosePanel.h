// ClosePanel: a panel's close button. Hides `panel` and shows `back` (the screen the panel was
// opened from), so an overlay never traps the player.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/menus/MenuPanels.h"

class ClosePanel : public eng::Component {
 public:
  eng::Handle<eng::GameObject> panel;
  eng::Handle<eng::GameObject> back;  // may be empty

  void Close() {
    menus::SetShown(panel, false);
    menus::SetShown(back, true);
  }
};
