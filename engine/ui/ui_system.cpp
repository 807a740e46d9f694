#include "engine/ui/ui_system.h"

namespace eng {
void UiSystem::Dispatch(Scene&, const InputState&) {}
}  // namespace eng
