// Support for the GPU tests and benchmarks: simple meshes (box, sphere, cylinder, ground plane)
// built in code, one shared headless GL context per process, and pixel helpers.
#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/mesh.h"

namespace eng::test {

// Turns every triangle so that its front (clockwise side) faces away from `inside`, which works
// for the convex shapes below.
inline void FaceOutwards(std::vector<Vec3>& p, std::vector<uint32_t>& idx, Vec3 inside) {
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - inside) < 0.f)
      std::swap(idx[i + 1], idx[i + 2]);
  }
}

inline std::shared_ptr<Mesh> MakeMesh(std::vector<Vec3> p, std::vector<Vec3> n,
                                      std::vector<Vec2> uv, std::vector<uint32_t> idx,
                                      bool orient = true) {
  if (orient) FaceOutwards(p, idx, Vec3(0.f));
  auto mesh = std::make_shared<Mesh>();
  mesh->set_positions(std::move(p));
  mesh->set_normals(std::move(n));
  mesh->set_uvs(std::move(uv));
  mesh->set_indices(std::move(idx));
  mesh->RecalculateBounds();
  return mesh;
}

// Unit cube centred on the origin, one flat normal per face.
inline std::shared_ptr<Mesh> BoxMesh() {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& f : normals) {
    Vec3 u = std::fabs(f.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(u, f);
    uint32_t base = uint32_t(p.size());
    const float s[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : s) {
      p.push_back(f * 0.5f + u * (0.5f * c[0]) + v * (0.5f * c[1]));
      n.push_back(f);
      uv.push_back(Vec2(c[0], c[1]) * 0.5f + 0.5f);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return MakeMesh(p, n, uv, idx);
}

// Sphere of radius 0.5 about the origin.
inline std::shared_ptr<Mesh> SphereMesh(int rings = 12, int segments = 20) {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    float theta = math::kPi * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.f * math::kPi * float(s) / float(segments);
      Vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      p.push_back(d * 0.5f);
      n.push_back(d);
      uv.push_back(Vec2(float(s) / float(segments), 1.f - float(r) / float(rings)));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
      if (r != 0) idx.insert(idx.end(), {a, b, a + 1});
      if (r != rings - 1) idx.insert(idx.end(), {a + 1, b, b + 1});
    }
  return MakeMesh(p, n, uv, idx);
}

// Closed cylinder of radius 0.5 from y = -0.5 to 0.5 (the liquid's object space).
inline std::shared_ptr<Mesh> CylinderMesh(int segments = 24) {
  std::vector<Vec3> p, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.f * math::kPi * float(s) / float(segments);
    Vec3 d(std::cos(phi), 0.f, std::sin(phi));
    for (float y : {-0.5f, 0.5f}) {
      p.push_back(d * 0.5f + Vec3(0, y, 0));
      n.push_back(d);
      uv.push_back(Vec2(float(s) / float(segments), y + 0.5f));
    }
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = uint32_t(s * 2);
    idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  for (float y : {-0.5f, 0.5f}) {
    uint32_t center = uint32_t(p.size());
    p.push_back(Vec3(0, y, 0));
    n.push_back(Vec3(0, y * 2.f, 0));
    uv.push_back(Vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.f * math::kPi * float(s) / float(segments);
      p.push_back(Vec3(std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f));
      n.push_back(Vec3(0, y * 2.f, 0));
      uv.push_back(Vec2(std::cos(phi), std::sin(phi)) * 0.5f + 0.5f);
    }
    for (int s = 0; s < segments; ++s)
      idx.insert(idx.end(), {center, center + 1 + uint32_t(s), center + 2 + uint32_t(s)});
  }
  return MakeMesh(p, n, uv, idx);
}

// Square in the y = 0 plane, `size` across, facing up.
inline std::shared_ptr<Mesh> GroundMesh(float size = 1.f) {
  float h = size * 0.5f;
  std::vector<Vec3> p = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
  std::vector<Vec3> n(4, Vec3(0, 1, 0));
  std::vector<Vec2> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
  FaceOutwards(p, idx, Vec3(0, -1, 0));
  return MakeMesh(p, n, uv, idx, false);
}

// The process's headless context (made on first use); null with the reason in *why when none
// can be made.
inline HeadlessGl* SharedHeadlessGl(std::string* why) {
  static std::string error;
  static std::unique_ptr<HeadlessGl> gl = HeadlessGl::Create(64, 64, &error);
  if (!gl && why) *why = error;
  if (gl) gl->Bind();
  return gl.get();
}

struct Rgba {
  int r, g, b, a;
};

// Pixel (x, y) of top-first RGBA rows, y counted from the top.
inline Rgba PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace eng::test
