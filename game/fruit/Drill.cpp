// Drill: the bit mesh pick at start.
#include "game/fruit/Drill.h"

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

// A single draw is shared by the direct children that carry a mesh filter, so the bits match; an
// empty mesh list leaves them untouched.
void Drill::Start() {
  if (DrilleMeshes.empty()) return;
  const std::shared_ptr<eng::Mesh>& mesh =
      DrilleMeshes[size_t(eng::Random::Range(0, int(DrilleMeshes.size())))];
  for (eng::Transform* child : transform()->children())
    if (auto* filter = child->game_object()->GetComponent<eng::MeshFilter>()) filter->mesh = mesh;
}
