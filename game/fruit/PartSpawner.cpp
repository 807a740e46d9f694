// PartSpawner: the slot draw at start.
#include "game/fruit/PartSpawner.h"

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"

// Each slot has an even chance of a random piece, and Check counts the misses. If all three slots
// miss, one more draw picks a piece and a slot. Vectors needs three entries, since at() throws on
// a short list.
void PartSpawner::Start() {
  const bool backwards = eng::Random::Range(0, 2) != 0;
  for (int k = 0; k < kSlots; ++k) {
    const int i = backwards ? kSlots - 1 - k : k;
    if (eng::Random::Range(0, 6) < 3) {
      Place(eng::Random::Range(0, PartCount), Vectors.at(size_t(i)));
    } else {
      ++Check;
    }
  }
  if (Check == kSlots) {
    const int a = eng::Random::Range(0, PartCount);
    Place(a, Vectors.at(size_t(eng::Random::Range(0, kSlots))));
  }
}

void PartSpawner::Place(int index, const eng::Vec3& position) {
  eng::GameObject* piece_template = Common::OnGetPickupFrPart(index);
  if (!piece_template) return;
  eng::GameObject* piece = eng::Instantiate(piece_template, transform());
  piece->transform()->set_local_position(position);
  // The runner reads fruit kind and part from this name on pickup, so the copy must keep it.
  piece->set_name(piece_template->name());
}
