#include "game/game_types.h"

#include "game/demo/DemoEvents.h"
#include "game/demo/Showroom.h"

void RegisterGameTypes() {
  RegisterDemoTypes();
  RegisterShowroomTypes();
}
