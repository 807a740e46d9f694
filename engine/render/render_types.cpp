#include "engine/resources/engine_types.h"

namespace eng {

void RegisterRenderTypes() {}

}  // namespace eng
