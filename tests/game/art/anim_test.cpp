// The game's pose controllers on small rigs: figure cycles and their phase, returning to rest,
// the jump trigger, each figure bool, the door swing and the obstacle and blender motions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/anim/anim_clips.h"

namespace {

using eng::Animator;
using eng::AnimatorParameterType;
using eng::GameObject;
using eng::Quat;
using eng::Transform;
using eng::Vec3;

// Steps the pose controllers through whole world frames of a sixtieth of a second and judges them
// by the transforms they leave behind. A test builds one or more rigs through the fixture, sets
// parameters on their Animators, runs frames, then compares angles, positions or scales with the
// rest pose or with another rig in the same world. Frame counts decide which part of a motion is
// sampled, so changing a clip's length can mean changing them too.
constexpr float kDt = 1.f / 60;

const std::vector<eng::AnimatorParameter> kFigureParameters = {
    {"Run", AnimatorParameterType::kBool},         {"Walk", AnimatorParameterType::kBool},
    {"WalkClass", AnimatorParameterType::kBool},   {"Attack", AnimatorParameterType::kBool},
    {"Sit", AnimatorParameterType::kBool},         {"Drink", AnimatorParameterType::kBool},
    {"ElSalla", AnimatorParameterType::kBool},     {"TepsiDolu", AnimatorParameterType::kBool},
    {"Thief", AnimatorParameterType::kBool},       {"Jump", AnimatorParameterType::kTrigger},
    {"CycleOffset", AnimatorParameterType::kFloat}};

// Which way a limb that hangs down at rest points now, in its parent's space.
Vec3 Pointing(const Transform* limb) { return limb->local_rotation() * Vec3(0, -1, 0); }

float XDegrees(const Transform* t) {
  Quat q = t->local_rotation();
  return 2.f * std::atan2(q.x, q.w) * eng::math::kRad2Deg;
}

struct AnimClips : ::testing::Test {
  // Runs after the fixture's members are built but before a test makes a rig, so the controllers
  // are registered by the time an Animator names one.
  void SetUp() override { RegisterAnimClips(); }

  // Plain pointers to objects that belong to the fixture's scene; they are good only while those
  // objects live.
  struct Figure {
    Animator* animator;
    Transform* body;
    Transform* head;
    Transform* arm_l;
    Transform* arm_r;
    Transform* leg_l;
    Transform* leg_r;
  };
  // Body carries head and arms; legs hang beside it from the root unless legs_under_body.
  Figure MakeFigure(bool legs_under_body = false) {
    GameObject* root = scene->CreateObject("Figure");
    Animator* a = root->AddComponent<Animator>();
    a->controller = game_anim::kFigureController;
    a->parameters = kFigureParameters;
    root->AddComponent<eng::AnimatorPoser>();
    auto bone = [&](const char* name, Transform* parent, Vec3 at) {
      Transform* t = scene->CreateObject(name, parent)->transform();
      t->set_local_position(at);
      return t;
    };
    // The body's rest height of 0.45 is repeated as a literal in the jump tests, which subtract it
    // to get the lift.
    Transform* body = bone("Body", root->transform(), Vec3(0, 0.45f, 0));
    Transform* legs = legs_under_body ? body : root->transform();
    // Both layouts put the hips at the same height above the root: 0.45 - 0.05 under the body, or
    // 0.4 directly.
    Vec3 hip = legs_under_body ? Vec3(0, -0.05f, 0) : Vec3(0, 0.4f, 0);
    return {a,
            body,
            bone("Head", body, Vec3(0, 0.35f, 0)),
            bone("ArmL", body, Vec3(-0.25f, 0.2f, 0)),
            bone("ArmR", body, Vec3(0.25f, 0.2f, 0)),
            bone("LegL", legs, hip + Vec3(-0.1f, 0, 0)),
            bone("LegR", legs, hip + Vec3(0.1f, 0, 0))};
  }
  // An object whose controller moves one named child, as props have.
  Transform* MakeProp(const char* controller, const char* child,
                      std::vector<eng::AnimatorParameter> parameters, Animator** animator) {
    GameObject* root = scene->CreateObject("Prop");
    *animator = root->AddComponent<Animator>();
    (*animator)->controller = controller;
    (*animator)->parameters = std::move(parameters);
    root->AddComponent<eng::AnimatorPoser>();
    return scene->CreateObject(child, root->transform())->transform();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  // Must stay declared before scene, whose initialiser calls into it; members are built in
  // declaration order.
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(AnimClips, RunSwingsTheLegsInTurnAndRepeatsEachCycle) {
  Figure f = MakeFigure();
  f.animator->SetBool("Run", true);
  std::vector<float> left, right;
  for (int i = 0; i < 90; ++i) {  // three half-second cycles
    world.Frame(kDt);
    left.push_back(XDegrees(f.leg_l));
    right.push_back(XDegrees(f.leg_r));
  }
  auto [lo, hi] = std::minmax_element(left.begin(), left.end());
  EXPECT_GT(*hi - *lo, 60.f);
  // A cycle is 30 frames, so i + 30 reaches at most 89, the last of the 90 samples. The right leg
  // must mirror the left at the same frame.
  for (size_t i = 0; i < 60; ++i) {
    EXPECT_NEAR(left[i], left[i + 30], 0.1f) << "frame " << i;
    EXPECT_NEAR(right[i], -left[i], 0.1f) << "frame " << i;
  }
}

TEST_F(AnimClips, CycleOffsetShiftsTheRunPhase) {
  Figure a = MakeFigure();
  a.animator->SetBool("Run", true);
  std::vector<Figure> shifted;
  // 4.5 is four whole cycles and a half, so it must give the same phase as 0.5.
  for (float offset : {0.5f, 4.5f}) {
    shifted.push_back(MakeFigure());
    shifted.back().animator->SetBool("Run", true);
    shifted.back().animator->SetFloat("CycleOffset", offset);
  }
  for (int i = 0; i < 40; ++i) {
    world.Frame(kDt);
    // Half a cycle apart: each leg is where the other figure's opposite leg is.
    for (const Figure& b : shifted) EXPECT_NEAR(XDegrees(b.leg_l), XDegrees(a.leg_r), 0.1f);
  }
  // Without this, legs that never moved would pass the comparisons above with every angle at zero.
  EXPECT_GT(std::fabs(XDegrees(a.leg_l) - XDegrees(shifted[0].leg_l)), 1.f);
}

TEST_F(AnimClips, StoppingTheRunFadesTheLegsBackToRest) {
  Figure f = MakeFigure();
  f.animator->SetBool("Run", true);
  // Eight frames are just over a quarter of the 30-frame cycle, where the leg is well away from
  // rest.
  Frames(8);
  const float running = XDegrees(f.leg_l);
  ASSERT_GT(std::fabs(running), 20.f);
  f.animator->SetBool("Run", false);
  // A single frame after the stop the leg must still be well out; the 20 further frames give the
  // fade time to finish.
  world.Frame(kDt);
  EXPECT_GT(std::fabs(XDegrees(f.leg_l)), 10.f);  // no snap
  Frames(20);
  // Quat takes w first, so (1, 0, 0, 0) is no rotation, the legs' rest pose.
  EXPECT_NEAR(eng::math::Angle(f.leg_l->local_rotation(), Quat(1, 0, 0, 0)), 0.f, 0.01f);
  EXPECT_NEAR(eng::math::Angle(f.leg_r->local_rotation(), Quat(1, 0, 0, 0)), 0.f, 0.01f);
}

TEST_F(AnimClips, JumpTriggerIsConsumedOnceAndHopsBackDown) {
  Figure f = MakeFigure();
  // Lets the figure idle for two frames first, so the trigger arrives at a controller that is
  // already running.
  Frames(2);
  f.animator->SetTrigger("Jump");
  float highest = 0.f;
  bool squashed = false;
  for (int i = 0; i < 48; ++i) {
    world.Frame(kDt);
    // Checked from the first frame on: the trigger has to be used up at once, not when the hop
    // ends.
    EXPECT_FALSE(f.animator->IsTriggerSet("Jump"));
    highest = std::max(highest, f.body->local_position().y - 0.45f);
    squashed = squashed || f.body->local_scale().y < 0.85f;
  }
  EXPECT_GT(highest, 0.3f);
  EXPECT_TRUE(squashed);
  // Landed; a second second of idle never hops again.
  for (int i = 0; i < 60; ++i) {
    world.Frame(kDt);
    EXPECT_NEAR(f.body->local_position().y, 0.45f, 0.02f);
  }
}

TEST_F(AnimClips, JumpLiftsLegsBesideTheBodyButNotLegsUnderIt) {
  for (bool under : {false, true}) {
    Figure f = MakeFigure(under);
    const Vec3 hip = f.leg_l->local_position();
    f.animator->SetTrigger("Jump");
    Frames(20);  // near the top of the hop
    const float lift = f.body->local_position().y - 0.45f;
    ASSERT_GT(lift, 0.3f);
    const float leg_lift = f.leg_l->local_position().y - hip.y;
    // Positions here are local. Legs under the body are already carried up by their parent, so
    // moving them too would lift them twice; legs beside it need the body's lift added to their
    // own position.
    EXPECT_NEAR(leg_lift, under ? 0.f : lift, 1e-4f) << (under ? "under" : "beside");
  }
}

TEST_F(AnimClips, EachFigureBoolMovesItsLimb) {
  enum Limb { kArmL, kArmR, kLegL };
  struct Case {
    const char* parameter;
    Limb limb;
    int axis;  // of Pointing(): 0 out to the right, 1 up, 2 forward
    // Least peak the chosen component must pass. Pointing() is a unit vector, (0, -1, 0) at rest,
    // so 0.95 forward for Sit asks for a swing of about 72 degrees, while an upward case starts
    // from -1.
    float beyond;
  };
  const Case cases[] = {
      {"Run", kLegL, 2, 0.6f},     {"Walk", kLegL, 2, 0.3f},      {"WalkClass", kLegL, 2, 0.3f},
      {"Attack", kArmR, 2, 0.85f}, {"Sit", kLegL, 2, 0.95f},      {"Drink", kArmR, 1, 0.6f},
      {"ElSalla", kArmR, 1, 0.6f}, {"TepsiDolu", kArmL, 2, 0.9f}, {"Thief", kArmL, 2, 0.9f},
  };
  for (const Case& c : cases) {
    Figure moving = MakeFigure();
    Figure idle = MakeFigure();
    moving.animator->SetBool(c.parameter, true);
    auto limb = [&](const Figure& f) {
      return c.limb == kArmL ? f.arm_l : (c.limb == kArmR ? f.arm_r : f.leg_l);
    };
    // -1 is the lowest a unit vector's component can be, so the first sample can only match or
    // raise it.
    float most = -1.f, idle_most = -1.f;
    // Takes the peak over a second and a half, since a cycling limb may be anywhere in its swing
    // on the last frame.
    for (int i = 0; i < 90; ++i) {
      world.Frame(kDt);
      most = std::max(most, Pointing(limb(moving))[c.axis]);
      idle_most = std::max(idle_most, Pointing(limb(idle))[c.axis]);
    }
    EXPECT_GT(most, c.beyond) << c.parameter;
    // The idle twin must stay under the same bound, which shows that the bool, and not the idle
    // motion, moved the limb.
    EXPECT_LT(idle_most, c.beyond) << c.parameter;
  }
}

TEST_F(AnimClips, DoorSwingsOpenAboutYAndBack) {
  Animator* a = nullptr;
  Transform* door =
      MakeProp(game_anim::kDoorController, "Door", {{"Open", AnimatorParameterType::kBool}}, &a);
  const Quat closed = eng::math::Euler(0, 180, 0);
  // Turned before the first frame, because the swing is measured from this rest rotation and
  // closing must return to it, not to identity.
  door->set_local_rotation(closed);
  Frames(5);
  EXPECT_NEAR(eng::math::Angle(door->local_rotation(), closed), 0.f, 0.01f);
  a->SetBool("Open", true);
  Frames(27);  // half the swing
  const float halfway = eng::math::Angle(door->local_rotation(), closed);
  // The 20-degree margins at both ends show the door is partway without fixing the easing curve.
  EXPECT_GT(halfway, 20.f);
  EXPECT_LT(halfway, game_anim::kDoorOpenAngle - 20.f);
  // Half the swing takes 27 frames, so the whole takes 54; 67 in all leaves 13 to spare.
  Frames(40);
  // Comparing with the full target rotation also pins the direction of the swing, which the
  // unsigned halfway angle does not.
  EXPECT_NEAR(eng::math::Angle(door->local_rotation(),
                               closed * eng::math::Euler(0, game_anim::kDoorOpenAngle, 0)),
              0.f, 0.01f);
  a->SetBool("Open", false);
  Frames(60);
  EXPECT_NEAR(eng::math::Angle(door->local_rotation(), closed), 0.f, 0.01f);
}

// How far a transform is from a pose: degrees plus distance plus scale change.
float Departure(const Transform* t, const Quat& r, const Vec3& p, const Vec3& s) {
  // The sum mixes units, so it only tells still from moved. No term can be negative, so a turn
  // cannot cancel out a shift.
  return eng::math::Angle(t->local_rotation(), r) + glm::length(t->local_position() - p) +
         glm::length(t->local_scale() - s);
}

TEST_F(AnimClips, EachObstacleKindMovesItsPartWhileSetAndStopsAtRest) {
  const std::vector<eng::AnimatorParameter> kinds = {{"Drill", AnimatorParameterType::kBool},
                                                     {"Pendulum", AnimatorParameterType::kBool},
                                                     {"Squash", AnimatorParameterType::kBool},
                                                     {"Cotter", AnimatorParameterType::kBool},
                                                     {"Sümük", AnimatorParameterType::kBool}};
  Animator* still = nullptr;
  // Stays in the world while the five kinds run, 5 x (150 + 30) = 900 frames, and is checked only
  // at the end.
  Transform* still_part = MakeProp(game_anim::kObstacleController, "Moving", kinds, &still);
  for (const eng::AnimatorParameter& kind : kinds) {
    Animator* a = nullptr;
    Transform* part = MakeProp(game_anim::kObstacleController, "Moving", kinds, &a);
    // A rest position away from the origin shows that the part returns to where it was put, not to
    // zero.
    part->set_local_position(Vec3(0, 2, 0));
    const Quat r = part->local_rotation();
    const Vec3 p = part->local_position(), s = part->local_scale();
    a->SetBool(kind.name, true);
    float most = 0.f;
    for (int i = 0; i < 150; ++i) {
      world.Frame(kDt);
      most = std::max(most, Departure(part, r, p, s));
    }
    EXPECT_GT(most, 0.1f) << kind.name;
    a->SetBool(kind.name, false);
    // Half a second for the motion to die away after the bool is cleared.
    Frames(30);
    EXPECT_NEAR(Departure(part, r, p, s), 0.f, 0.02f) << kind.name;
  }
  // A static obstacle sets no bool and stays put.
  EXPECT_NEAR(Departure(still_part, Quat(1, 0, 0, 0), Vec3(0), Vec3(1)), 0.f, 1e-6f);
}

TEST_F(AnimClips, BlenderHopsOncePerJumpAndShakesWhileBlending) {
  Animator* a = nullptr;
  Transform* part = MakeProp(game_anim::kBlenderController, "Moving",
                             {{"Shake", AnimatorParameterType::kBool},
                              {"Blob", AnimatorParameterType::kBool},
                              {"Jump", AnimatorParameterType::kTrigger}},
                             &a);
  a->SetTrigger("Jump");
  float highest = 0.f;
  for (int i = 0; i < 40; ++i) {
    world.Frame(kDt);
    highest = std::max(highest, part->local_position().y);
  }
  EXPECT_FALSE(a->IsTriggerSet("Jump"));
  EXPECT_GT(highest, 0.08f);
  EXPECT_NEAR(part->local_position().y, 0.f, 1e-4f);
  // Set only after the landing has been checked, so shaking cannot disturb the height measured for
  // the hop.
  a->SetBool("Shake", true);
  float shake = 0.f;
  for (int i = 0; i < 30; ++i) {
    world.Frame(kDt);
    // Keeps the largest angle, as a shaking part may be passing through rest on any single frame.
    shake = std::max(shake, eng::math::Angle(part->local_rotation(), Quat(1, 0, 0, 0)));
  }
  EXPECT_GT(shake, 1.f);
}

TEST_F(AnimClips, FigureWithoutAHeadWarnsOnceAndStillRuns) {
  Figure f = MakeFigure();
  // Renamed before the first frame, so the rig has no part called Head when it is first posed.
  f.head->game_object()->set_name("Hat");
  f.animator->SetBool("Run", true);
  eng::LogCapture log;
  Frames(38);  // a quarter cycle past a whole one
  // The first count covers every warning in the 38 frames, so a repeat on each frame would fail;
  // the second shows that the one warning names the missing part.
  EXPECT_EQ(log.Count(eng::LogLevel::kWarning), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::kWarning, "'Head'"), 1);
  // Adds both legs' sizes, so either leg, swinging either way, can show that the run goes on.
  EXPECT_GT(std::fabs(XDegrees(f.leg_l)) + std::fabs(XDegrees(f.leg_r)), 10.f);
}

}  // namespace
