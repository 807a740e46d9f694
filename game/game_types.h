// Registers the game's component types with the reflection table (scene data and copies).
#pragma once

void RegisterGameTypes();
