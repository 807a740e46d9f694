// The stack chapter's art: the recipe glasses (apart at a glance, their liquid inside the wall
// over the game's fill range), the cup models' garnish slots, the hazards' motions running from
// the start, and every garnish, gate and set-piece mesh closed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "game/art/palette.h"
#include "game/art/stack_models.h"
#include "tests/game/art/art_fixture.h"
#include "tests/game/art/shape_checks.h"

namespace art {
namespace {

using eng::GameObject;
using eng::Transform;

// Checks the stack art in two ways: on meshes fetched directly and on objects spawned by path. The
// glass tests rely on submesh order, with the wall at 0, the liquid at 1 and the trim at 2, so
// reordering them breaks the tests. The object tests find children by name or index and read their
// materials, filters and animator settings. The last test merges each mesh's submeshes and runs
// the shared shape checks on the whole surface. The fixture adds nothing to ArtWorld beyond its
// own suite name.
struct StackArt : test::ArtWorld {};

// Distance from the vertical axis, with height ignored; the glasses are measured as shapes
// standing around that axis.
float Radius(const Vec3& p) { return std::hypot(p.x, p.z); }

// The vertices of one submesh.
std::vector<Vec3> SubmeshPoints(const eng::Mesh& m, int submesh) {
  // Gives one point per index, so a vertex shared by several triangles appears several times. That
  // does not matter for extremes and comparisons, but the size is not a vertex count.
  std::vector<Vec3> out;
  for (uint32_t i : m.indices(submesh)) out.push_back(m.positions()[i]);
  return out;
}

TEST_F(StackArt, GlassLiquidsSpanTheFillRangeInsideTheirWalls) {
  for (int r = 0; r < kCupRecipes; ++r) {
    SCOPED_TRACE(r);
    auto mesh = RecipeGlassMesh(r);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->submesh_count(), 3);
    const std::vector<Vec3> wall = SubmeshPoints(*mesh, 0), liquid = SubmeshPoints(*mesh, 1);
    float low = 1e9f, high = -1e9f;
    for (const Vec3& p : liquid) low = std::min(low, p.y), high = std::max(high, p.y);
    EXPECT_NEAR(low, -0.5f, 0.02f);
    // The surface is held far tighter than the floor above, 0.0001 against 0.02.
    EXPECT_NEAR(high, 0.5f, 1e-4f);
    // Wherever the wall passes the liquid's height, it is further out than the liquid.
    for (const Vec3& p : liquid) {
      if (p.y < -0.45f) continue;  // the floor, where the wall meets the axis
      // Compares vertices, not surfaces: a liquid point at height 0.2 is held against wall points
      // between 0.19 and 0.21. Wall points within 0.05 of the axis are left out, since those
      // closing the base would count as inside the liquid.
      for (const Vec3& w : wall)
        if (std::fabs(w.y - p.y) < 0.01f && Radius(w) > 0.05f) {
          EXPECT_GT(Radius(w), Radius(p)) << p.y;
        }
    }
  }
}

TEST_F(StackArt, RecipeGlassesDifferInOutlineAndTrim) {
  std::vector<eng::Bounds> shapes;
  std::vector<eng::Color> trims;
  for (int r = 0; r < kCupRecipes; ++r) {
    auto mesh = RecipeGlassMesh(r);
    ASSERT_NE(mesh, nullptr);
    shapes.push_back(mesh->bounds());
    // Takes the colour of the trim's first vertex to stand for the whole trim.
    trims.push_back(mesh->colors()[mesh->indices(2).front()]);
  }
  for (int a = 0; a < kCupRecipes; ++a)
    for (int b = a + 1; b < kCupRecipes; ++b) {
      SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
      // Height over width, so a glass that is merely a scaled copy of another does not count as
      // different.
      const float ra = shapes[size_t(a)].size.y / shapes[size_t(a)].size.x;
      const float rb = shapes[size_t(b)].size.y / shapes[size_t(b)].size.x;
      // The gap must exceed a tenth of the larger ratio: 1.5 against 1.3 passes (0.2 over 0.15),
      // while 1.5 against 1.4 fails.
      EXPECT_GT(std::fabs(ra - rb), 0.1f * std::max(ra, rb));
      const eng::Color d = trims[size_t(a)] - trims[size_t(b)];
      // Squared distance, without alpha. A difference of 0.25 in one channel alone passes with
      // 0.0625; 0.2 gives 0.04 and fails.
      EXPECT_GT(d.r * d.r + d.g * d.g + d.b * d.b, 0.05f);
    }
}

TEST_F(StackArt, CupModelsHoldOneSwitchedOffGarnishOfEachKindOnGlassAndCup) {
  for (int r = 0; r < kCupRecipes; ++r) {
    SCOPED_TRACE(r);
    GameObject* cup = Spawn("Art/Cup/" + std::to_string(r));
    ASSERT_NE(cup, nullptr);
    // Exactly two children in a fixed order, as the lines below take them by index before checking
    // their names.
    ASSERT_EQ(cup->transform()->child_count(), 2);
    Transform* glass = cup->transform()->GetChild(0);
    Transform* plain = cup->transform()->GetChild(1);
    EXPECT_EQ(glass->game_object()->name(), "Glass");
    EXPECT_EQ(plain->game_object()->name(), "PlainCup");
    auto* design = plain->game_object()->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(design, nullptr);
    EXPECT_NE(design->shared_material(0)->GetTexture("_MainTex"), nullptr);
    for (Transform* holder : {glass, plain}) {
      SCOPED_TRACE(holder->game_object()->name());
      auto* r0 = holder->game_object()->GetComponent<eng::MeshRenderer>();
      ASSERT_NE(r0, nullptr);
      // Slot 1 must be the liquid on both holders, so filling code can address either the same
      // way.
      EXPECT_EQ(r0->shared_material(1)->shader(), "Liquid");
      for (const char* name : kGarnishNames) {
        Transform* g = holder->Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_FALSE(g->game_object()->active_self()) << name;
        // The game gives slices, umbrellas and straws another shape through this filter.
        EXPECT_NE(g->game_object()->GetComponent<eng::MeshFilter>(), nullptr) << name;
      }
    }
  }
}

TEST_F(StackArt, CupHazardsMoveFromTheStartAndTheDoorOpensOnItsBool) {
  struct Case {
    const char* path;
    const char* bool_name;
    // The value expected on spawn. It also selects which child to look for below: Moving for the
    // hazards that start on, Door for the one that starts off.
    bool on;
  };
  for (const Case& c :
       {Case{"Art/CupHazard/Press", "Squash", true}, Case{"Art/CupHazard/Sweeper", "Cotter", true},
        Case{"Art/FinishDoor", "Open", false}}) {
    SCOPED_TRACE(c.path);
    GameObject* go = Spawn(c.path);
    ASSERT_NE(go, nullptr);
    auto* anim = go->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->HasParameter(c.bool_name));
    // The test advances no frame itself before this, so the value is the one the object was
    // spawned with.
    EXPECT_EQ(anim->GetBool(c.bool_name), c.on);
    EXPECT_NE(go->transform()->Find(std::string(c.on ? "Moving" : "Door")), nullptr);
  }
  // Kept out of the table because it is checked for its nested hand rather than for a bool.
  GameObject* thief = Spawn("Art/Thief");
  ASSERT_NE(thief, nullptr);
  EXPECT_NE(thief->transform()->Find("Body/ArmR/Hand"), nullptr);
}

TEST_F(StackArt, EveryGarnishGateAndSetPieceMeshIsClosedAndFacesOutwards) {
  std::vector<std::string> meshes = {"Art/Meshes/Garnish/Star",
                                     "Art/Meshes/Garnish/Bon",
                                     "Art/Meshes/Garnish/Nane",
                                     "Art/Meshes/Garnish/Kiraz",
                                     "Art/Meshes/Garnish/Buz",
                                     "Art/Meshes/Garnish/Krema",
                                     "Art/Meshes/Garnish/Cikolata",
                                     "Art/Meshes/Garnish/Far",
                                     "Art/Meshes/StackGate/Juice",
                                     "Art/Meshes/Board",
                                     "Art/Meshes/CafeDoor",
                                     "Art/Meshes/CupHazard/PressHead",
                                     "Art/Meshes/CupHazard/SweeperWheel"};
  // Numbered variants, four kinds for each shape: index 0 adds Garnish/Slice0, Garnish/Umbrella0,
  // Garnish/Straw0 and StackGate/CutFruit0.
  for (int i = 0; i < kGarnishShapes; ++i)
    for (const char* kind :
         {"Garnish/Slice", "Garnish/Umbrella", "Garnish/Straw", "StackGate/CutFruit"})
      meshes.push_back(std::string("Art/Meshes/") + kind + std::to_string(i));
  for (const std::string& path : meshes) {
    SCOPED_TRACE(path);
    auto mesh = eng::AssetRegistry::Find<eng::Mesh>(path);
    ASSERT_NE(mesh, nullptr);
    // All submeshes are merged first, because an edge where two of them meet has its partner only
    // in the other one.
    Geometry g = test::FromMesh(*mesh);
    // An empty mesh would have no bad faces and no open edges, and so pass both checks below.
    ASSERT_GT(g.triangle_count(), 0);
    EXPECT_EQ(test::FacesAgainstNormals(g), 0);
    std::string where;
    EXPECT_EQ(test::OpenEdges(g, &where), 0) << where;
    // The sign tells outside from inside only on a closed surface, so this relies on the edge
    // check above.
    EXPECT_GT(test::SignedVolume(g), 0.f);
  }
}

}  // namespace
}  // namespace art
