// Registers the game with the engine at start-up: its component types (scene data and copies),
// its procedural art, animation clips and sounds. Every app calls it once before loading a scene.
#pragma once

void RegisterGameTypes();
