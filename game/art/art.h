// The game's procedural art, registered once at start-up: textures by path, then the models as
// prefabs (see each models header for its paths).
#pragma once

// Registers every texture, mesh and prefab of the art; calling it again re-registers the same.
void RegisterArt();
