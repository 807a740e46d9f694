// Registers every engine component type (colliders, renderers, UI, animators, audio) with the
// reflection table, so scene data can name them and Instantiate can copy them. Each module
// registers its own; this is the one call that gathers them.
#pragma once

namespace eng {

void RegisterEngineTypes();

}  // namespace eng
