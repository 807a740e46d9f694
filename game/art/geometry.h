// Geometry: the CPU-side triangle soup the procedural art is built from, and MeshBuilder, which
// places several pieces (each moved, turned, scaled and tinted) into one engine Mesh with one
// submesh per material slot.
//
// Winding follows the engine Mesh: a triangle (a, b, c) faces along cross(b - a, c - a), and every
// piece made here faces outwards. Vertex colours multiply the material colour in the Toon shader,
// so a piece tinted with its palette colour needs only one shared white material.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace art {

using eng::Color;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

struct Geometry {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;

  int vertex_count() const { return int(positions.size()); }
  int triangle_count() const { return int(indices.size() / 3); }

  uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Color& c = kWhite);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Adds the triangle in whichever order faces along `outward`.
  void AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);
  // Quad a-b-c-d around its edge; split along a-c, each half facing its vertices' normals.
  // A half whose corners coincide (a pole) is left out.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // Appends another geometry as is.
  void Append(const Geometry& other);
  void Tint(const Color& c);
  eng::Bounds ComputeBounds() const;
};

// Local placement of a piece: scale, then rotate (euler degrees, the engine's z-x-y order), then
// move. Negative scales mirror; MeshBuilder keeps mirrored pieces facing outwards.
glm::mat4 Place(const Vec3& position, const Vec3& euler_degrees = Vec3(0.f),
                const Vec3& scale = Vec3(1.f));
inline glm::mat4 Place(const Vec3& position, const Vec3& euler_degrees, float scale) {
  return Place(position, euler_degrees, Vec3(scale));
}

glm::mat4 Place(const Vec3& position, const Quat& rotation, const Vec3& scale = Vec3(1.f));

// Geometry moved by a placement: normals follow the inverse transpose and are renormalised;
// a mirroring placement reverses the triangles so they still face out.
Geometry Transformed(const Geometry& g, const glm::mat4& m);

// Moves every vertex through `f` (a smooth, orientation-keeping deformation: bends, bulges,
// squashes); normals follow the deformation's local stretch.
void Deform(Geometry& g, const std::function<Vec3(const Vec3&)>& f);
// Sets every vertex colour from its position, normal and uv.
void ColorBy(Geometry& g,
             const std::function<Color(const Vec3& p, const Vec3& n, const Vec2& uv)>& f);

struct Hit {
  float distance = 0.f;
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};  // interpolated vertex normal at the point
};
// Nearest triangle hit along the ray from `origin` in direction `dir` (any length).
bool Raycast(const Geometry& g, const Vec3& origin, const Vec3& dir, Hit* hit);

// A single-submesh Mesh with bounds set.
std::shared_ptr<eng::Mesh> ToMesh(const Geometry& g, const std::string& name = "");

class MeshBuilder {
 public:
  // Appends `g`, placed by `m`, its vertex colours multiplied by `tint`, into submesh `submesh`
  // (submeshes in between stay empty until something is added to them).
  MeshBuilder& Add(const Geometry& g, const glm::mat4& m = glm::mat4(1.f),
                   const Color& tint = kWhite, int submesh = 0);
  MeshBuilder& Add(const Geometry& g, const Color& tint, int submesh = 0) {
    return Add(g, glm::mat4(1.f), tint, submesh);
  }

  int submesh_count() const { return int(submeshes_.size()); }
  int vertex_count() const { return int(all_.positions.size()); }
  // Everything added so far, as one geometry (submeshes merged in order).
  Geometry Merged() const;
  // The mesh, with bounds over every vertex.
  std::shared_ptr<eng::Mesh> Build(const std::string& name = "") const;

 private:
  Geometry all_;  // vertices of every submesh; indices unused
  std::vector<std::vector<uint32_t>> submeshes_;
};

}  // namespace art
