// Draw lists: the level of detail each renderer draws for its size on screen, and the bones a
// posed renderer hands over.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// A unit box's corners (bounding sphere radius ~0.866) and one triangle to draw.
std::shared_ptr<Mesh> Box(const char* name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->set_positions({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}});
  mesh->set_indices({0, 1, 2});
  mesh->RecalculateBounds();
  return mesh;
}

struct DrawLists : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }

  MeshRenderer* Place(std::shared_ptr<Mesh> mesh, Vec3 at, float scale = 1.f) {
    GameObject* go = scene->CreateObject("Thing");
    go->transform()->set_position(at);
    go->transform()->set_local_scale(Vec3(scale));
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shared_materials = {material};
    return r;
  }

  // The mesh the list draws for `r`.
  static const Mesh* Drawn(const DrawList& list, const Renderer* r) {
    for (const DrawBatch& b : list.opaque())
      for (size_t i = b.first; i < b.first + b.count; ++i)
        if (list.instances()[i].renderer == r) return b.mesh;
    return nullptr;
  }

  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(DrawLists, EachRendererDrawsTheLevelForItsSizeOnScreen) {
  auto full = Box("full"), near = Box("near"), crowd = Box("crowd"), far = Box("far");
  // Out of order on purpose: the smallest bound above the size wins, wherever it is listed.
  full->set_lods({{crowd, 130.f}, {far, 55.f}, {near, 300.f}});
  // One unit spans 1000 pixels at one unit of depth: the box's sphere spans ~1732 / depth.
  const DrawView view{Vec3(0.f), Vec3(0, 0, 1), 1000.f};
  struct Case {
    const char* what;
    Vec3 at;
    float scale;
    const Mesh* expected;
  };
  const Case cases[] = {
      {"close up", {0, 0, 2}, 1.f, full.get()},
      {"just over 300 pixels", {0, 0, 5.7f}, 1.f, full.get()},
      {"just under 300 pixels", {0, 0, 5.8f}, 1.f, near.get()},
      {"crowd distance", {0, 0, 20}, 1.f, crowd.get()},
      {"far down the road", {0, 0, 40}, 1.f, far.get()},
      {"off to the side, by depth not distance", {30, 0, 20}, 1.f, crowd.get()},
      {"twice the size at the same depth", {0, 0, 20}, 2.f, near.get()},
      {"around the eye", {0, 0, 0.3f}, 1.f, full.get()},
      {"behind the eye", {0, 0, -20}, 1.f, full.get()},
  };
  std::vector<MeshRenderer*> placed;
  for (const Case& c : cases) placed.push_back(Place(full, c.at, c.scale));
  DrawList list;
  list.Build(view);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Drawn(list, placed[i]), cases[i].expected) << cases[i].what;

  // Without a size on screen every renderer draws the mesh it holds.
  list.Build(view.eye);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Drawn(list, placed[i]), full.get()) << cases[i].what;
}

TEST_F(DrawLists, PosedRendererHandsOverItsBonesAndLeavesAMissingOneAtRest) {
  // Two parts: vertex 0 on bone 0, vertices 1 and 2 on bone 1; bone 1 rests one unit up.
  auto mesh = Box("posed");
  mesh->set_bone_indices({0, 1, 1});
  mesh->set_bind_poses({glm::mat4(1.f), glm::translate(glm::mat4(1.f), Vec3(0, -1, 0))});
  GameObject* go = scene->CreateObject("Figure");
  go->transform()->set_position(Vec3(5, 0, 0));
  auto* r = go->AddComponent<SkinnedMeshRenderer>();
  r->shared_mesh = mesh;
  r->shared_materials = {material};
  Transform* hips = scene->CreateObject("Hips", go->transform())->transform();
  Transform* head = scene->CreateObject("Head", hips)->transform();
  head->set_local_position(Vec3(0, 1, 0));
  head->set_local_rotation(math::Euler(0, 90, 0));
  r->bones = {Handle<Transform>(hips), Handle<Transform>(head)};

  DrawList list;
  list.Build(Vec3(0.f));
  ASSERT_EQ(list.instances().size(), 1u);  // one instance for the whole figure
  const DrawInstance& inst = list.instances()[0];
  ASSERT_GE(inst.first_bone, 0);
  ASSERT_EQ(list.bone_matrices().size(), 2u);
  // A vertex of bone 1 at rest (0, 1, 1) in the figure: one forward of the head's pivot, which
  // the head turns to point along +x.
  const Vec3 vertex(0, 1, 1);
  auto moved = [&](int bone) {
    return Vec3(list.bone_matrices()[size_t(inst.first_bone + bone)] * Vec4(vertex, 1.f));
  };
  EXPECT_LT(glm::distance(moved(1), Vec3(6, 1, 0)), 1e-4f);

  eng::Destroy(head->game_object());
  world.Frame(1.f / 60.f);
  list.Build(Vec3(0.f));
  ASSERT_EQ(list.instances().size(), 1u);
  EXPECT_LT(glm::distance(moved(1), Vec3(5, 1, 1)), 1e-4f);
}

}  // namespace
}  // namespace eng
