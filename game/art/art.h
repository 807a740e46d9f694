// The game's procedural art, registered at start-up: textures by path, then the models as
// prefabs (see each models header for its paths). Textures and sounds are made on first use.
#pragma once

// Registers every texture, mesh, sound and prefab of the art; calling it again keeps what is
// still registered and puts back what is not.
void RegisterArt();
