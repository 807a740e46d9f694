// Mesh: vertex data as plain arrays, shared by every filter or renderer that holds it. A GPU
// renderer uploads it when version() has moved on; headless runs never do.
//
// Winding: front faces are clockwise seen from the front (left-handed, +z forward), so a
// triangle's front normal is cross(b - a, c - a). Several index lists (submeshes) pair with a
// renderer's material slots: slot i draws submesh i, extra slots draw the last one again.
#pragma once

#include <cstdint>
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
  std::vector<std::vector<uint32_t>> submeshes_;
  Bounds bounds_;
  uint64_t version_ = NextAssetVersion();
};

}  // namespace eng
