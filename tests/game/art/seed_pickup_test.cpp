// The seed figure and its swappable parts, the fruit pieces and their spin, the brute enemy and
// the runner's pop clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/art.h"
#include "game/art/figure_models.h"
#include "game/art/pickup_models.h"
#include "game/art/seed_models.h"
#include "tests/game/art/art_fixture.h"

namespace art {
namespace {

using eng::GameObject;
using eng::SkinnedMeshRenderer;
using eng::Transform;

// Builds the seed figure, the fruit pieces and the brute from their asset paths and compares what
// their renderers hold with the meshes the art code hands out. Mesh identity is checked by
// pointer, so a renderer passes only when it holds the very object SeedMesh returns. Shape checks
// read vertices around each part's own pivot. Motion checks step a world by the fixed kDt, so
// elapsed time is a count of frames. The runner clips run in a small world of their own, with a
// bare object standing where the model would be.
constexpr float kDt = 1.f / 60;

using SeedAndPieces = test::ArtWorld;

// Returns the first transform in the subtree with this name, so a duplicate name further on is not
// seen. The result is null when nothing matches, so callers assert on it before following it.
Transform* Child(GameObject* root, const char* name) {
  for (Transform* t : root->GetComponentsInChildren<Transform>(true))
    if (t->game_object()->name() == name) return t;
  return nullptr;
}

// Bounds of one submesh's vertices.
eng::Bounds SubmeshBounds(const eng::Mesh& m, int submesh) {
  // The box starts with zero size at the submesh's first vertex. Starting at the origin would
  // stretch it to include a point the submesh may not have. The submesh must have at least one
  // index for front() to be valid.
  eng::Bounds b{m.positions()[m.indices(submesh).front()], Vec3(0.f)};
  for (uint32_t i : m.indices(submesh)) b.Encapsulate(m.positions()[i]);
  return b;
}

TEST_F(SeedAndPieces, SeedFigureHasTheRigAndStartsAsASeed) {
  GameObject* go = Spawn("Art/SeedFigure");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "SeedFigure");
  for (const char* bone : kRigBones) EXPECT_NE(Child(go, bone), nullptr) << bone;

  Transform* head = Child(go, "Head");
  Transform* body = Child(go, "Body");
  Transform* legs = Child(go, "Legs");
  ASSERT_TRUE(head && body && legs);
  auto* head_r = head->game_object()->GetComponent<SkinnedMeshRenderer>();
  auto* body_r = body->game_object()->GetComponent<SkinnedMeshRenderer>();
  auto* legs_r = legs->game_object()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(head_r && body_r && legs_r);
  // Pointer comparison: the figure must share the registered mesh, not hold an equal copy of it.
  EXPECT_EQ(head_r->shared_mesh, SeedMesh(SeedPart::kHead, Fruits::seed));
  EXPECT_EQ(body_r->shared_mesh, SeedMesh(SeedPart::kTorso, Fruits::seed));
  EXPECT_EQ(legs_r->shared_mesh, SeedMesh(SeedPart::kLegs, Fruits::seed));
  EXPECT_EQ(head_r->shared_mesh->name, "Art/Meshes/Seed/Head/seed");

  // The copy's legs follow the copy's own leg bones, one material slot per leg.
  ASSERT_EQ(legs_r->bones.size(), 2u);
  EXPECT_EQ(legs_r->bones[0].get(), Child(go, "LegL"));
  EXPECT_EQ(legs_r->bones[1].get(), Child(go, "LegR"));
  EXPECT_EQ(legs_r->material_count(), 2);

  // About 1.6 units tall, feet on the ground: head top and soles in world space.
  world.Frame(kDt);
  const eng::Mesh& hm = *head_r->shared_mesh;
  // Starts below any real height so the first vertex replaces it. Head vertices are stored around
  // the head pivot, so each goes through the head's transform before its height counts.
  float top = -1e9f;
  for (const Vec3& p : hm.positions()) top = std::max(top, head->TransformPoint(p).y);
  const eng::Mesh& lm = *legs_r->shared_mesh;
  // Submesh 0 belongs to bones[0]. Only the box's lowest corner is transformed, which gives the
  // sole's height as long as the leg hangs straight; on a tilted leg another corner could be
  // lower.
  float sole = legs_r->bones[0]->TransformPoint(SubmeshBounds(lm, 0).min()).y;
  EXPECT_NEAR(sole, 0.f, 0.02f);
  EXPECT_GT(top, 1.4f);
  EXPECT_LT(top, 1.8f);
}

// A swap replaces only shared_mesh, so every kind's part must keep the part's pivots.
TEST_F(SeedAndPieces, EveryKindsPartsKeepThePartsPivots) {
  for (int k = 0; k < kFruitKindCount; ++k) {
    const Fruits kind = Fruits(k);
    SCOPED_TRACE(FruitsName(kind));
    auto head = SeedMesh(SeedPart::kHead, kind);
    auto torso = SeedMesh(SeedPart::kTorso, kind);
    auto legs = SeedMesh(SeedPart::kLegs, kind);
    ASSERT_TRUE(head && torso && legs);
    // The path lookup and SeedMesh must give the same object, so code that swaps by path and code
    // that swaps by kind agree.
    EXPECT_EQ(eng::AssetRegistry::Find<eng::Mesh>(SeedMeshPath(SeedPart::kLegs, kind)), legs);

    eng::Bounds h = head->bounds();
    // The head is centred on its pivot, so a swap leaves it in place on the neck. The size cap
    // applies to the longest side, whichever axis that is.
    EXPECT_LT(glm::length(h.center), 0.02f);
    EXPECT_LE(std::max({h.size.x, h.size.y, h.size.z}), kSeedHeadSize + 1e-3f);
    EXPECT_GT(std::max(h.size.x, h.size.y), 0.5f);  // not shrunk to a dot

    eng::Bounds t = torso->bounds();
    // The torso is pinned by its bottom rather than its centre: kinds of different height grow
    // upwards from the same line and stay centred in x and z.
    EXPECT_NEAR(t.min().y, kSeedTorsoBottom, 1e-3f);
    EXPECT_NEAR(t.center.x, 0.f, 1e-3f);
    EXPECT_NEAR(t.center.z, 0.f, 1e-3f);
    EXPECT_LE(std::max({t.size.x, t.size.y, t.size.z}), kSeedTorsoSize + 1e-3f);

    ASSERT_EQ(legs->submesh_count(), 2);
    for (int leg = 0; leg < 2; ++leg) {
      eng::Bounds b = SubmeshBounds(*legs, leg);
      // Leg vertices are measured from the hip at y = 0, so the sole lies at minus the hip height.
      // A kind with longer or shorter legs would sink into the ground or float after a swap.
      EXPECT_NEAR(b.min().y, -kSeedHipHeight, 0.01f) << "leg " << leg;
      EXPECT_GT(b.max().y, -0.01f) << "leg " << leg;  // reaches the hip
      EXPECT_NEAR(b.center.x, 0.f, 0.01f) << "leg " << leg;
    }
  }
}

TEST_F(SeedAndPieces, KindsLookDifferent) {
  // Heads of different kinds are different meshes with different colours.
  auto apple = SeedMesh(SeedPart::kHead, Fruits::elma);
  auto melon = SeedMesh(SeedPart::kHead, Fruits::karpuz);
  auto seed = SeedMesh(SeedPart::kHead, Fruits::seed);
  ASSERT_NE(apple, melon);
  // Only the first vertex colour of each head is compared, so recolouring that vertex alone can
  // change the result.
  EXPECT_NE(apple->colors().front(), melon->colors().front());
  EXPECT_GT(melon->bounds().size.x, seed->bounds().size.x);  // the wide round melon
}

TEST(PieceNames, RoundTripToKindAndPart) {
  for (int k = 0; k < kPieceKinds; ++k)
    for (int part = 0; part < kPieceParts; ++part) {
      std::string name = PieceName(Fruits(k), part);
      Fruits kind = Fruits::seed;
      // No part is numbered -1, so a parse that reports success without writing the part fails
      // below.
      int read = -1;
      ASSERT_TRUE(ParsePieceName(name, &kind, &read)) << name;
      EXPECT_EQ(kind, Fruits(k)) << name;
      EXPECT_EQ(read, part) << name;
    }
  // Literal names pin the spelling itself. The round trip above would still pass if writer and
  // parser changed together.
  EXPECT_EQ(PieceName(Fruits::elma, 2), "elma2");
  EXPECT_EQ(PieceName(Fruits::ananas, 0), "ananas0");
  EXPECT_EQ(PieceName(Fruits::seftali, 2), "seftali2");
  // In turn: a part number past the last, no part number, an unknown kind, a number with no kind,
  // nothing at all, and a stray letter before the number.
  for (const char* bad : {"elma3", "elma", "kiwi1", "1", "", "elmaa0"}) {
    Fruits kind = Fruits::seed;
    int part = -1;
    EXPECT_FALSE(ParsePieceName(bad, &kind, &part)) << bad;
    // A failed parse must leave the caller's part as it was.
    EXPECT_EQ(part, -1) << bad;
  }
}

TEST_F(SeedAndPieces, EveryPieceIsATaggedTriggerShowingItsPart) {
  for (int k = 0; k < kPieceKinds; ++k)
    for (int part = 0; part < kPieceParts; ++part) {
      const std::string name = PieceName(Fruits(k), part);
      SCOPED_TRACE(name);
      GameObject* go = Spawn("Art/Piece/" + name);
      ASSERT_NE(go, nullptr);
      EXPECT_EQ(go->name(), name);
      EXPECT_EQ(go->tag(), "Fruit");
      auto* box = go->GetComponent<eng::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->is_trigger());
      EXPECT_NEAR(box->size().x, 1.2f, 0.1f);
      Transform* visual = Child(go, "Visual");
      ASSERT_NE(visual, nullptr);
      EXPECT_NE(visual->game_object()->GetComponent<PickupSpin>(), nullptr);
      // Some renderer under the visual draws this kind's mesh of this part.
      auto part_mesh = SeedMesh(SeedPart(part), Fruits(k));
      // Gathers over all renderers under the visual, so others may sit beside the one that draws
      // the part. The number in the piece's name is used directly as the SeedPart value, which
      // ties the names to that enum's order.
      bool shows = false;
      for (auto* r : visual->game_object()->GetComponentsInChildren<eng::MeshRenderer>(true))
        shows |= r->render_mesh() == part_mesh.get();
      EXPECT_TRUE(shows);
      EXPECT_NE(Child(go, "Glow"), nullptr);
    }
}

TEST_F(SeedAndPieces, PickupSpinTurnsAndBobsAroundWhereItStarted) {
  GameObject* go = Spawn("Art/Piece/muz1");
  ASSERT_NE(go, nullptr);
  Transform* visual = Child(go, "Visual");
  auto* spin = visual->game_object()->GetComponent<PickupSpin>();
  // At 60 degrees per second a frame turns one degree, and a two second period makes the 60 frames
  // below exactly half a bob.
  spin->degrees_per_second = 60.f;
  spin->bob_height = 0.1f;
  spin->bob_period = 2.f;
  // A copy keeps the fields.
  GameObject* copy = eng::Instantiate(go);
  auto* copied = Child(copy, "Visual")->game_object()->GetComponent<PickupSpin>();
  EXPECT_FLOAT_EQ(copied->degrees_per_second, 60.f);
  EXPECT_FLOAT_EQ(copied->bob_height, 0.1f);
  EXPECT_FLOAT_EQ(copied->bob_period, 2.f);

  // Read before the first frame, while the visual is still where it started; the bob is measured
  // from here.
  const Vec3 rest = visual->local_position();
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {  // one second
    world.Frame(kDt);
    lowest = std::min(lowest, visual->local_position().y);
    highest = std::max(highest, visual->local_position().y);
    EXPECT_NEAR(visual->local_position().x, rest.x, 1e-5f);
  }
  // Half a bob period goes up and back: the top is reached, never exceeded.
  EXPECT_NEAR(highest, rest.y + 0.1f, 0.01f);
  EXPECT_GE(lowest, rest.y - 0.01f);
  // About 60 degrees turned about y after a second (Start ate the first frame or so).
  Vec3 forward = visual->local_rotation() * Vec3(0, 0, 1);
  // Turning +z about y by an angle gives (sin, 0, cos), so atan2(x, z) recovers it: 60 degrees
  // gives about (0.87, 0, 0.5). The tolerance of 3 degrees allows for three frames of turning.
  float yaw = std::atan2(forward.x, forward.z) * eng::math::kRad2Deg;
  EXPECT_NEAR(yaw, 60.f, 3.f);
}

TEST_F(SeedAndPieces, BruteIsAnotherEnemyOnTheSameRig) {
  GameObject* brute = Spawn("Art/EnemyBrute");
  GameObject* enemy = Spawn("Art/Enemy");
  ASSERT_TRUE(brute && enemy);
  EXPECT_EQ(brute->name(), "EnemyBrute");
  for (const char* bone : kRigBones) EXPECT_NE(Child(brute, bone), nullptr) << bone;
  // A clearly different silhouette: much broader in the body.
  EXPECT_GT(EnemyBruteParts().body->bounds().size.x, 2.f * EnemyParts().body->bounds().size.x);
  EXPECT_NE(EnemyBruteParts().head, EnemyParts().head);
}

// Drives the runner's controller on a bare hierarchy: an animator and its poser on the root, and
// one empty child whose scale the tests read.
struct RunnerClips : ::testing::Test {
  void SetUp() override {
    RegisterAnimClips();
    GameObject* root = scene->CreateObject("Runner");
    animator = root->AddComponent<eng::Animator>();
    animator->controller = game_anim::kRunnerController;
    // The triggers are declared by hand here; their names must match the ones the tests set.
    animator->parameters = {{"Size", eng::AnimatorParameterType::kTrigger},
                            {"Boom", eng::AnimatorParameterType::kTrigger}};
    root->AddComponent<eng::AnimatorPoser>();
    // The child's name is the only link between it and the clips, as nothing else here passes it
    // to the animator.
    model = scene->CreateObject(game_anim::kRunnerModel, root->transform())->transform();
  }
  // Largest and smallest x scale of the model over `seconds`.
  std::pair<float, float> ScaleRange(float seconds) {
    float lo = 1e9f, hi = -1e9f;
    // The cast drops a partial frame, so half a second is about 30 steps. Extremes are sampled
    // after each step; the scale before the first one is not counted.
    for (int i = 0; i < int(seconds / kDt); ++i) {
      world.Frame(kDt);
      lo = std::min(lo, model->local_scale().x);
      hi = std::max(hi, model->local_scale().x);
    }
    return {lo, hi};
  }

  // Must stay declared before scene, whose initialiser uses it.
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
  eng::Animator* animator = nullptr;
  Transform* model = nullptr;
};

TEST_F(RunnerClips, SizePulsesAndSettles) {
  world.Frame(kDt);
  EXPECT_NEAR(model->local_scale().x, 1.f, 1e-4f);  // at rest without a trigger
  animator->SetTrigger("Size");
  auto [lo, hi] = ScaleRange(0.5f);
  EXPECT_GT(hi, 1.15f);
  EXPECT_GT(lo, 0.85f);
  // Called only to let another 0.3 seconds pass, its result unused; the pulse has about 0.8
  // seconds in all to settle.
  ScaleRange(0.3f);
  EXPECT_NEAR(model->local_scale().x, 1.f, 0.02f);
}

TEST_F(RunnerClips, BoomSquashesBurstsAndVanishes) {
  world.Frame(kDt);
  animator->SetTrigger("Boom");
  float min_y = 1e9f, max_x = -1e9f;
  // Stops 0.02 seconds short of the clip's length, a little over one frame, so the last scale read
  // still belongs to the clip.
  for (int i = 0; i < int((game_anim::kRunnerBoomLength - 0.02f) / kDt); ++i) {
    world.Frame(kDt);
    // Height shows the squash and width the burst. Each extreme is kept over the whole run, so
    // their order is not checked.
    min_y = std::min(min_y, model->local_scale().y);
    max_x = std::max(max_x, model->local_scale().x);
  }
  EXPECT_LT(min_y, 0.75f);                  // squash
  EXPECT_GT(max_x, 1.4f);                   // burst
  EXPECT_LT(model->local_scale().x, 0.5f);  // nearly gone by the end
}

}  // namespace
}  // namespace art
