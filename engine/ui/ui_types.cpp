#include "engine/resources/engine_types.h"

namespace eng {

void RegisterUiTypes() {}

}  // namespace eng
