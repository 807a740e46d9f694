#include "game/game_types.h"

#include "game/demo/DemoEvents.h"

void RegisterGameTypes() { RegisterDemoTypes(); }
