// Registration of the blender hand-over's components for scene data and copies.
#pragma once

void RegisterBlenderTypes();
