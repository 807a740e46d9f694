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
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  // The first instance's material: the shader, queue and textures every instance shares.
  const Material* material = nullptr;
  bool skinned = false;
  size_t first = 0;  // range in DrawList::instances()
  size_t count = 0;
};

class DrawList {
 public:
  // Valid until the next Build or until a listed renderer or material changes or dies.
  void Build(const Vec3& eye);
  const std::vector<DrawBatch>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& transparent() const { return transparent_; }
  const std::vector<DrawInstance>& instances() const { return instances_; }

 private:
  struct Entry {
    const Mesh* mesh;
    int submesh;
    bool skinned;
    DrawInstance instance;
  };
  // What sorting moves: the grouping key and where the entry is.
  struct Key {
    size_t hash;
    const Mesh* mesh;
    int submesh;
    bool skinned;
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
};

}  // namespace eng
