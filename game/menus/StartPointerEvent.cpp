// StartPointerEvent: raises the hub's game start while the run has not begun.
#include "game/menus/StartPointerEvent.h"

#include "game/core/Common.h"

void StartPointerEvent::OnPointerDown() {
  if (!Common::GameIsStarted) Common::OnGameStart();
}
