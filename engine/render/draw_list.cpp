// Gathering and grouping of draws.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <tuple>

#include "engine/scene/transform.h"

namespace eng {
namespace {

// Rigid skinning by submesh: submesh k follows bones[k]; a missing or destroyed bone falls back
// to the renderer's own transform so the part stays visible instead of vanishing.
const glm::mat4& SubmeshMatrix(const std::vector<Handle<Transform>>* bones, int submesh,
                               const glm::mat4& own) {
  if (!bones || size_t(submesh) >= bones->size()) return own;
  const Transform* bone = (*bones)[size_t(submesh)].get();
  return bone ? bone->local_to_world() : own;
}

}  // namespace

void DrawList::Build(const Vec3& eye) {
  entries_.clear();
  opaque_keys_.clear();
  transparent_keys_.clear();
  opaque_.clear();
  transparent_.clear();
  instances_.clear();

  for (const Renderer* r : Renderer::enabled_renderers()) {
    const Mesh* mesh = r->render_mesh();
    if (!mesh || mesh->vertex_count() == 0 || mesh->submesh_count() == 0) continue;
    const glm::mat4& own = r->transform()->local_to_world();
    bool skinned = r->skinned();
    const std::vector<Handle<Transform>>* bones =
        skinned ? &static_cast<const SkinnedMeshRenderer*>(r)->bones : nullptr;
    for (int slot = 0; slot < r->material_count(); ++slot) {
      const Material* mat = r->drawn_material(slot);
      if (!mat) continue;
      int submesh = std::min(slot, mesh->submesh_count() - 1);
      const glm::mat4& m = SubmeshMatrix(bones, submesh, own);
      Key key{mat->batch_hash(), mesh, submesh, skinned, 0.f, uint32_t(entries_.size())};
      entries_.push_back(Entry{mesh, submesh, skinned, DrawInstance{m, mat, r}});
      if (mat->transparent()) {
        Vec3 d = Vec3(m[3]) - eye;
        key.distance_sq = glm::dot(d, d);
        transparent_keys_.push_back(key);
      } else {
        opaque_keys_.push_back(key);
      }
    }
  }

  // The entry index last keeps the order deterministic for equal keys.
  std::sort(opaque_keys_.begin(), opaque_keys_.end(), [](const Key& a, const Key& b) {
    return std::tie(a.skinned, a.mesh, a.submesh, a.hash, a.entry) <
           std::tie(b.skinned, b.mesh, b.submesh, b.hash, b.entry);
  });
  std::sort(transparent_keys_.begin(), transparent_keys_.end(), [](const Key& a, const Key& b) {
    return a.distance_sq != b.distance_sq ? a.distance_sq > b.distance_sq : a.entry < b.entry;
  });
  instances_.reserve(entries_.size());
  Emit(opaque_keys_, opaque_);
  Emit(transparent_keys_, transparent_);
}

void DrawList::Emit(const std::vector<Key>& sorted, std::vector<DrawBatch>& out) {
  for (const Key& k : sorted) {
    const Entry& e = entries_[k.entry];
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
