// SGateController: the slot draw behind both gate group controllers.
#include "game/fruit/SGateController.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"

namespace {

// Fills two gate slots at random. FillGateSlots decides slot by slot whether to place a gate and
// which template to use, PlaceCopy makes the copy under the group, and a final draw fills one slot
// if both were left empty. A missing template or slot is logged and skipped.
void PlaceCopy(eng::Transform* group, const std::vector<eng::Handle<eng::GameObject>>& gates,
               const std::vector<eng::Vec3>& slots, int slot, int pick) {
  if (size_t(pick) >= gates.size() || !gates[size_t(pick)] || size_t(slot) >= slots.size()) {
    eng::Log::Warning("gate group " + group->game_object()->name() + " lacks template " +
                      std::to_string(pick) + " or slot " + std::to_string(slot));
    return;
  }
  eng::GameObject* copy = eng::Instantiate(gates[size_t(pick)].get(), group);
  copy->transform()->set_local_position(slots[size_t(slot)]);
}

}  // namespace

void FillGateSlots(eng::Transform* group, const std::vector<eng::Handle<eng::GameObject>>& gates,
                   int& Check, const std::vector<eng::Vec3>& slots) {
  const bool reversed = eng::Random::Range(0, 2) != 0;
  for (int k = 0; k < 2; ++k) {
    const int slot = reversed ? 1 - k : k;
    // Three of the six draws place a gate, so both slots fill with chance 1/4, one with 1/2 and
    // none with 1/4.
    if (eng::Random::Range(0, 6) < 3) {
      PlaceCopy(group, gates, slots, slot, eng::Random::Range(0, 2));
    } else {
      Check += 1;
    }
  }
  // Relies on Check coming in as 0: only then does 2 mean that both slots stayed empty.
  if (Check == 2) {
    const int slot = eng::Random::Range(0, 2);
    PlaceCopy(group, gates, slots, slot, eng::Random::Range(0, 2));
  }
}
