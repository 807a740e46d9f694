// AraUI: the runner scene's screen switcher. Other components pick a full-screen panel by number
// through the hub's OnGecisUIOpen: 0 smoothie, 1 result, 2 café transition, 3 game over, 4 touch
// hint toggle. It keeps no state; timed steps already scheduled still run when another number
// arrives.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class AraUI : public eng::Component {
 public:
  eng::Handle<eng::GameObject> GameOverUI;
  eng::Handle<eng::GameObject> SmoothieUI;
  eng::Handle<eng::GameObject> FinishUI;
  eng::Handle<eng::GameObject> IslandUI;
  eng::Handle<eng::GameObject> TouchUI;

  void Start() override;

  void GecisUIOpen(int screen);
  void GecisCagir();
  // Closes the smoothie screen and hands input to the stack runner.
  void KapatmaUIF();
  void SugarMapOpen();
  void GameOverUIOpen();
};
