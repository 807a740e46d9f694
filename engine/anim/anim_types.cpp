#include "engine/resources/engine_types.h"

namespace eng {

void RegisterAnimTypes() {}

}  // namespace eng
