// GameOver: fills the game-over screen with the balance and level, and restarts the level.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

class GameOver : public eng::Component {
 public:
  eng::Handle<eng::Text> ParaText;
  eng::Handle<eng::Text> LevelText;

  void OnEnable() override;
  // Bound to the screen's restart button.
  void RestartF();
};
