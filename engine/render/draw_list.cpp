// Gathering and grouping of draws.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <tuple>

#include "engine/scene/transform.h"

namespace eng {

void DrawList::Build(const Vec3& eye) {
  opaque_entries_.clear();
  transparent_entries_.clear();
  opaque_.clear();
  transparent_.clear();
  instances_.clear();

  for (const Renderer* r : Renderer::enabled_renderers()) {
    const Mesh* mesh = r->render_mesh();
    if (!mesh || mesh->vertex_count() == 0 || mesh->submesh_count() == 0) continue;
    const glm::mat4& m = r->transform()->local_to_world();
    bool skinned = dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr;
    for (int slot = 0; slot < r->material_count(); ++slot) {
      std::shared_ptr<Material> mat = r->shared_material(slot);
      if (!mat) continue;
      int submesh = std::min(slot, mesh->submesh_count() - 1);
      Entry e{mat->batch_hash(), mesh, submesh, skinned, 0.f, DrawInstance{m, mat.get(), r}};
      if (mat->transparent()) {
        Vec3 d = Vec3(m[3]) - eye;
        e.distance_sq = glm::dot(d, d);
        transparent_entries_.push_back(e);
      } else {
        opaque_entries_.push_back(e);
      }
    }
  }

  std::sort(opaque_entries_.begin(), opaque_entries_.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.skinned, a.mesh, a.submesh, a.hash) <
           std::tie(b.skinned, b.mesh, b.submesh, b.hash);
  });
  std::stable_sort(transparent_entries_.begin(), transparent_entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.distance_sq > b.distance_sq; });
  instances_.reserve(opaque_entries_.size() + transparent_entries_.size());
  Emit(opaque_entries_, opaque_);
  Emit(transparent_entries_, transparent_);
}

void DrawList::Emit(const std::vector<Entry>& sorted, std::vector<DrawBatch>& out) {
  for (const Entry& e : sorted) {
    bool joins = false;
    if (!out.empty()) {
      const DrawBatch& b = out.back();
      joins = b.mesh == e.mesh && b.submesh == e.submesh && b.skinned == e.skinned &&
              b.material->SharesBatchWith(*e.instance.material);
    }
    if (!joins)
      out.push_back(
          DrawBatch{e.mesh, e.submesh, e.instance.material, e.skinned, instances_.size(), 0});
    instances_.push_back(e.instance);
    ++out.back().count;
  }
}

}  // namespace eng
