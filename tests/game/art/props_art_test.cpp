// Road hazards, the blender, the finish arch, effects and skies: the object contracts the
// scenes rely on (names, colliders, animators), their motions, and every mesh closed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/FxLifetime.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/art.h"
#include "game/art/blender_models.h"
#include "game/art/fx_models.h"
#include "game/art/hazard_models.h"
#include "game/art/palette.h"
#include "game/art/prop_models.h"
#include "game/art/sky_models.h"
#include "tests/game/art/art_fixture.h"
#include "tests/game/art/shape_checks.h"

namespace art {
namespace {

using eng::GameObject;
using eng::MeshRenderer;
using eng::Transform;

// Every simulated frame lasts this long, which makes the motions below repeatable.
constexpr float kDt = 1.f / 60.f;

// The base fixture is set up first and the clips are registered after it, so both are in place
// before a test spawns a prop.
struct PropArt : test::ArtWorld {
  void SetUp() override {
    ArtWorld::SetUp();
    RegisterAnimClips();
  }

  // Steps whole frames. Rounding, not truncating, keeps a quotient such as 44.9999 from losing a
  // frame: 0.75 seconds gives 45.
  void Run(float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) world.Frame(kDt);
  }
};

using test::WorldBounds;

// The collider's box in world space (props are only moved, never turned, in these tests).
eng::Bounds BoxBounds(const eng::BoxCollider* box) {
  // The centre goes through the full transform, but the size is only scaled axis by axis, so the
  // box would not fit a turned collider.
  const Transform* t = box->transform();
  return eng::Bounds{t->TransformPoint(box->center()), box->size() * t->lossy_scale()};
}

// Two boxes are apart as soon as one axis separates them. Boxes that merely touch count as
// overlapping.
bool Overlap(const eng::Bounds& a, const eng::Bounds& b) {
  for (int i = 0; i < 3; ++i)
    if (a.max()[i] < b.min()[i] || b.max()[i] < a.min()[i]) return false;
  return true;
}

// Obstacles move in different ways, so a shift, a turn or a change of scale each counts by itself.
// The thresholds keep rounding noise from counting as motion.
bool MovedFromRest(const Transform* t, const Vec3& position, const eng::Quat& rotation,
                   const Vec3& scale) {
  return glm::length(t->local_position() - position) > 1e-3f ||
         eng::math::Angle(t->local_rotation(), rotation) > 1.f ||
         glm::length(t->local_scale() - scale) > 1e-3f;
}

TEST_F(PropArt, ObstaclesHaveMovingPartTriggerAndTheirKindsAnimatorBool) {
  // Walks the game's own table, so a newly added kind is held to the same contract without changes
  // here.
  for (const ObstacleKind& kind : ObstacleKinds()) {
    SCOPED_TRACE(kind.name);
    GameObject* go = Spawn(std::string("Art/Obstacle/") + kind.name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), kind.name);
    Transform* moving = go->transform()->Find("Moving");
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->parent(), go->transform());
    // The trigger is on the root, where the game's obstacle component goes, and covers the
    // part that moves.
    auto* box = go->GetComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_trigger());
    // Checked in the pose the prop is spawned in, before any frame has run.
    EXPECT_TRUE(Overlap(BoxBounds(box), WorldBounds(moving->game_object())));
    eng::Bounds all = WorldBounds(go);
    EXPECT_GE(all.size.x, 2.f);
    EXPECT_LE(all.size.x, 4.f + 1e-3f);
    EXPECT_NEAR(all.min().y, 0.f, 0.02f);
    auto* animator = go->GetComponent<eng::Animator>();
    // The one kind without motion must carry neither an Animator nor a poser, and the checks after
    // this do not apply to it.
    if (std::string(kind.name) == "Static") {
      EXPECT_EQ(animator, nullptr);
      EXPECT_EQ(go->GetComponent<eng::AnimatorPoser>(), nullptr);
      continue;
    }
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, game_anim::kObstacleController);
    EXPECT_TRUE(animator->HasParameter(kind.bool_name));
    // Obstacles start at rest; whoever uses them has to set the bool.
    EXPECT_FALSE(animator->GetBool(kind.bool_name));
    EXPECT_NE(go->GetComponent<eng::AnimatorPoser>(), nullptr);
  }
}

TEST_F(PropArt, ObstaclesMoveOnlyWhileTheirBoolIsSet) {
  // The pass with the bool off shows that the bool, and not merely spawning or the passing of
  // time, starts the motion.
  for (bool on : {false, true})
    for (const ObstacleKind& kind : ObstacleKinds()) {
      // A kind with an empty bool_name has no parameter to set.
      if (!*kind.bool_name) continue;
      SCOPED_TRACE(std::string(kind.name) + (on ? " on" : " off"));
      GameObject* go = Spawn(std::string("Art/Obstacle/") + kind.name);
      ASSERT_NE(go, nullptr);
      Transform* moving = go->transform()->Find("Moving");
      // The rest pose is copied before any frame runs, because the animation overwrites the
      // transform in place.
      const Vec3 p = moving->local_position(), s = moving->local_scale();
      const eng::Quat q = moving->local_rotation();
      go->GetComponent<eng::Animator>()->SetBool(kind.bool_name, on);
      Run(0.75f);
      // Samples a single instant, after 45 frames. A clip that happens to pass through its rest
      // pose at 0.75 seconds would look still here, so changing a clip's length may call for
      // another time.
      EXPECT_EQ(MovedFromRest(moving, p, q, s), on);
      // Removed at once so that obstacles from earlier rounds do not pile up in the world.
      eng::Destroy(go);
    }
}

TEST_F(PropArt, PendulumBallStaysBetweenTheArchPosts) {
  GameObject* go = Spawn("Art/Obstacle/Pendulum");
  ASSERT_NE(go, nullptr);
  // The posts' inner faces: the arch's vertices between its feet and its beam.
  const eng::Mesh* arch = go->GetComponent<MeshRenderer>()->render_mesh();
  // Starts far above any real post so that the first matching vertex replaces it. These are mesh
  // coordinates, later compared with the ball's world x, which works only while the arch stands
  // unscaled and unturned at x = 0.
  float inner = 1e9f;
  for (const Vec3& p : arch->positions())
    if (p.y > 0.5f && p.y < 2.f) inner = std::min(inner, std::abs(p.x));
  go->GetComponent<eng::Animator>()->SetBool("Pendulum", true);
  float widest = 0.f;
  // Runs 150 frames, or 2.5 seconds, and measures after each one, since the widest point comes in
  // mid-swing and the final pose would miss it.
  for (int i = 0; i < 150; ++i) {
    world.Frame(kDt);
    eng::Bounds ball = WorldBounds(go->transform()->Find("Moving")->game_object());
    widest = std::max({widest, std::abs(ball.min().x), std::abs(ball.max().x)});
  }
  EXPECT_GT(widest, 1.f);  // it did swing out
  EXPECT_LT(widest, inner);
}

TEST_F(PropArt, DrillBitsShareOneOfThreeShapesAndTheCageBoundsTheCollider) {
  GameObject* go = Spawn("Art/Obstacle/Drill");
  ASSERT_NE(go, nullptr);
  Transform* moving = go->transform()->Find("Moving");
  ASSERT_GE(moving->child_count(), 2);
  ASSERT_LE(moving->child_count(), 4);
  // The bits are compared with this pointer below, so they must share the registered asset itself.
  // An equal copy would fail.
  auto first = eng::AssetRegistry::Find<eng::Mesh>("Art/Meshes/DrillBit/0");
  for (Transform* bit : moving->children()) {
    auto* filter = bit->game_object()->GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(bit->game_object()->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(filter->mesh, first);
  }
  std::vector<std::shared_ptr<eng::Mesh>> shapes;
  for (int s = 0; s < 3; ++s) {
    auto mesh = eng::AssetRegistry::Find<eng::Mesh>("Art/Meshes/DrillBit/" + std::to_string(s));
    ASSERT_NE(mesh, nullptr) << s;
    // Different vertex counts are enough to prove that two meshes are not the same shape.
    for (const auto& other : shapes) EXPECT_NE(mesh->positions().size(), other->positions().size());
    shapes.push_back(mesh);
  }
  // Fitting the root's box to the root's mesh (what the game does) keeps every bit inside.
  const eng::Bounds cage = go->GetComponent<eng::MeshFilter>()->mesh->bounds();
  auto* box = go->GetComponent<eng::BoxCollider>();
  EXPECT_LT(glm::length(box->center() - cage.center), 1e-4f);
  EXPECT_LT(glm::length(box->size() - cage.size), 1e-4f);
  // All three shapes are measured, not just the one the spawned drill uses, because any of them
  // may end up in the cage. Each mesh's top is raised by the height of Moving.
  for (const auto& mesh : shapes) {
    eng::Bounds b = mesh->bounds();
    EXPECT_LT(b.max().y + moving->local_position().y, cage.max().y + 0.05f);
  }
}

TEST_F(PropArt, SquashHasABaseUnderThePressThatLandsOnIt) {
  GameObject* go = Spawn("Art/Obstacle/Squash");
  ASSERT_NE(go, nullptr);
  Transform* base = go->transform()->Find("Base");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->parent(), go->transform());
  eng::Bounds plate = WorldBounds(base->game_object());
  // The press is measured at rest, and its full travel is subtracted below instead of playing the
  // clip.
  eng::Bounds press = WorldBounds(go->transform()->Find("Moving")->game_object());
  // Pressed all the way down, the press meets the plate without sinking into it.
  float gap = press.min().y - game_anim::kSquashDepth - plate.max().y;
  // A negative gap would mean the press sinks into the plate; one of 0.1 or more would leave it
  // visibly hanging above.
  EXPECT_GE(gap, 0.f);
  EXPECT_LT(gap, 0.1f);
}

TEST_F(PropArt, RampAndHazardAreTriggersOverTheirShape) {
  struct Case {
    const char* path;
    Vec3 size;
  };
  // The hazard's height of 0 stands for no expected height, so only its width and depth are
  // compared.
  for (const Case& c : {Case{"Art/Ramp", {kRampWidth, kRampHeight, kRampLength}},
                        Case{"Art/Hazard", {kHazardWidth, 0.f, kHazardDepth}}}) {
    SCOPED_TRACE(c.path);
    GameObject* go = Spawn(c.path);
    ASSERT_NE(go, nullptr);
    auto* box = go->GetComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_trigger());
    eng::Bounds shape = WorldBounds(go), volume = BoxBounds(box);
    // Only x and z are handled here. Height has its own rule below: the trigger must reach at
    // least as high as the shape.
    for (int a : {0, 2}) {
      EXPECT_NEAR(shape.size[a], c.size[a], 0.15f) << a;
      // The trigger may stop up to 0.05 short of the shape on each side but no more.
      EXPECT_LE(volume.min()[a], shape.min()[a] + 0.05f) << a;
      EXPECT_GE(volume.max()[a], shape.max()[a] - 0.05f) << a;
    }
    EXPECT_GE(volume.max().y, shape.max().y);
    if (c.size.y > 0.f) {
      EXPECT_NEAR(shape.size.y, c.size.y, 0.1f);
    }
  }
  // The ramp rises along +z, the way the runner goes.
  GameObject* ramp = Spawn("Art/Ramp");
  const eng::Mesh* mesh = ramp->GetComponent<MeshRenderer>()->render_mesh();
  float front = 0.f, back = 0.f;
  for (const Vec3& p : mesh->positions()) {
    // Takes the highest vertex within 0.3 of each end. The low end must stay under 0.2 and the
    // high end must pass 90% of the ramp's height, so a ramp built backwards fails both.
    if (p.z < -0.5f * kRampLength + 0.3f) front = std::max(front, p.y);
    if (p.z > 0.5f * kRampLength - 0.3f) back = std::max(back, p.y);
  }
  EXPECT_LT(front, 0.2f);
  EXPECT_GT(back, 0.9f * kRampHeight);
}

TEST_F(PropArt, BlenderHasTheNamedPartsTheSceneUses) {
  GameObject* go = Spawn("Art/Blender");
  ASSERT_NE(go, nullptr);
  Transform* root = go->transform();
  for (const char* name :
       {"Moving", "Mouth", "Spout", "CupRow", "CamMarch", "CamZoom", "CamPour", "CamHand"}) {
    // The scene finds these by name, so renaming a part breaks it. Each must also hang directly
    // under the root.
    Transform* t = root->Find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->parent(), root) << name;
  }
  auto* animator = go->GetComponent<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->controller, game_anim::kBlenderController);
  // The parameters are looked up by name, so these strings have to match the controller's exactly.
  EXPECT_TRUE(animator->HasParameter("Shake"));
  EXPECT_TRUE(animator->HasParameter("Blob"));
  EXPECT_TRUE(animator->HasParameter("Jump"));
  EXPECT_NE(go->GetComponent<eng::AnimatorPoser>(), nullptr);

  eng::Bounds all = WorldBounds(go);
  EXPECT_NEAR(all.size.y, kBlenderHeight, 0.5f);
  EXPECT_NEAR(all.min().y, 0.f, 0.02f);
  // The mouth is at the top, the cup row on the ground right under the spout.
  Vec3 mouth = root->Find("Mouth")->position(), spout = root->Find("Spout")->position();
  Vec3 row = root->Find("CupRow")->position();
  EXPECT_GT(mouth.y, all.max().y - 0.5f);
  EXPECT_NEAR(row.y, 0.f, 1e-4f);
  EXPECT_NEAR(row.x, spout.x, 0.05f);
  EXPECT_NEAR(row.z, spout.z, 0.05f);
  EXPECT_GT(spout.y, 0.6f);  // room for a cup under it
  // Every camera mark looks towards the blender.
  for (const char* name : {"CamMarch", "CamZoom", "CamPour", "CamHand"}) {
    Transform* mark = root->Find(name);
    Vec3 to_blender = glm::normalize(all.center - mark->position());
    // A dot product above 0.5 means the mark's forward direction is within 60 degrees of the
    // blender's centre.
    EXPECT_GT(glm::dot(mark->forward(), to_blender), 0.5f) << name;
  }
}

TEST_F(PropArt, BlenderSmoothieFillsTheJarOverTheCupsRange) {
  GameObject* go = Spawn("Art/Blender");
  ASSERT_NE(go, nullptr);
  // Two nodes with separate jobs: Smoothie is the one that gets turned, and Liquid below it
  // carries the mesh and the material.
  Transform* spin = go->transform()->Find("Moving/SmoothieAxis/Smoothie");
  ASSERT_NE(spin, nullptr);
  Transform* smoothie = spin->Find("Liquid");
  ASSERT_NE(smoothie, nullptr);
  auto* r = smoothie->game_object()->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  auto liquid = r->shared_material(0);
  EXPECT_EQ(liquid->shader(), "Liquid");
  for (const char* p : {kLiquidColour, kLiquidFill, kLiquidWobbleX, kLiquidWobbleZ})
    EXPECT_TRUE(liquid->HasProperty(p)) << p;
  // The fill level is measured in the mesh's own height, which runs from -0.5 to 0.5 as checked
  // below, so -0.5 or less shows no liquid.
  EXPECT_LE(liquid->GetFloat(kLiquidFill), -0.5f);  // empty to start
  const eng::Bounds b = r->render_mesh()->bounds();
  EXPECT_NEAR(b.min().y, -0.5f, 1e-4f);
  EXPECT_NEAR(b.max().y, 0.5f, 1e-4f);
  // Full, it reaches near the jar's rim, and it never pokes out of the glass.
  eng::Bounds jar = WorldBounds(go->transform()->Find("Moving")->game_object());
  // Carrying the mesh's lowest and highest points into world space accounts for every parent's
  // scale and turn, including the axis node's.
  Vec3 bottom = smoothie->TransformPoint(Vec3(0, -0.5f, 0));
  Vec3 top = smoothie->TransformPoint(Vec3(0, 0.5f, 0));
  EXPECT_GT(top.y, jar.max().y - 0.3f);
  EXPECT_LT(top.y, jar.max().y);
  EXPECT_GT(bottom.y, jar.min().y);
  eng::Bounds liquid_world = WorldBounds(smoothie->game_object());
  EXPECT_LT(liquid_world.size.x, jar.size.x);
  // The game spins the smoothie about its local z while blending: the full liquid stays inside
  // the jar at every angle.
  for (float degrees : {30.f, 90.f, 135.f, 270.f}) {
    SCOPED_TRACE(degrees);
    spin->set_local_rotation(eng::math::AngleAxis(degrees, Vec3(0, 0, 1)));
    const eng::Bounds spun = WorldBounds(smoothie->game_object());
    // The spin axis is upright in the world, so turning can only change the reach along x and z.
    for (int axis : {0, 2}) {
      EXPECT_GT(spun.min()[axis], jar.min()[axis]);
      EXPECT_LT(spun.max()[axis], jar.max()[axis]);
    }
    // This point lies on the spin axis and must not move. A change in height would mean that the
    // axis is tilted or that the liquid sits off it.
    EXPECT_NEAR(smoothie->TransformPoint(Vec3(0, 0.5f, 0)).y, top.y, 1e-3f);
  }
}

TEST_F(PropArt, FinishConfettiIsTheFirstChildAndSwitchesItselfOffAfterItsBurst) {
  GameObject* go = Spawn("Art/FinishLine");
  ASSERT_NE(go, nullptr);
  EXPECT_GE(WorldBounds(go).size.x, kRoadWidth);
  // The confetti is found by position, not by name, so no other child may be placed before it.
  Transform* first = go->transform()->GetChild(0);
  ASSERT_NE(first, nullptr);
  auto* confetti = first->game_object()->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(confetti, nullptr);
  EXPECT_FALSE(first->game_object()->active_self());
  // One frame while it is switched off shows that nothing is emitted before the finish.
  world.Frame(kDt);
  EXPECT_TRUE(confetti->particles().empty());

  for (int round = 0; round < 2; ++round) {  // it plays again each time it is switched on
    SCOPED_TRACE(round);
    first->game_object()->SetActive(true);
    Run(0.2f);
    EXPECT_FALSE(confetti->particles().empty());
    // With the 0.2 seconds above, this makes 4.2 seconds, by which time the burst must be over and
    // the object switched off.
    Run(4.f);
    EXPECT_FALSE(first->game_object()->active_self());
    // The finish line must outlive its confetti, which is switched off and not destroyed, or the
    // second round could not start it again.
    EXPECT_TRUE(eng::Handle<GameObject>(go));
  }
}

TEST_F(PropArt, EffectsFadeOnTheirOwnAndAreGoneAfterTheirLifetime) {
  std::vector<std::string> paths = {"Art/Fx/Blood", "Art/Fx/Blood2", "Art/Fx/Pickup"};
  for (int i = 0; i < kEmojiCount; ++i) paths.push_back("Art/Emoji/" + std::to_string(i));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    GameObject* go = Spawn(path);
    ASSERT_NE(go, nullptr);
    auto* life = go->GetComponent<FxLifetime>();
    ASSERT_NE(life, nullptr);
    EXPECT_GT(life->seconds, 0.f);
    EXPECT_GT(life->fade, 0.f);
    EXPECT_GT(life->pop_in, 0.f);
    auto renderers = go->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    // Fading works through the colour's alpha, which shows only on a transparent material.
    for (MeshRenderer* r : renderers)
      for (int m = 0; m < r->material_count(); ++m)
        EXPECT_TRUE(r->shared_material(m)->transparent());
    // The handle turns false once the object is destroyed. The raw pointers must not be touched
    // after that point.
    eng::Handle<GameObject> handle(go);
    const float start_y = go->transform()->position().y;
    // Stops 0.1 seconds before the end, when the object must still exist but already be more than
    // half faded. The next run ends 0.1 seconds past the lifetime, so the two together pin down
    // when it goes.
    Run(life->seconds - 0.1f);
    ASSERT_TRUE(handle);
    EXPECT_LT(renderers[0]->shared_material(0)->color().a, 0.5f);
    // Finding the prefix at position 0 picks out the emojis, the only effects here that have to
    // rise.
    if (path.rfind("Art/Emoji/", 0) == 0) {
      EXPECT_GT(go->transform()->position().y, start_y + 0.5f);
    }
    Run(0.2f);
    EXPECT_FALSE(handle);
  }
}

TEST_F(PropArt, EmojiFacesDifferAndFaceTheCamera) {
  std::vector<size_t> sizes;
  for (int i = 0; i < kEmojiCount; ++i) {
    auto mesh = eng::AssetRegistry::Find<eng::Mesh>("Art/Meshes/Fx/Emoji" + std::to_string(i));
    ASSERT_NE(mesh, nullptr) << i;
    // Each face is compared with all earlier ones, so no two may have the same vertex count.
    for (size_t other : sizes) EXPECT_NE(mesh->positions().size(), other) << i;
    sizes.push_back(mesh->positions().size());
    // A disc, thin along z, its features on the -z side.
    eng::Bounds b = mesh->bounds();
    EXPECT_LT(b.size.z, 0.25f * b.size.x) << i;
    // Features that stand out on the -z side pull the middle of the bounds below zero. A face
    // built the wrong way round would pull it above.
    EXPECT_LT(b.center.z, 0.f) << i;
  }
}

TEST_F(PropArt, SkiesAreRegisteredSkyMaterialsThatStayBright) {
  std::vector<eng::Color> tops;
  for (int i = 0; i < kSkyCount; ++i) {
    SCOPED_TRACE(i);
    auto sky = eng::AssetRegistry::Find<eng::Material>("Skies/" + std::to_string(i));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader(), "Sky");
    for (const char* p : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
      ASSERT_TRUE(sky->HasProperty(p)) << p;
      eng::Color c = sky->GetColor(p);
      // A weighted brightness in which green counts most and blue least: (0.2, 0.5, 0.9) gives
      // about 0.45 and passes, while pure blue gives 0.11 and fails.
      EXPECT_GT(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, 0.4f) << p;
    }
    eng::Color top = sky->GetColor("_TopColor");
    for (const eng::Color& other : tops) EXPECT_FALSE(eng::math::Approximately(top, other));
    tops.push_back(top);
  }
  // Index 4 has to be free, while the loop above needs every index below kSkyCount. Adding a fifth
  // sky therefore means changing this line too.
  EXPECT_EQ(eng::AssetRegistry::Find<eng::Material>("Skies/4"), nullptr);
}

TEST_F(PropArt, EveryPropMeshIsClosedAndFacesOutwards) {
  // The list is kept by hand, so a new prop mesh is checked only once its asset name is added
  // here.
  std::vector<std::string> meshes = {"Art/Meshes/Obstacle/Static",
                                     "Art/Meshes/Obstacle/DrillCage",
                                     "Art/Meshes/Obstacle/SpikedBall",
                                     "Art/Meshes/Obstacle/PendulumArch",
                                     "Art/Meshes/Obstacle/PressFrame",
                                     "Art/Meshes/Obstacle/PressHead",
                                     "Art/Meshes/Obstacle/PressBase",
                                     "Art/Meshes/Obstacle/CotterPost",
                                     "Art/Meshes/Obstacle/CotterBar",
                                     "Art/Meshes/Obstacle/Slime",
                                     "Art/Meshes/Ramp",
                                     "Art/Meshes/Hazard",
                                     "Art/Meshes/Blender/Base",
                                     "Art/Meshes/Blender/Jar",
                                     "Art/Meshes/Blender/Smoothie",
                                     "Art/Meshes/Blender/Blade",
                                     "Art/Meshes/FinishLine",
                                     "Art/Meshes/Fx/Splat",
                                     "Art/Meshes/Fx/Drop",
                                     "Art/Meshes/Fx/Ring"};
  for (int i = 0; i < 3; ++i) meshes.push_back("Art/Meshes/DrillBit/" + std::to_string(i));
  for (int i = 0; i < kEmojiCount; ++i) meshes.push_back("Art/Meshes/Fx/Emoji" + std::to_string(i));
  for (const std::string& path : meshes) {
    SCOPED_TRACE(path);
    auto mesh = eng::AssetRegistry::Find<eng::Mesh>(path);
    ASSERT_NE(mesh, nullptr);
    // Turned back into a Geometry so that the same shape checks used for the primitives can run on
    // the finished mesh.
    Geometry g = test::FromMesh(*mesh);
    ASSERT_GT(g.triangle_count(), 0);
    EXPECT_EQ(test::DegenerateTriangles(g, 1e-9f), 0);
    EXPECT_EQ(test::FacesAgainstNormals(g), 0);
    std::string where;
    EXPECT_EQ(test::OpenEdges(g, &where), 0) << where;
    // Catches a mesh that is closed and consistent but inside out, which the checks before it
    // would let through.
    EXPECT_GT(test::SignedVolume(g), 0.f);
  }
}

}  // namespace
}  // namespace art
