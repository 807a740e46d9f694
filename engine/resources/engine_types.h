// Registers the engine's own component types (colliders, renderers, UI, animators) with the
// reflection table, so scene data can name them and Instantiate can copy them.
#pragma once

namespace eng {

void RegisterEngineTypes();

void RegisterPhysicsTypes();
void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterAnimTypes();

}  // namespace eng
