// Posed meshes on the GPU: a figure drawn as one instance, each vertex moved by its own bone,
// must look exactly like the same figure drawn as one renderer per part.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/draw_list.h"
#include "tests/engine/gpu/gpu_fixture.h"

namespace eng::test {
namespace {

constexpr int kParts = 3;

// A box of one vertex colour, moved off its bone's pivot.
std::shared_ptr<Mesh> PartMesh(int part, Vec3 offset, Vec3 size) {
  const Color colors[kParts] = {
      {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}};
  auto box = BoxMesh();
  std::vector<Vec3> p = box->positions();
  for (Vec3& v : p) v = v * size + offset;
  auto mesh = std::make_shared<Mesh>();
  mesh->set_positions(p);
  mesh->set_normals(box->normals());
  mesh->set_colors(std::vector<Color>(p.size(), colors[part]));
  mesh->set_indices(box->indices());
  mesh->RecalculateBounds();
  return mesh;
}

// Where the bones' pivots sit in their parents when at rest (unturned, unscaled).
const Vec3 kPivots[kParts] = {{0, 0.3f, 0}, {0, 0.5f, 0}, {0.4f, 0.1f, 0}};

// The parts in one mesh at rest in the figure's space, each vertex tagged with its part's bone.
std::shared_ptr<Mesh> Combined(const std::vector<std::shared_ptr<Mesh>>& parts) {
  const Vec3 rest[kParts] = {kPivots[0], kPivots[0] + kPivots[1], kPivots[2]};
  std::vector<glm::mat4> bind;
  std::vector<Vec3> p, n;
  std::vector<Color> c;
  std::vector<uint8_t> bones;
  std::vector<uint32_t> idx;
  for (size_t k = 0; k < parts.size(); ++k) {
    uint32_t base = uint32_t(p.size());
    const Mesh& m = *parts[k];
    for (const Vec3& v : m.positions()) p.push_back(v + rest[k]);
    bind.push_back(glm::translate(glm::mat4(1.f), -rest[k]));
    n.insert(n.end(), m.normals().begin(), m.normals().end());
    c.insert(c.end(), m.colors().begin(), m.colors().end());
    bones.insert(bones.end(), m.positions().size(), uint8_t(k));
    for (uint32_t i : m.indices()) idx.push_back(base + i);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->set_positions(p);
  mesh->set_normals(n);
  mesh->set_colors(c);
  mesh->set_bone_indices(bones);
  mesh->set_bind_poses(bind);
  mesh->set_indices(idx);
  mesh->RecalculateBounds();
  return mesh;
}

class GpuPosed : public GpuFixture {
 protected:
  struct Figure {
    GameObject* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<MeshRenderer*> parts;
    SkinnedMeshRenderer* posed = nullptr;
  };

  // A figure at `at`: bone 0 under the root, bone 1 under bone 0, bone 2 under the root, each
  // turned and scaled by `pose` (bone 1 stretched unevenly, so normals need the full inverse).
  Figure MakeFigure(Vec3 at, float pose) {
    Figure f;
    f.root = scene->CreateObject("Figure");
    f.root->transform()->set_position(at);
    f.root->transform()->set_rotation(math::Euler(0.f, 25.f * pose, 0.f));
    f.root->transform()->set_local_scale(Vec3(0.8f));
    Transform* parents[kParts] = {f.root->transform(), nullptr, f.root->transform()};
    for (int k = 0; k < kParts; ++k) {
      Transform* parent = k == 1 ? f.bones[0] : parents[k];
      Transform* t = scene->CreateObject("Bone", parent)->transform();
      t->set_local_position(kPivots[k]);
      t->set_local_rotation(math::Euler(30.f * pose * float(k + 1), -20.f * pose, 15.f * pose));
      if (k == 1) t->set_local_scale(Vec3(1.3f, 0.7f, 1.f));
      f.bones.push_back(t);
      auto* r = t->game_object()->AddComponent<MeshRenderer>();
      t->game_object()->AddComponent<MeshFilter>()->mesh = part_meshes[size_t(k)];
      r->shared_materials = {material};
      f.parts.push_back(r);
    }
    f.posed = f.root->AddComponent<SkinnedMeshRenderer>();
    f.posed->shared_mesh = combined;
    f.posed->shared_materials = {material};
    for (Transform* t : f.bones) f.posed->bones.push_back(Handle<Transform>(t));
    return f;
  }

  void Show(std::vector<Figure>& figures, bool posed) {
    for (Figure& f : figures) {
      for (MeshRenderer* r : f.parts) r->set_enabled(!posed);
      f.posed->set_enabled(posed);
    }
  }

  std::vector<std::shared_ptr<Mesh>> part_meshes = {
      PartMesh(0, Vec3(0, 0.2f, 0), Vec3(0.5f, 0.5f, 0.4f)),
      PartMesh(1, Vec3(0, 0.15f, 0.05f), Vec3(0.35f)),
      PartMesh(2, Vec3(0, -0.2f, 0), Vec3(0.12f, 0.45f, 0.12f))};
  std::shared_ptr<Mesh> combined = Combined(part_meshes);
  std::shared_ptr<Material> material = Flat(Color(1.f), "Toon");
};

TEST_F(GpuPosed, OneInstancePerFigureDrawsThePartsWhereTheirBonesAre) {
  RenderSettings::set_ambient_light(Color(0.35f, 0.35f, 0.35f, 1));
  AddCamera(Vec3(0, 0.35f, -1.7f), Vec3(5, 0, 0));
  // Figures behind the camera are culled but still take bone slots ahead of the visible ones,
  // so those read their bones from further rows of the bone texture.
  std::vector<Figure> figures;
  for (int i = 0; i < 400; ++i) figures.push_back(MakeFigure(Vec3(float(i % 20), 0, -20), 0.3f));
  const Vec3 visible[] = {{-0.6f, -0.3f, 0}, {0.05f, 0.f, 0.4f}, {0.6f, -0.2f, 0.1f}};
  for (int i = 0; i < 3; ++i) figures.push_back(MakeFigure(visible[i], float(i) - 1.f));

  Show(figures, false);
  auto parts = Frame();
  EXPECT_EQ(renderer.stats().instances, 3 * kParts);
  Show(figures, true);
  auto posed = Frame();
  EXPECT_EQ(renderer.stats().instances, 3);

  int covered = 0, differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgba a = At(parts, x, y), b = At(posed, x, y);
      covered += !Near(a, 255, 255, 255, 0);
      differing += !Near(a, b.r, b.g, b.b, 3);
    }
  EXPECT_GT(covered, kWidth * kHeight / 10);  // the figures fill a fair part of the picture
  EXPECT_LE(differing, 2);

  // A pose changed by moving bones shows on the next frame.
  figures.back().bones[2]->set_local_rotation(math::Euler(0.f, 0.f, 80.f));
  auto moved = Frame();
  Show(figures, false);
  auto moved_parts = Frame();
  differing = 0;
  int changed = 0;
  for (size_t i = 0; i < moved.size(); i += 4) {
    differing += std::abs(moved[i] - moved_parts[i]) > 3;
    changed += std::abs(moved[i] - posed[i]) > 3;
  }
  EXPECT_GT(changed, 10);
  EXPECT_LE(differing, 2);
}

}  // namespace
}  // namespace eng::test
