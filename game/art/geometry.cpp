// Geometry assembly and the mesh builder.
#include "game/art/geometry.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <utility>

namespace art {
namespace {

// Below this a triangle edge or area counts as nothing (pieces are ~0.01 to 10 units).
constexpr float kTinyArea = 1e-12f;

// The result is not normalised: its length is twice the triangle's area, and it is zero when the
// corners coincide or lie on one line.
Vec3 FaceCross(const Geometry& g, uint32_t a, uint32_t b, uint32_t c) {
  return glm::cross(g.positions[b] - g.positions[a], g.positions[c] - g.positions[a]);
}

}  // namespace

uint32_t Geometry::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Color& c) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  colors.push_back(c);
  return uint32_t(positions.size() - 1);
}

void Geometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

void Geometry::AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  Vec3 n = FaceCross(*this, a, b, c);
  // This compares the squared length of the cross product, so the cutoff is a length of 1e-6, or
  // an area of 5e-7.
  if (glm::dot(n, n) <= kTinyArea) return;
  // Swapping b and c flips the cross product. A triangle edge-on to `outward` (dot of 0) keeps the
  // order given.
  if (glm::dot(n, outward) >= 0.f)
    AddTriangle(a, b, c);
  else
    AddTriangle(a, c, b);
}

void Geometry::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // The sum needs no normalising because just its sign against the face matters. Each half picks
  // its own order, so the corners may run either way round.
  AddTriangleFacing(a, b, c, normals[a] + normals[b] + normals[c]);
  AddTriangleFacing(a, c, d, normals[a] + normals[c] + normals[d]);
}

void Geometry::Append(const Geometry& other) {
  // Taken before the insert below, while it still counts just the old vertices. With 4 vertices
  // here, the other's index 2 becomes 6.
  uint32_t base = uint32_t(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

void Geometry::Tint(const Color& c) {
  for (Color& v : colors) v *= c;
}

eng::Bounds Geometry::ComputeBounds() const {
  if (positions.empty()) return {};
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Bounds takes the centre and the full size: x from -1 to 3 gives centre 1 and size 4.
  return eng::Bounds{(lo + hi) * 0.5f, hi - lo};
}

glm::mat4 Place(const Vec3& position, const Vec3& euler_degrees, const Vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), position);
  // Each step multiplies on the right, so the matrix is move * turn * scale and a vertex meets the
  // scale first.
  m *= glm::mat4_cast(eng::math::Euler(euler_degrees));
  return glm::scale(m, scale);
}

glm::mat4 Place(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

Geometry Transformed(const Geometry& g, const glm::mat4& m) {
  Geometry out = g;
  // Plain m would tilt normals under uneven scale: with scale (2, 1, 1), the normal (1, 1, 0) has
  // to become (0.5, 1, 0) to stay square to the surface.
  glm::mat3 normal_m = glm::inverseTranspose(glm::mat3(m));
  for (Vec3& p : out.positions) p = Vec3(m * glm::vec4(p, 1.f));
  for (Vec3& n : out.normals) {
    Vec3 t = normal_m * n;
    float len = glm::length(t);
    n = len > 0.f ? t / len : Vec3(0, 1, 0);
  }
  // A negative determinant means an odd number of mirrored axes. Two negative scales amount to a
  // half turn, so the order then stays.
  if (glm::determinant(glm::mat3(m)) < 0.f)
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3)
      std::swap(out.indices[i + 1], out.indices[i + 2]);
  return out;
}

void Deform(Geometry& g, const std::function<Vec3(const Vec3&)>& f) {
  constexpr float kStep = 1e-3f;
  for (size_t i = 0; i < g.positions.size(); ++i) {
    const Vec3 p = g.positions[i];
    glm::mat3 jacobian;
    for (int a = 0; a < 3; ++a) {
      Vec3 d(0.f);
      d[a] = kStep;
      // Column a is the central difference of `f` along axis a, so `f` must also be defined 0.001
      // to either side of the surface.
      jacobian[a] = (f(p + d) - f(p - d)) / (2.f * kStep);
    }
    Vec3 n = glm::inverseTranspose(jacobian) * g.normals[i];
    float len = glm::length(n);
    if (len > 0.f) g.normals[i] = n / len;
    g.positions[i] = f(p);
  }
}

void ColorBy(Geometry& g,
             const std::function<Color(const Vec3& p, const Vec3& n, const Vec2& uv)>& f) {
  for (size_t i = 0; i < g.positions.size(); ++i)
    g.colors[i] = f(g.positions[i], g.normals[i], g.uvs[i]);
}

// Tests each triangle in turn with the Moller-Trumbore method. `dir_in` must not be zero, `hit`
// may be null, and on a miss `hit` is left as it was.
bool Raycast(const Geometry& g, const Vec3& origin, const Vec3& dir_in, Hit* hit) {
  Vec3 dir = glm::normalize(dir_in);
  float best = 1e30f;
  bool found = false;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    uint32_t ia = g.indices[t], ib = g.indices[t + 1], ic = g.indices[t + 2];
    const Vec3 &a = g.positions[ia], &b = g.positions[ib], &c = g.positions[ic];
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 pv = glm::cross(dir, e2);
    float det = glm::dot(e1, pv);
    // Near zero the ray runs parallel to the triangle. The sign is ignored, so back faces are hit
    // too.
    if (std::abs(det) < 1e-12f) continue;
    float inv = 1.f / det;
    Vec3 tv = origin - a;
    // u and v are the weights of corners b and c, and a gets the remaining 1 - u - v.
    float u = glm::dot(tv, pv) * inv;
    if (u < 0.f || u > 1.f) continue;
    Vec3 qv = glm::cross(tv, e1);
    float v = glm::dot(dir, qv) * inv;
    if (v < 0.f || u + v > 1.f) continue;
    float d = glm::dot(e2, qv) * inv;
    // `dir` has unit length, so d is a true distance. Hits at or behind the origin are dropped,
    // and a tie keeps the earlier triangle.
    if (d <= 0.f || d >= best) continue;
    best = d;
    found = true;
    if (hit) {
      hit->distance = d;
      hit->point = origin + dir * d;
      hit->normal =
          glm::normalize(g.normals[ia] * (1.f - u - v) + g.normals[ib] * u + g.normals[ic] * v);
    }
  }
  return found;
}

std::shared_ptr<eng::Mesh> ToMesh(const Geometry& g, const std::string& name) {
  MeshBuilder b;
  b.Add(g);
  return b.Build(name);
}

MeshBuilder& MeshBuilder::Add(const Geometry& g, const glm::mat4& m, const Color& tint,
                              int submesh) {
  if (submesh < 0) submesh = 0;
  if (int(submeshes_.size()) <= submesh) submeshes_.resize(size_t(submesh) + 1);
  Geometry placed = Transformed(g, m);
  placed.Tint(tint);
  uint32_t base = uint32_t(all_.positions.size());
  // The index list goes in empty so that all_.indices stays unused; the shifted indices go to the
  // submesh's own list below.
  all_.Append(Geometry{placed.positions, placed.normals, placed.uvs, placed.colors, {}});
  std::vector<uint32_t>& list = submeshes_[size_t(submesh)];
  for (uint32_t i : placed.indices) list.push_back(base + i);
  return *this;
}

Geometry MeshBuilder::Merged() const {
  // The copy starts without indices, so triangles come out in submesh order, not in the order they
  // were added.
  Geometry g = all_;
  for (const auto& list : submeshes_) g.indices.insert(g.indices.end(), list.begin(), list.end());
  return g;
}

std::shared_ptr<eng::Mesh> MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = name;
  mesh->set_positions(all_.positions);
  mesh->set_normals(all_.normals);
  mesh->set_uvs(all_.uvs);
  mesh->set_colors(all_.colors);
  // A builder with nothing added still yields one submesh, which gets no indices.
  mesh->set_submesh_count(std::max(1, int(submeshes_.size())));
  for (size_t i = 0; i < submeshes_.size(); ++i) mesh->set_indices(submeshes_[i], int(i));
  mesh->set_bounds(all_.ComputeBounds());
  return mesh;
}

}  // namespace art
