// Mesh: vertex data as plain arrays, shared by every filter or renderer that holds it. A GPU
// renderer uploads it when version() has moved on; headless runs never do.
//
// Winding: front faces are clockwise seen from the front (left-handed, +z forward), so a
// triangle's front normal is cross(b - a, c - a). Several index lists (submeshes) pair with a
// renderer's material slots: slot i draws submesh i, extra slots draw the last one again.
//
// Bone indices (optional, one per vertex) pose the whole mesh from a SkinnedMeshRenderer's bones
// in one draw: vertex v follows bones[bone_indices[v]] (see draw_list.h). Positions are the rest
// pose in the renderer's space; bind pose k takes them into bone k's space (the inverse of the
// bone's rest placement relative to the renderer), so a bone at rest leaves its part in place.
// Missing bind poses count as identity.
//
// Levels of detail (optional): coarser stand-ins drawn instead of the mesh while it looks small
// on screen, by the projected diameter of its bounding sphere in pixels. A stand-in should keep
// the submesh layout and the bone indices, so the same materials and bones fit it.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/resources/asset.h"

namespace eng {

// Axis-aligned box by centre and full size (extents are half the size).
struct Bounds {
  Vec3 center{0.f};
  Vec3 size{0.f};
  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  bool Contains(const Vec3& p) const;
  void Encapsulate(const Vec3& p);
};

class Mesh;

struct MeshLod {
  std::shared_ptr<Mesh> mesh;
  float below_pixels = 0.f;  // drawn while the mesh spans fewer pixels than this
};

class Mesh : public Asset {
 public:
  Mesh() = default;

  int vertex_count() const { return int(positions_.size()); }
  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }

  // Replacing the positions drops the attributes and index lists that no longer fit the new
  // vertex count. Bounds are not recomputed (call RecalculateBounds).
  void set_positions(std::vector<Vec3> positions);
  // Attribute arrays hold one entry per vertex or none; another length is an error and ignored.
  void set_normals(std::vector<Vec3> normals);
  void set_uvs(std::vector<Vec2> uvs);
  void set_colors(std::vector<Color> colors);

  int submesh_count() const { return int(submeshes_.size()); }
  void set_submesh_count(int count);
  // Triangle indices (three per triangle) of one submesh; an empty list when out of range.
  const std::vector<uint32_t>& indices(int submesh = 0) const;
  // Index lists must hold whole triangles of existing vertices; otherwise an error, ignored.
  // Setting submesh n grows the submesh count to n + 1.
  void set_indices(std::vector<uint32_t> indices, int submesh = 0);

  // One per vertex or none; another length is an error and ignored.
  const std::vector<uint8_t>& bone_indices() const { return bone_indices_; }
  void set_bone_indices(std::vector<uint8_t> indices);
  // One more than the largest bone index (0 without bone indices).
  int bone_count() const { return bone_count_; }
  const std::vector<glm::mat4>& bind_poses() const { return bind_poses_; }
  void set_bind_poses(std::vector<glm::mat4> poses) { bind_poses_ = std::move(poses); }

  // Stand-ins in any order; entries without a mesh are dropped.
  const std::vector<MeshLod>& lods() const { return lods_; }
  void set_lods(std::vector<MeshLod> lods);
  // What to draw when the mesh spans `pixels` on screen: the stand-in with the smallest
  // below_pixels still above `pixels`, else the mesh itself.
  const Mesh& LodFor(float pixels) const;

  const Bounds& bounds() const { return bounds_; }
  void set_bounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();
  // Area-weighted face normals over every submesh; a vertex on no triangle gets +y.
  void RecalculateNormals();
  void Clear();

  // Moves on with every change, so a renderer re-uploads only what changed; unique among all
  // meshes and textures (see NextAssetVersion).
  uint64_t version() const { return version_; }

 private:
  void Changed() { version_ = NextAssetVersion(); }

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint8_t> bone_indices_;
  int bone_count_ = 0;
  std::vector<glm::mat4> bind_poses_;
  std::vector<std::vector<uint32_t>> submeshes_;
  std::vector<MeshLod> lods_;
  Bounds bounds_;
  uint64_t version_ = NextAssetVersion();
};

}  // namespace eng
