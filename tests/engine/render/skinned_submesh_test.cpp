// Rigid skinning by submesh in the draw list: submesh k of a boned SkinnedMeshRenderer draws at
// bones[k]'s world matrix.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

struct SkinnedSubmeshes : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }

  // Two triangles, one per submesh.
  static std::shared_ptr<Mesh> Pair() {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_positions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    mesh->set_submesh_count(2);
    mesh->set_indices({0, 1, 2}, 0);
    mesh->set_indices({3, 4, 5}, 1);
    return mesh;
  }

  SkinnedMeshRenderer* MakeSkinned(Vec3 at) {
    GameObject* go = scene->CreateObject("Legs");
    go->transform()->set_position(at);
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->shared_mesh = Pair();
    r->shared_materials = {material, material};
    return r;
  }

  Transform* MakeBone(const char* name, Vec3 at) {
    Transform* t = scene->CreateObject(name)->transform();
    t->set_position(at);
    return t;
  }

  // Where each submesh of `r` is drawn, by submesh index.
  std::vector<Vec3> DrawnAt(const DrawList& list, const Renderer* r) {
    std::vector<Vec3> at(2, Vec3(-999.f));
    for (const DrawBatch& b : list.opaque())
      for (size_t i = b.first; i < b.first + b.count; ++i)
        if (list.instances()[i].renderer == r)
          at[size_t(b.submesh)] = Vec3(list.instances()[i].local_to_world[3]);
    return at;
  }

  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(SkinnedSubmeshes, EachSubmeshFollowsItsBone) {
  SkinnedMeshRenderer* r = MakeSkinned(Vec3(0, 5, 0));
  Transform* left = MakeBone("LegL", Vec3(-1, 0, 0));
  Transform* right = MakeBone("LegR", Vec3(2, 0, 3));
  r->bones = {Handle<Transform>(left), Handle<Transform>(right)};

  DrawList list;
  list.Build(Vec3(0.f));
  std::vector<Vec3> at = DrawnAt(list, r);
  EXPECT_EQ(at[0], Vec3(-1, 0, 0));
  EXPECT_EQ(at[1], Vec3(2, 0, 3));

  right->set_position(Vec3(7, 1, 0));  // a bone moved by a clip is followed on the next build
  list.Build(Vec3(0.f));
  EXPECT_EQ(DrawnAt(list, r)[1], Vec3(7, 1, 0));
}

TEST_F(SkinnedSubmeshes, WithoutABoneASubmeshDrawsAtTheRenderer) {
  struct Case {
    const char* what;
    int bones;           // how many bones the list holds
    bool destroy_first;  // the first bone's object is destroyed
    Vec3 submesh0, submesh1;
  };
  const Vec3 own(0, 5, 0), bone0(-1, 0, 0);
  for (const Case& c : {Case{"no bones", 0, false, own, own},
                        Case{"fewer bones than submeshes", 1, false, bone0, own},
                        Case{"destroyed bone", 1, true, own, own}}) {
    SCOPED_TRACE(c.what);
    SkinnedMeshRenderer* r = MakeSkinned(own);
    Transform* bone = MakeBone("LegL", bone0);
    if (c.bones > 0) r->bones = {Handle<Transform>(bone)};
    if (c.destroy_first) scene->Destroy(bone->game_object());
    world.Frame(0.016f);  // destroy is deferred to the end of the frame

    DrawList list;
    list.Build(Vec3(0.f));
    std::vector<Vec3> at = DrawnAt(list, r);
    EXPECT_EQ(at[0], c.submesh0);
    EXPECT_EQ(at[1], c.submesh1);
    scene->Destroy(r->game_object());
    world.Frame(0.016f);
  }
}

}  // namespace
}  // namespace eng
