// Checks on procedural geometry shared by the art tests: winding against normals, closed
// surfaces, enclosed volume, degenerate triangles.
#pragma once

#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/mesh.h"
#include "game/art/geometry.h"

namespace art::test {

// Geometry from every submesh of a mesh.
inline Geometry FromMesh(const eng::Mesh& m) {
  Geometry g;
  g.positions = m.positions();
  g.normals = m.normals();
  g.uvs = m.uvs();
  g.colors = m.colors();
  for (int s = 0; s < m.submesh_count(); ++s)
    g.indices.insert(g.indices.end(), m.indices(s).begin(), m.indices(s).end());
  return g;
}

inline Vec3 FaceNormal(const Geometry& g, size_t t) {
  const Vec3& a = g.positions[g.indices[t]];
  const Vec3& b = g.positions[g.indices[t + 1]];
  const Vec3& c = g.positions[g.indices[t + 2]];
  return glm::cross(b - a, c - a);
}

// Signed volume enclosed (divergence theorem): positive when a closed surface faces outwards.
inline float SignedVolume(const Geometry& g) {
  double v = 0.0;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const Vec3& a = g.positions[g.indices[t]];
    const Vec3& b = g.positions[g.indices[t + 1]];
    const Vec3& c = g.positions[g.indices[t + 2]];
    v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
  }
  return float(v);
}

// Directed edges (by position, welded on a fine grid) that have no reverse partner: zero for a
// closed surface wound consistently. The first offending edge goes to `where`.
inline int OpenEdges(const Geometry& g, std::string* where = nullptr) {
  using Key = std::tuple<long, long, long>;
  auto key = [](const Vec3& p) {
    return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      Key a = key(g.positions[g.indices[t + size_t(e)]]);
      Key b = key(g.positions[g.indices[t + size_t((e + 1) % 3)]]);
      if (a == b) continue;
      ++edges[{a, b}];
    }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    auto rev = edges.find({edge.second, edge.first});
    int partner = rev == edges.end() ? 0 : rev->second;
    if (partner != count) {
      if (open == 0 && where) {
        auto [x, y, z] = edge.first;
        *where = "edge from (" + std::to_string(x) + "," + std::to_string(y) + "," +
                 std::to_string(z) + ")e-4";
      }
      ++open;
    }
  }
  return open;
}

// Triangles whose area is below `min_area`.
inline int DegenerateTriangles(const Geometry& g, float min_area = 1e-7f) {
  int bad = 0;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
    bad += 0.5f * glm::length(FaceNormal(g, t)) < min_area;
  return bad;
}

// Triangles wound against one of their own vertex normals.
inline int FacesAgainstNormals(const Geometry& g) {
  int bad = 0;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    Vec3 f = FaceNormal(g, t);
    for (int k = 0; k < 3; ++k) bad += glm::dot(f, g.normals[g.indices[t + size_t(k)]]) <= 0.f;
  }
  return bad;
}

}  // namespace art::test
