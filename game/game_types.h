// Registers the game with the engine: its component types (scene data and copies), its
// procedural art, animation clips and sounds. Every app calls it before loading a scene; the
// types are registered once per process and the art is built when first used, so calling it
// again (every FreshGame does) is cheap.
#pragma once

void RegisterGameTypes();
