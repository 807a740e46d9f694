// DrawList: what a GPU renderer draws in one pass, gathered from the enabled renderers and
// grouped for instanced draws. No GPU work happens here; headless runs never build one.
//
// Opaque draws are grouped by mesh, submesh and batch-compatible material (same shader, render
// queue and textures, see Material::SharesBatchWith): one batch is one instanced draw whose
// instances each bring their own transform and material (its colours and floats are the
// per-instance data). Transparent draws are sorted far to near from the eye and only
// neighbouring compatible draws share a batch, so blending order stays right.
// Skinned renderers form batches of their own. A SkinnedMeshRenderer with bones draws submesh k
// at bones[k]'s world matrix (rigid skinning by submesh: a pair of legs as one mesh, each leg
// following its own bone); submeshes past the bone list, and renderers without bones, draw at
// the renderer's own transform.
//
// Posed renderers: a boned SkinnedMeshRenderer whose mesh has bone indices draws every slot as
// one instance at the renderer's transform, each vertex moved by its own bone's world matrix
// times its bind pose (bone_matrices(), first_bone on the instance; a missing or destroyed bone
// leaves its part at rest on the renderer). A figure of six parts is then one instance instead
// of six. Bones should not mirror relative to the renderer: the winding is chosen per instance.
//
// Level of detail: with a view that gives pixels_per_unit, each renderer draws the stand-in of
// its mesh (Mesh::LodFor) for the mesh's projected size: the bounding sphere's diameter at the
// renderer's transform over its depth in front of the eye. Without, meshes draw as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

struct DrawInstance {
  glm::mat4 local_to_world{1.f};
  const Material* material = nullptr;
  const Renderer* renderer = nullptr;
  // Posed instances: where their bones start in DrawList::bone_matrices(); -1 otherwise.
  int first_bone = -1;
};

struct DrawBatch {
  const Mesh* mesh = nullptr;  // the level of detail drawn
  int submesh = 0;
  // The first instance's material: the shader, queue and textures every instance shares.
  const Material* material = nullptr;
  bool skinned = false;
  bool posed = false;  // instances carry bones (see above)
  size_t first = 0;    // range in DrawList::instances()
  size_t count = 0;
};

// Where the list is seen from. pixels_per_unit: screen pixels spanned by one unit at one unit
// in front of the eye (height / (2 tan(fov / 2)) for a perspective camera); 0 turns levels of
// detail off.
struct DrawView {
  Vec3 eye{0.f};
  Vec3 forward{0.f, 0.f, 1.f};
  float pixels_per_unit = 0.f;
};

class DrawList {
 public:
  // Valid until the next Build or until a listed renderer or material changes or dies.
  void Build(const DrawView& view);
  void Build(const Vec3& eye) { Build(DrawView{eye}); }
  const std::vector<DrawBatch>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& transparent() const { return transparent_; }
  const std::vector<DrawInstance>& instances() const { return instances_; }
  const std::vector<glm::mat4>& bone_matrices() const { return bones_; }

  // The projected diameter, in pixels, of a sphere of `radius` at `center` (the size that picks
  // a level of detail); 0 when the view gives no pixels_per_unit.
  static float ProjectedPixels(const DrawView& view, const Vec3& center, float radius);

 private:
  struct Entry {
    const Mesh* mesh;
    int submesh;
    bool skinned;
    bool posed;
    DrawInstance instance;
  };
  // What sorting moves: the grouping key and where the entry is.
  struct Key {
    size_t hash;
    const Mesh* mesh;
    int submesh;
    bool skinned;
    bool posed;
    float distance_sq;
    uint32_t entry;
  };
  void Emit(const std::vector<Key>& sorted, std::vector<DrawBatch>& out);

  std::vector<Entry> entries_;
  std::vector<Key> opaque_keys_;
  std::vector<Key> transparent_keys_;
  std::vector<DrawBatch> opaque_;
  std::vector<DrawBatch> transparent_;
  std::vector<DrawInstance> instances_;
  std::vector<glm::mat4> bones_;
};

}  // namespace eng
