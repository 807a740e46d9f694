/*
 * Passes a button tap to the static handler if one is set.
 */
#include "game/menus/ShareRun.h"

void ShareRun::ShareF() {
  if (handler) handler();
}
