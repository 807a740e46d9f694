// Gathering and grouping of draws.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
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
  // The fallback returns `own` by reference, not a copy; Build compares addresses to recognise it.
  return bone ? bone->local_to_world() : own;
}

// The longest of the three transformed axes; squares are compared so only one root is taken.
// Scales of 1, 3 and 2 give 3.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

}  // namespace

float DrawList::ProjectedPixels(const DrawView& view, const Vec3& center, float radius) {
  if (view.pixels_per_unit <= 0.f) return 0.f;
  // Depth is measured along the view direction, not as straight distance. The test below also
  // catches spheres behind the eye and, for any radius of zero or more, prevents division by zero.
  float depth = glm::dot(center - view.eye, view.forward);
  // A sphere reaching the eye covers the screen.
  if (depth <= radius) return std::numeric_limits<float>::infinity();
  // For example, radius 1 at depth 10 with 500 pixels per unit gives 100 pixels.
  return 2.f * radius * view.pixels_per_unit / depth;
}

void DrawList::Build(const DrawView& view) {
  // Clearing keeps the vectors' capacity, so repeated builds reuse their storage.
  entries_.clear();
  opaque_keys_.clear();
  transparent_keys_.clear();
  opaque_.clear();
  transparent_.clear();
  instances_.clear();
  bones_.clear();

  for (const Renderer* r : Renderer::enabled_renderers()) {
    const Mesh* mesh = r->render_mesh();
    if (!mesh || mesh->vertex_count() == 0 || mesh->submesh_count() == 0) continue;
    const glm::mat4& own = r->transform()->local_to_world();
    if (!mesh->lods().empty() && view.pixels_per_unit > 0.f) {
      const Bounds& b = mesh->bounds();
      float radius = glm::length(b.extents()) * MaxScale(own);
      mesh = &mesh->LodFor(ProjectedPixels(view, Vec3(own * Vec4(b.center, 1.f)), radius));
      // `mesh` may now be a different level, so the emptiness checks are repeated.
      if (mesh->vertex_count() == 0 || mesh->submesh_count() == 0) continue;
    }
    bool skinned = r->skinned();
    const std::vector<Handle<Transform>>* bones =
        skinned ? &static_cast<const SkinnedMeshRenderer*>(r)->bones : nullptr;
    const bool posed = bones && !bones->empty() && mesh->bone_count() > 0;
    int first_bone = -1;
    if (posed) {
      // An index stays valid while bones_ grows. If the first posed mesh has 6 bones, the next one
      // starts at 6.
      first_bone = int(bones_.size());
      const auto& bind = mesh->bind_poses();
      for (int k = 0; k < mesh->bone_count(); ++k) {
        const glm::mat4& bone = SubmeshMatrix(bones, k, own);
        // A missing bone leaves its part at rest on the renderer.
        bones_.push_back(&bone == &own || size_t(k) >= bind.size() ? bone : bone * bind[size_t(k)]);
      }
    }
    for (int slot = 0; slot < r->material_count(); ++slot) {
      const Material* mat = r->drawn_material(slot);
      if (!mat) continue;
      // Materials beyond the last submesh draw that submesh again: with 2 submeshes and 3
      // materials, slots 1 and 2 both draw submesh 1.
      int submesh = std::min(slot, mesh->submesh_count() - 1);
      const glm::mat4& m = posed ? own : SubmeshMatrix(bones, submesh, own);
      // The key takes the index the entry is about to get, so it must be built before the
      // push_back below.
      Key key{mat->batch_hash(), mesh, submesh, skinned, posed, 0.f, uint32_t(entries_.size())};
      entries_.push_back(Entry{mesh, submesh, skinned, posed, DrawInstance{m, mat, r, first_bone}});
      if (mat->transparent()) {
        // Distance is measured to the matrix's origin, not to the mesh's centre.
        Vec3 d = Vec3(m[3]) - view.eye;
        key.distance_sq = glm::dot(d, d);
        transparent_keys_.push_back(key);
      } else {
        opaque_keys_.push_back(key);
      }
    }
  }

  // The entry index last keeps the order deterministic for equal keys.
  std::sort(opaque_keys_.begin(), opaque_keys_.end(), [](const Key& a, const Key& b) {
    // Hash only brings likely matches together; Emit still decides with SharesBatchWith.
    return std::tie(a.skinned, a.posed, a.mesh, a.submesh, a.hash, a.entry) <
           std::tie(b.skinned, b.posed, b.mesh, b.submesh, b.hash, b.entry);
  });
  std::sort(transparent_keys_.begin(), transparent_keys_.end(), [](const Key& a, const Key& b) {
    return a.distance_sq != b.distance_sq ? a.distance_sq > b.distance_sq : a.entry < b.entry;
  });
  instances_.reserve(entries_.size());
  // Both passes append to the same instances_, opaque first, so each batch's range indexes that
  // one array.
  Emit(opaque_keys_, opaque_);
  Emit(transparent_keys_, transparent_);
}

void DrawList::Emit(const std::vector<Key>& sorted, std::vector<DrawBatch>& out) {
  for (const Key& k : sorted) {
    const Entry& e = entries_[k.entry];
    bool joins = false;
    if (!out.empty()) {
      // Only the latest batch can grow, which keeps every batch a contiguous range and leaves the
      // sorted order intact. Sorted draws A, A, B become ranges (first 0, count 2) and (first 2,
      // count 1).
      const DrawBatch& b = out.back();
      joins = b.mesh == e.mesh && b.submesh == e.submesh && b.skinned == e.skinned &&
              b.posed == e.posed && b.material->SharesBatchWith(*e.instance.material);
    }
    if (!joins)
      out.push_back(DrawBatch{e.mesh, e.submesh, e.instance.material, e.skinned, e.posed,
                              instances_.size(), 0});
    instances_.push_back(e.instance);
    ++out.back().count;
  }
}

}  // namespace eng
