// The art's models: registered paths, the cup's child and material layout, the figure rig, and
// every mesh closed, outward-facing and sliver-free.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/art.h"
#include "game/art/figure_models.h"
#include "game/art/palette.h"
#include "game/art/prop_models.h"
#include "tests/game/art/art_fixture.h"
#include "tests/game/art/shape_checks.h"

namespace art {
namespace {

using eng::GameObject;
using eng::MeshRenderer;
using eng::Transform;

using ArtModels = test::ArtWorld;

std::vector<std::string> FigurePaths() {
  std::vector<std::string> out = {"Art/Figure", "Art/Enemy"};
  for (int k = 0; k < kFruitKindCount; ++k)
    out.push_back(std::string("Art/Figure/") + FruitsName(Fruits(k)));
  return out;
}

using test::WorldBounds;

TEST_F(ArtModels, RegisterArtMakesEveryPathLoadable) {
  std::vector<std::string> prefabs = FigurePaths();
  for (const char* p : {"Art/Cup", "Art/Road", "Art/Gate"}) prefabs.push_back(p);
  for (int k = 0; k < kFruitKindCount; ++k)
    prefabs.push_back(std::string("Art/Fruit/") + FruitsName(Fruits(k)));
  for (const std::string& path : prefabs) {
    GameObject* tmpl = eng::Resources::Load(path);
    ASSERT_NE(tmpl, nullptr) << path;
    EXPECT_FALSE(tmpl->active_in_hierarchy()) << path;  // a dormant template
    EXPECT_FALSE(tmpl->GetComponentsInChildren<eng::Renderer>(true).empty()) << path;
  }
  for (const char* mesh :
       {"Art/Meshes/PlainCup", "Art/Meshes/Glass", "Art/Meshes/Road", "Art/Meshes/Gate",
        "Art/Meshes/Fruit/elma", "Art/Meshes/Figure/karpuz/Head", "Art/Meshes/Enemy/Body"})
    EXPECT_NE(eng::AssetRegistry::Find<eng::Mesh>(mesh), nullptr) << mesh;
  EXPECT_NE(eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/0"), nullptr);

  // Scene data finds them by path too.
  ASSERT_TRUE(eng::LoadSceneJson(
      R"({"name": "Beach", "objects": [{"name": "Runner", "prefab": "Art/Figure/muz",
          "position": [1, 0, 2]}]})",
      "beach.json", *scene));
  GameObject* runner = scene->Find("Runner");
  ASSERT_NE(runner, nullptr);
  EXPECT_NE(runner->transform()->Find("Body/Head"), nullptr);
}

TEST_F(ArtModels, CupIsAGlassThenAPlainCupEachWithDesignAndLiquidSlots) {
  GameObject* cup = Spawn("Art/Cup");
  ASSERT_NE(cup, nullptr);
  ASSERT_EQ(cup->transform()->child_count(), 2);
  GameObject* glass = cup->transform()->GetChild(0)->game_object();
  GameObject* plain = cup->transform()->GetChild(1)->game_object();
  EXPECT_FALSE(glass->active_self());
  EXPECT_TRUE(plain->active_self());

  auto* glass_r = glass->GetComponent<MeshRenderer>();
  auto* plain_r = plain->GetComponent<MeshRenderer>();
  ASSERT_TRUE(glass_r && plain_r);
  ASSERT_EQ(glass_r->material_count(), 2);
  ASSERT_EQ(plain_r->material_count(), 2);
  EXPECT_TRUE(glass_r->shared_material(0)->transparent());
  EXPECT_EQ(plain_r->shared_material(0)->shader(), "Toon");
  EXPECT_NE(plain_r->shared_material(0)->GetTexture("_MainTex"), nullptr);
  for (MeshRenderer* r : {glass_r, plain_r}) {
    auto liquid = r->shared_material(1);
    EXPECT_EQ(liquid->shader(), "Liquid");
    EXPECT_LE(liquid->GetFloat("_FillAmount"), -0.5f);  // starts empty
    for (const char* p : {"_Colour", "_TopColor", "_FoamColor", "_WobbleX", "_WobbleZ"})
      EXPECT_TRUE(liquid->HasProperty(p)) << p;

    // The liquid fills mesh heights -0.5 .. 0.5, inside the cup's walls.
    const eng::Mesh* m = r->render_mesh();
    ASSERT_EQ(m->submesh_count(), 2);
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i : m->indices(1)) {
      lo = std::min(lo, m->positions()[i].y);
      hi = std::max(hi, m->positions()[i].y);
    }
    EXPECT_GE(lo, -0.5f);
    EXPECT_LT(lo, -0.48f);
    EXPECT_NEAR(hi, 0.5f, 1e-4f);
    // Straight out from the axis, every liquid point meets the container's wall.
    Geometry container = test::FromMesh(*m);
    container.indices = m->indices(0);
    for (uint32_t i : m->indices(1)) {
      Vec3 p = m->positions()[i];
      Vec3 out(p.x, 0.f, p.z);
      if (glm::length(out) < 1e-3f) continue;  // on the axis
      Hit hit;
      ASSERT_TRUE(Raycast(container, p, out, &hit)) << r->game_object()->name() << " " << i;
      EXPECT_LT(hit.distance, 0.05f);
    }
  }

  // The cup stands on its root's origin.
  cup->transform()->set_position(Vec3(3.f, 2.f, 1.f));
  eng::Bounds b = WorldBounds(cup);
  EXPECT_NEAR(b.min().y, 2.f, 1e-3f);
  EXPECT_GT(b.size.y, 0.6f);
  EXPECT_LT(b.size.y, 1.f);
}

// The vertices of `bone`'s part in the posed mesh, moved into the bone's own space.
std::vector<Vec3> PartOf(const eng::Mesh& posed, int bone) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < posed.positions().size(); ++i)
    if (posed.bone_indices()[i] == bone)
      out.push_back(Vec3(posed.bind_poses()[size_t(bone)] * glm::vec4(posed.positions()[i], 1.f)));
  return out;
}

eng::Bounds BoundsOf(const std::vector<Vec3>& points) {
  eng::Bounds b{points.at(0), Vec3(0.f)};
  for (const Vec3& p : points) b.Encapsulate(p);
  return b;
}

TEST_F(ArtModels, FiguresHaveTheRigPartsPivotedAtTheJoints) {
  for (const std::string& path : FigurePaths()) {
    SCOPED_TRACE(path);
    GameObject* fig = Spawn(path);
    ASSERT_NE(fig, nullptr);
    Transform* root = fig->transform();
    Transform* body = root->Find("Body");
    ASSERT_NE(body, nullptr);
    for (const char* name : {"Head", "ArmL", "ArmR"}) {
      Transform* t = body->Find(name);
      ASSERT_NE(t, nullptr) << name;
      EXPECT_EQ(t->parent(), body) << name;
    }
    for (const char* name : {"LegL", "LegR"}) {
      Transform* t = root->Find(name);
      ASSERT_NE(t, nullptr) << name;
      EXPECT_EQ(t->parent(), root) << name;
    }
    // One posed renderer on the root, its bones the rig's pivots in order, each bone moving
    // a part of the mesh; the pivots draw nothing themselves.
    auto* r = fig->GetComponent<eng::SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->shared_mesh, nullptr);
    const eng::Mesh& posed = *r->shared_mesh;
    ASSERT_EQ(r->bones.size(), std::size(kRigBones));
    EXPECT_EQ(posed.bone_count(), int(std::size(kRigBones)));
    EXPECT_EQ(r->material_count(), posed.submesh_count());
    for (size_t k = 0; k < std::size(kRigBones); ++k) {
      Transform* t = r->bones[k].get();
      ASSERT_NE(t, nullptr) << kRigBones[k];
      EXPECT_EQ(t->game_object()->name(), kRigBones[k]);
      EXPECT_EQ(t->game_object()->GetComponent<eng::Renderer>(), nullptr) << kRigBones[k];
      EXPECT_FALSE(PartOf(posed, int(k)).empty()) << kRigBones[k];
    }

    // Sides: left on -x, right on +x; legs mirrored.
    Vec3 arm_l = body->Find("ArmL")->local_position(), arm_r = body->Find("ArmR")->local_position();
    Vec3 leg_l = root->Find("LegL")->local_position(), leg_r = root->Find("LegR")->local_position();
    EXPECT_LT(arm_l.x, -0.03f);
    EXPECT_GT(arm_r.x, 0.03f);
    EXPECT_NEAR(arm_l.y, arm_r.y, 1e-5f);
    EXPECT_LT(leg_l.x, 0.f);
    EXPECT_NEAR(leg_l.x, -leg_r.x, 1e-5f);

    // Limbs hang down from their pivots, the feet on the ground.
    for (int limb : {3, 5}) {  // ArmR, LegR
      eng::Bounds mb = BoundsOf(PartOf(posed, limb));
      EXPECT_LT(mb.max().y, 0.06f) << kRigBones[limb];
      EXPECT_LT(mb.min().y, -0.1f) << kRigBones[limb];
    }
    eng::Bounds all = WorldBounds(fig);
    EXPECT_NEAR(all.min().y, 0.f, 0.01f);
    EXPECT_GT(all.size.y, 0.55f);  // wide kinds are squat
    EXPECT_LT(all.size.y, 1.5f);

    // The hips carry the torso above them; the head turns about a point inside the torso; the
    // shoulders sit on its sides.
    std::vector<Vec3> torso_points = PartOf(posed, 0);
    eng::Bounds torso = BoundsOf(torso_points);
    EXPECT_GT(torso.center.y, 0.f);
    EXPECT_NEAR(body->position().y, leg_r.y, 0.03f);
    Vec3 head = body->Find("Head")->local_position();
    EXPECT_TRUE(torso.Contains(head));
    for (Vec3 shoulder : {arm_l, arm_r}) {
      float nearest = 1e9f;
      for (const Vec3& v : torso_points) nearest = std::min(nearest, glm::distance(v, shoulder));
      EXPECT_LT(nearest, 0.04f) << "shoulder at x " << shoulder.x;
    }

    // The face looks forward: the head's features reach the front of the torso.
    eng::Bounds face = BoundsOf(PartOf(posed, 1));
    EXPECT_GE(face.max().z + head.z, torso.max().z - 0.02f);
  }
}

// However the bones turn, each vertex of the one posed instance lands where the same vertex of
// its part lands when the part is drawn on its own at its bone (how the figures used to draw).
TEST_F(ArtModels, PosedFigureDrawsEachPartWhereItsBoneIs) {
  struct Case {
    const char* path;
    const FigureParts& parts;
  };
  const Case cases[] = {{"Art/Figure/cilek", FigurePartsOf(Fruits::cilek)},
                        {"Art/Figure/ananas", FigurePartsOf(Fruits::ananas)},
                        {"Art/EnemyBrute", EnemyBruteParts()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* fig = Spawn(c.path);
    ASSERT_NE(fig, nullptr);
    fig->transform()->set_position(Vec3(1.f, 0.f, 3.f));
    fig->transform()->set_local_scale(Vec3(0.7f));
    auto* r = fig->GetComponent<eng::SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    // A pose no clip would make: every bone turned, the body squashed.
    for (size_t k = 0; k < r->bones.size(); ++k)
      r->bones[k]->set_local_rotation(
          eng::math::Euler(20.f * float(k + 1), -35.f + 9.f * float(k), 12.f * float(k)));
    r->bones[0]->set_local_scale(Vec3(1.1f, 0.85f, 1.1f));

    eng::DrawList list;
    list.Build(Vec3(0.f, 5.f, -10.f));
    int first_bone = -1;
    for (const eng::DrawInstance& inst : list.instances())
      if (inst.renderer == r) first_bone = inst.first_bone;
    ASSERT_GE(first_bone, 0);
    const eng::Mesh& posed = *r->shared_mesh;
    const eng::Mesh* part_of_bone[] = {c.parts.body.get(), c.parts.head.get(), c.parts.arm.get(),
                                       c.parts.arm.get(),  c.parts.leg.get(),  c.parts.leg.get()};
    size_t v = 0;
    float worst = 0.f;
    for (size_t k = 0; k < std::size(part_of_bone); ++k) {
      const glm::mat4& bone = list.bone_matrices()[size_t(first_bone) + k];
      const glm::mat4& part_at = r->bones[k]->local_to_world();
      for (const Vec3& p : part_of_bone[k]->positions()) {
        ASSERT_LT(v, posed.positions().size());
        ASSERT_EQ(posed.bone_indices()[v], k);
        Vec3 drawn = Vec3(bone * glm::vec4(posed.positions()[v++], 1.f));
        worst = std::max(worst, glm::distance(drawn, Vec3(part_at * glm::vec4(p, 1.f))));
      }
    }
    EXPECT_EQ(v, posed.positions().size());
    EXPECT_LT(worst, 1e-4f);
  }
}

TEST_F(ArtModels, EveryMeshIsClosedAndFacesOutwards) {
  std::vector<std::string> meshes = {"Art/Meshes/PlainCup", "Art/Meshes/Glass", "Art/Meshes/Road",
                                     "Art/Meshes/Gate"};
  for (int k = 0; k < kFruitKindCount; ++k) {
    std::string kind = FruitsName(Fruits(k));
    meshes.push_back("Art/Meshes/Fruit/" + kind);
    for (const char* part : {"Body", "Head", "Arm", "Leg"})
      meshes.push_back("Art/Meshes/Figure/" + kind + "/" + part);
  }
  for (const char* part : {"Body", "Head", "Arm", "Leg"})
    meshes.push_back(std::string("Art/Meshes/Enemy/") + part);
  for (const std::string& path : meshes) {
    SCOPED_TRACE(path);
    auto mesh = eng::AssetRegistry::Find<eng::Mesh>(path);
    ASSERT_NE(mesh, nullptr);
    Geometry g = test::FromMesh(*mesh);
    ASSERT_GT(g.triangle_count(), 0);
    EXPECT_EQ(test::DegenerateTriangles(g, 1e-9f), 0);
    EXPECT_EQ(test::FacesAgainstNormals(g), 0);
    std::string where;
    EXPECT_EQ(test::OpenEdges(g, &where), 0) << where;
    EXPECT_GT(test::SignedVolume(g), 0.f);
    EXPECT_EQ(mesh->colors().size(), mesh->positions().size());
    for (const Vec3& p : mesh->positions())
      for (int a = 0; a < 3; ++a) {
        EXPECT_GE(p[a], mesh->bounds().min()[a] - 1e-4f);
        EXPECT_LE(p[a], mesh->bounds().max()[a] + 1e-4f);
      }
  }
}

TEST_F(ArtModels, GateHasFramePanelAndJuiceSlotsAndALabel) {
  GameObject* gate = Spawn("Art/Gate");
  ASSERT_NE(gate, nullptr);
  auto* r = gate->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->material_count(), 3);
  ASSERT_EQ(r->render_mesh()->submesh_count(), 3);
  EXPECT_FALSE(r->shared_material(0)->transparent());
  EXPECT_TRUE(r->shared_material(1)->transparent());
  EXPECT_TRUE(r->shared_material(2)->HasProperty("_Colour"));
  // The badge shows whole: its fill is above everything in the mesh.
  EXPECT_GT(r->shared_material(2)->GetFloat("_FillAmount"), r->render_mesh()->bounds().max().y);
  Transform* label = gate->transform()->Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->game_object()->GetComponent<eng::TextMesh>(), nullptr);
  // The label stands in front of the panel (towards -z, the runner's side).
  EXPECT_LT(label->local_position().z, r->render_mesh()->bounds().min().z + 0.2f);
  eng::Bounds b = WorldBounds(gate);
  EXPECT_NEAR(b.min().y, 0.f, 1e-3f);
  EXPECT_NEAR(b.size.x, kGateWidth, 1e-3f);
}

}  // namespace
}  // namespace art
