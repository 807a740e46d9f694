// Mesh data checks, bounds and normals.
#include "engine/render/mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace eng {

// Holds the geometry rules of a mesh: attributes match the vertex count or are empty, and index
// lists are whole triangles of existing vertices. The setters enforce this against the current
// positions, so positions go in first, and the normal calculation can then index without checks.
// Changes to vertex or index data take a new version through Changed(), while bounds and detail
// levels leave it alone. Bounds follow the positions only when RecalculateBounds is called.
bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// A default box is a point at the origin, so growing it also keeps the origin inside: adding (2,
// 0, 0) gives centre (1, 0, 0) and size (2, 0, 0).
void Bounds::Encapsulate(const Vec3& p) {
  Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  size = hi - lo;
}

namespace {
// Lets indices() return a reference even when the submesh does not exist.
const std::vector<uint32_t> kNoIndices;

template <class V>
bool FitsVertexCount(const V& attribute, size_t count, const Mesh& mesh, const char* what) {
  if (attribute.empty() || attribute.size() == count) return true;
  Log::Error("mesh '" + mesh.name + "': " + what + " has " + std::to_string(attribute.size()) +
             " entries for " + std::to_string(count) + " vertices; ignored");
  return false;
}

bool IndicesFit(const std::vector<uint32_t>& indices, size_t count) {
  if (indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= count) return false;
  return true;
}
}  // namespace

void Mesh::set_positions(std::vector<Vec3> positions) {
  positions_ = std::move(positions);
  size_t n = positions_.size();
  // Attributes of the same length survive, so normals may need recalculating after the vertices
  // move.
  if (normals_.size() != n) normals_.clear();
  if (uvs_.size() != n) uvs_.clear();
  if (colors_.size() != n) colors_.clear();
  if (bone_indices_.size() != n) bone_indices_.clear(), bone_count_ = 0;
  // Lists that no longer fit are emptied rather than removed, so later submeshes keep their
  // numbers and material slots.
  for (auto& s : submeshes_)
    if (!IndicesFit(s, n)) s.clear();
  Changed();
}

void Mesh::set_normals(std::vector<Vec3> normals) {
  if (!FitsVertexCount(normals, positions_.size(), *this, "normals")) return;
  normals_ = std::move(normals);
  Changed();
}

void Mesh::set_uvs(std::vector<Vec2> uvs) {
  if (!FitsVertexCount(uvs, positions_.size(), *this, "uvs")) return;
  uvs_ = std::move(uvs);
  Changed();
}

void Mesh::set_colors(std::vector<Color> colors) {
  if (!FitsVertexCount(colors, positions_.size(), *this, "colors")) return;
  colors_ = std::move(colors);
  Changed();
}

void Mesh::set_bone_indices(std::vector<uint8_t> indices) {
  if (!FitsVertexCount(indices, positions_.size(), *this, "bone indices")) return;
  bone_indices_ = std::move(indices);
  bone_count_ = 0;
  // Indices 0, 3, 1 give a count of 4; an empty list leaves 0.
  for (uint8_t b : bone_indices_) bone_count_ = std::max(bone_count_, int(b) + 1);
  Changed();
}

void Mesh::set_lods(std::vector<MeshLod> lods) {
  std::erase_if(lods, [this](const MeshLod& l) { return !l.mesh || l.mesh.get() == this; });
  lods_ = std::move(lods);
}

const Mesh& Mesh::LodFor(float pixels) const {
  const Mesh* best = this;
  float bound = 0.f;
  for (const MeshLod& l : lods_)
    if (pixels < l.below_pixels && (best == this || l.below_pixels < bound)) {
      best = l.mesh.get();
      bound = l.below_pixels;
    }
  return *best;
}

void Mesh::set_submesh_count(int count) {
  submeshes_.resize(size_t(count < 0 ? 0 : count));
  Changed();
}

const std::vector<uint32_t>& Mesh::indices(int submesh) const {
  if (submesh < 0 || submesh >= submesh_count()) return kNoIndices;
  return submeshes_[size_t(submesh)];
}

void Mesh::set_indices(std::vector<uint32_t> indices, int submesh) {
  if (submesh < 0 || !IndicesFit(indices, positions_.size())) {
    Log::Error("mesh '" + name + "': indices of submesh " + std::to_string(submesh) +
               " are not whole triangles of its " + std::to_string(positions_.size()) +
               " vertices; ignored");
    return;
  }
  // Skipped submeshes become empty lists: setting submesh 2 first leaves 0 and 1 empty.
  if (submesh >= submesh_count()) submeshes_.resize(size_t(submesh) + 1);
  submeshes_[size_t(submesh)] = std::move(indices);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starts from a real vertex, since starting from zero would pull the origin into the box.
  Vec3 lo = positions_[0], hi = positions_[0];
  for (const Vec3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.size = hi - lo;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(positions_.size(), Vec3(0.f));
  for (const auto& s : submeshes_) {
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vec3& a = positions_[s[i]];
      const Vec3& b = positions_[s[i + 1]];
      const Vec3& c = positions_[s[i + 2]];
      Vec3 n = glm::cross(b - a, c - a);  // length is twice the area: weights by area
      sum[s[i]] += n;
      sum[s[i + 1]] += n;
      sum[s[i + 2]] += n;
    }
  }
  for (Vec3& n : sum) {
    float len = glm::length(n);
    // Also catches vertices whose face normals cancel out, where dividing would give no usable
    // direction.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
  normals_ = std::move(sum);
  Changed();
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  bone_indices_.clear();
  bone_count_ = 0;
  bind_poses_.clear();
  submeshes_.clear();
  lods_.clear();
  bounds_ = Bounds{};
  Changed();
}

}  // namespace eng
