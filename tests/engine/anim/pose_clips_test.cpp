// Pose clips: states chosen from animator parameters, loop phase and speed, cross-fades back to
// rest, once-states and trigger consumption, layers, rest pose capture and copies, warnings.
#include "engine/anim/pose_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Frame counts in these tests turn into seconds through this step: 15 frames are 0.25 s, a quarter
// of the 1 s run loop, where its sine peaks.
constexpr float kDt = 1.f / 60;
constexpr float kPi = math::kPi;

// Bones: Limb swings about x while "Run"; a "Hop" trigger lifts it; layer 1 holds or waves Arm.
PoseController TestController() {
  // The first argument of SetEuler and SetPosition indexes this list, so 0 is Limb and 1 is Arm.
  // Reordering the names would send the clips to the wrong transforms.
  PoseController c;
  c.bones = {"Limb", "Arm"};
  // One full sine per 1 s loop, so the last pose meets the first. At t = 0.25 Limb stands at +40
  // degrees and Arm at +20; at t = 0.75 both are at the negative of that.
  PoseClip run{1.f, true, {}, [](float t, PoseSample& out) {
                 out.SetEuler(0, Vec3(40.f * std::sin(2 * kPi * t), 0, 0));
                 out.SetEuler(1, Vec3(20.f * std::sin(2 * kPi * t), 0, 0));
               }};
  // Rises to 1 at t = 0.25 and is back at 0 at t = 0.5, the clip's end. It writes only Limb's
  // position, so it never competes with the run's rotation.
  PoseClip hop{0.5f, false, {}, [](float t, PoseSample& out) {
                 out.SetPosition(0, Vec3(0, std::sin(kPi * t / 0.5f), 0));
               }};
  // Half a sine over the 1 s length: z is 90 at t = 0.5 and 0 at both ends.
  PoseClip wave{1.f, false, {}, [](float t, PoseSample& out) {
                  out.SetEuler(1, Vec3(0, 0, 90.f * std::sin(kPi * t)));
                }};
  PoseClip hold{1.f, true, {}, [](float, PoseSample& out) { out.SetEuler(1, Vec3(0, 0, 30)); }};
  // The last number of each state is its fade in seconds: 0.2 for Run is 12 frames, 0.1 for the
  // others is 6. The tests choose their frame counts to land inside or just past these.
  c.layers.push_back(PoseLayer{{
      {"Hop", PoseEntry::kOnTrigger, {"Hop"}, hop, 0.1f},
      {"Run", PoseEntry::kWhileBool, {"Run"}, run, 0.2f},
  }});
  // Both states here write only Arm, so Limb shows whether a later layer disturbs bones it does
  // not mention.
  c.layers.push_back(PoseLayer{{
      {"Hold", PoseEntry::kWhileBool, {"Hold"}, hold, 0.1f},
      {"Wave", PoseEntry::kOnBoolRise, {"Wave"}, wave, 0.1f},
  }});
  return c;
}

// For a unit quaternion turned purely about x, x = sin(a/2) and w = cos(a/2), so twice their atan2
// is the signed angle. It suits Arm, whose rest has no rotation.
float XDegrees(const Transform* t) {
  Quat q = t->local_rotation();
  return 2.f * std::atan2(q.x, q.w) * math::kRad2Deg;
}

// The swing expected of Limb after this many seconds at speed 1 and offset 0. Negative times work
// too, as the sine is periodic.
float SwingAt(float seconds) { return 40.f * std::sin(2 * kPi * seconds); }

// Registered controllers outlive a test, so "Test/Limb" is added before and removed after each
// one; the component types are registered once for the whole suite.
struct PoseClips : ::testing::Test {
  static void SetUpTestSuite() { RegisterAnimTypes(); }
  void SetUp() override { RegisterPoseController("Test/Limb", TestController()); }
  void TearDown() override { UnregisterPoseController("Test/Limb"); }

  struct Rig {
    GameObject* root;
    Animator* animator;
    Transform* limb;
    Transform* arm;
  };
  // Builds Figure > Body > Limb and Arm, with the bones two levels below the animator. `arm` is
  // null when `with_arm` is false, so such a test must not touch it.
  Rig Make(const char* controller = "Test/Limb", bool with_arm = true) {
    GameObject* root = scene->CreateObject("Figure");
    Animator* a = root->AddComponent<Animator>();
    a->controller = controller;
    // cycleSpeed starts at 1, so clips run at normal speed until a test changes it.
    a->parameters = {{"Run", AnimatorParameterType::kBool},
                     {"Hop", AnimatorParameterType::kTrigger},
                     {"Hold", AnimatorParameterType::kBool},
                     {"Wave", AnimatorParameterType::kBool},
                     {"CycleOffset", AnimatorParameterType::kFloat},
                     {"cycleSpeed", AnimatorParameterType::kFloat, 1.f}};
    root->AddComponent<AnimatorPoser>();
    GameObject* body = scene->CreateObject("Body", root->transform());
    Transform* limb = scene->CreateObject("Limb", body->transform())->transform();
    limb->set_local_position(Vec3(0.5f, 1.f, 0.f));
    // A rest pose that is not the identity tells a clip applied on top of the rest from one that
    // replaces it.
    limb->set_local_rotation(math::Euler(0, 30, 0));
    Transform* arm =
        with_arm ? scene->CreateObject("Arm", body->transform())->transform() : nullptr;
    return {root, a, limb, arm};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  World world;
  // Members are initialised in declaration order, so `world` must stay above `scene`.
  Scene* scene = world.scenes().CreateEmpty();
};

// Angle about x relative to the rest rotation (y 30).
float Swing(const Transform* limb) {
  // The local rotation is rest * offset, so multiplying by the inverse rest on the left leaves
  // just the clip's own turn about x.
  Quat rel = glm::inverse(math::Euler(0, 30, 0)) * limb->local_rotation();
  return 2.f * std::atan2(rel.x, rel.w) * math::kRad2Deg;
}

TEST_F(PoseClips, LoopingClipSwingsAndRepeatsWithItsPeriod) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  LogCapture log;
  std::vector<float> angles;
  for (int i = 1; i <= 120; ++i) {
    world.Frame(kDt);
    angles.push_back(Swing(r.limb));
    // Frame i already shows time i * kDt: the first frame plays one step of the clip, not its
    // start.
    EXPECT_NEAR(angles.back(), SwingAt(i * kDt), 0.05f) << "frame " << i;
  }
  // Sixty frames are one whole period, so each angle of the first second must return in the second
  // one.
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(angles[size_t(i)], angles[size_t(i + 60)], 0.05f);
  EXPECT_NEAR(angles[14], 40.f, 0.05f);  // a quarter period in
  EXPECT_EQ(log.Count(LogLevel::kWarning), 0);
}

TEST_F(PoseClips, CycleOffsetShiftsThePhaseInCycles) {
  // The clip lasts 1 s, so an offset in cycles adds directly to seconds. With 0.25, ten frames
  // give 0.1667 + 0.25 = 0.4167, a swing of 20 degrees; 3.25 gives the same, as whole cycles drop
  // out.
  for (float offset : {0.25f, 0.6f, 3.25f, 9.9f}) {
    Rig r = Make();
    r.animator->SetBool("Run", true);
    r.animator->SetFloat("CycleOffset", offset);
    Frames(10);
    EXPECT_NEAR(Swing(r.limb), SwingAt(10 * kDt + offset), 0.05f) << "offset " << offset;
  }
}

TEST_F(PoseClips, NegativeCycleSpeedPlaysBackwards) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  // Time runs below zero from the first frame and has to wrap. Frame 20 stands at -0.1667 s, about
  // -34.6 degrees.
  r.animator->SetFloat("cycleSpeed", -0.5f);
  for (int i = 1; i <= 20; ++i) {
    world.Frame(kDt);
    EXPECT_NEAR(Swing(r.limb), SwingAt(-0.5f * i * kDt), 0.05f) << "frame " << i;
  }
}

TEST_F(PoseClips, BoolOffCrossFadesBackToRest) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  Frames(15);
  ASSERT_NEAR(Swing(r.limb), 40.f, 0.05f);
  r.animator->SetBool("Run", false);
  world.Frame(kDt);
  // Still mostly the swing one frame into a 0.2 s fade.
  EXPECT_GT(Swing(r.limb), 30.f);
  // Six of the fade's twelve frames have now passed, so part of the swing must still be there.
  Frames(5);
  EXPECT_GT(std::fabs(Swing(r.limb)), 1.f);
  // That makes 13 frames since the switch, one more than the fade needs.
  Frames(7);  // 0.2 s after the switch
  EXPECT_NEAR(math::Angle(r.limb->local_rotation(), math::Euler(0, 30, 0)), 0.f, 0.01f);
  EXPECT_EQ(r.limb->local_position(), Vec3(0.5f, 1.f, 0.f));
}

TEST_F(PoseClips, SwitchingBackMidFadeBlendsWithoutAJump) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  Frames(15);
  r.animator->SetBool("Run", false);
  // Half of the 0.2 s fade, so neither the swing nor the rest dominates when Run comes back.
  Frames(6);
  float before = Swing(r.limb);
  r.animator->SetBool("Run", true);
  world.Frame(kDt);
  // The fresh swing starts at phase 0; the fading one still carries most of the weight.
  EXPECT_NEAR(Swing(r.limb), before, 8.f);
  // The new swing counts from its own start: 1 + 30 frames after the switch back, not from the
  // first time Run was set.
  Frames(30);
  EXPECT_NEAR(Swing(r.limb), SwingAt(31 * kDt), 0.05f);
}

TEST_F(PoseClips, ClipsOffsetTheRestPoseAndLeaveUnwrittenChannels) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  Frames(15);
  // The offset is applied after the rest rotation, in the bone's own axes; with the factors
  // swapped the two turns would give another pose.
  EXPECT_NEAR(math::Angle(r.limb->local_rotation(), math::Euler(0, 30, 0) * math::Euler(40, 0, 0)),
              0.f, 0.05f);
  // No clip here writes Limb's scale or (without a hop) its position: other code keeps them.
  r.limb->set_local_scale(Vec3(2.f));
  r.limb->set_local_position(Vec3(3.f, 0.f, 0.f));
  // Run is still playing during these frames, so a poser that wrote back the rest for untouched
  // channels would undo both values.
  Frames(5);
  EXPECT_EQ(r.limb->local_scale(), Vec3(2.f));
  EXPECT_EQ(r.limb->local_position(), Vec3(3.f, 0.f, 0.f));
}

TEST_F(PoseClips, TriggerIsConsumedAsItsStatePlaysOnceThenLetsGo) {
  Rig r = Make();
  // An idle frame first, so the trigger reaches a poser that is already running with no state
  // active.
  world.Frame(kDt);
  r.animator->SetTrigger("Hop");
  world.Frame(kDt);
  // The trigger is cleared in the same frame that enters the state, so it cannot start a second
  // hop later.
  EXPECT_FALSE(r.animator->IsTriggerSet("Hop"));
  EXPECT_EQ(r.root->GetComponent<AnimatorPoser>()->current_state(0), "Hop");
  Frames(14);  // 0.25 s into the hop, fully faded in
  // Rest height 1 plus the hop's peak of 1.
  EXPECT_NEAR(r.limb->local_position().y, 1.f + 1.f, 0.01f);
  // 45 frames are 0.75 s, past the 0.5 s clip and its 0.1 s fade. An empty state name means that
  // the layer plays nothing.
  Frames(30);  // hop over, faded out
  EXPECT_EQ(r.root->GetComponent<AnimatorPoser>()->current_state(0), "");
  EXPECT_NEAR(r.limb->local_position().y, 1.f, 1e-5f);
  // Half a second more shows that the once-state does not loop.
  Frames(30);
  EXPECT_NEAR(r.limb->local_position().y, 1.f, 1e-5f);
}

TEST_F(PoseClips, TriggerRestartsItsStateWhilePlaying) {
  Rig r = Make();
  r.animator->SetTrigger("Hop");
  Frames(24);  // 0.4 s in: coming down
  // At 0.4 s the hop's sine is about 0.59, so Limb is near 1.59 and clearly below the top.
  float falling = r.limb->local_position().y;
  r.animator->SetTrigger("Hop");
  // Were the second trigger ignored during the hop, the first one would now be at 0.65 s and Limb
  // back at rest; a height of 2 needs a restart from zero.
  Frames(15);  // the new hop is at its top, the old one has ended
  EXPECT_FALSE(r.animator->IsTriggerSet("Hop"));
  EXPECT_LT(falling, 1.9f);
  EXPECT_NEAR(r.limb->local_position().y, 2.f, 0.01f);
}

TEST_F(PoseClips, BoolRiseStatePlaysOncePerRise) {
  Rig r = Make();
  r.animator->SetBool("Wave", true);
  auto z = [&] { return math::EulerAngles(r.arm->local_rotation()).z; };
  // 0.5 s in, the wave is at its 90 degree top.
  Frames(30);
  EXPECT_NEAR(z(), 90.f, 0.5f);
  // 1.5 s in, the clip and its fade are over. Arm's rest is the identity, so that is where it must
  // return.
  Frames(60);  // wave over while the bool stays true
  EXPECT_NEAR(math::Angle(r.arm->local_rotation(), Quat(1, 0, 0, 0)), 0.f, 0.01f);
  r.animator->SetBool("Wave", false);
  // The false lasts a frame so that the poser sees it and takes the next true as a new rise.
  world.Frame(kDt);
  r.animator->SetBool("Wave", true);
  Frames(30);
  EXPECT_NEAR(z(), 90.f, 1.f);
}

TEST_F(PoseClips, LaterLayerOverridesOnlyWhatItWrites) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  r.animator->SetBool("Hold", true);
  Frames(15);
  // At this moment the run alone would hold Arm at 20 degrees about x. Nothing of it may show once
  // Hold's 0.1 s fade is done.
  EXPECT_NEAR(math::Angle(r.arm->local_rotation(), math::Euler(0, 0, 30)), 0.f, 0.05f);
  EXPECT_NEAR(Swing(r.limb), 40.f, 0.05f);
  r.animator->SetBool("Hold", false);
  Frames(12);  // Arm back to layer 0's swing
  // Layer 0 kept its time beneath Hold: after 15 + 12 = 27 frames (0.45 s) Arm is at about 6.2
  // degrees, not at a restarted swing.
  EXPECT_NEAR(XDegrees(r.arm), 20.f * std::sin(2 * kPi * 27 * kDt), 0.05f);
}

TEST_F(PoseClips, UnknownControllerWarnsOnceAndIsPickedUpWhenRegistered) {
  Rig r = Make("Test/Later");
  r.animator->SetBool("Run", true);
  const Quat rest = r.limb->local_rotation();
  LogCapture log;
  Frames(20);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  // One warning in total and one with the name means that the single warning is this one, not
  // repeated over the 20 frames.
  EXPECT_EQ(log.Count(LogLevel::kWarning, "'Test/Later'"), 1);
  EXPECT_EQ(r.limb->local_rotation(), rest);
  RegisterPoseController("Test/Later", TestController());
  Frames(15);
  // The clip's time starts at registration. Had the 20 earlier frames counted, frame 35 would
  // stand at -20 degrees.
  EXPECT_NEAR(Swing(r.limb), 40.f, 0.05f);
  // TearDown removes only "Test/Limb", so this test clears its own entry.
  UnregisterPoseController("Test/Later");
}

TEST_F(PoseClips, MissingBonesWarnOnceAndTheFoundOnesStillMove) {
  Rig r = Make("Test/Limb", /*with_arm=*/false);
  r.animator->SetBool("Run", true);
  LogCapture log;
  Frames(15);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  EXPECT_EQ(log.Count(LogLevel::kWarning, "'Arm'"), 1);
  // The run clip still writes bone 1, which has no transform here; that must not stop bone 0.
  EXPECT_NEAR(Swing(r.limb), 40.f, 0.05f);
}

TEST_F(PoseClips, NoBonesAtAllDoesNothing) {
  GameObject* go = scene->CreateObject("Bare");
  Animator* a = go->AddComponent<Animator>();
  a->controller = "Test/Limb";
  a->parameters = {{"Hop", AnimatorParameterType::kTrigger}};
  go->AddComponent<AnimatorPoser>();
  GameObject* child = scene->CreateObject("Other", go->transform());
  child->transform()->set_local_position(Vec3(1, 2, 3));
  a->SetTrigger("Hop");
  LogCapture log;
  Frames(10);
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  // No state was entered, so nothing consumed the trigger.
  EXPECT_TRUE(a->IsTriggerSet("Hop"));
  EXPECT_EQ(child->transform()->local_position(), Vec3(1, 2, 3));
}

TEST_F(PoseClips, CopyOfAMovingObjectKeepsTheRealRest) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  Frames(15);  // Limb swung 40 degrees off rest
  // The copy's Limb begins at the swung pose. Taking that as its rest would make the final angle
  // 40 - 40 = 0 instead of -40.
  GameObject* copy = Instantiate(r.root);
  Animator* a = copy->GetComponent<Animator>();
  Transform* limb = copy->transform()->Find("Body/Limb");
  ASSERT_NE(limb, nullptr);
  a->SetBool("Run", true);
  Frames(45);  // three quarters of a period in: -40 from the real rest, not from the copy's start
  EXPECT_NEAR(Swing(limb), -40.f, 0.05f);
}

TEST_F(PoseClips, DisabledAnimatorHoldsThePose) {
  Rig r = Make();
  r.animator->SetBool("Run", true);
  Frames(15);
  r.animator->set_enabled(false);
  Frames(10);
  // Had time run on, frame 25 would be at 20 degrees.
  EXPECT_NEAR(Swing(r.limb), 40.f, 0.05f);
}

TEST(PoseClipSampling, KeyframesEaseBetweenKeysAndWrapOrHold) {
  // Keys are 0 degrees at 0 s and 90 at 0.5 s, eased by 3u² - 2u³. At 0.125 s u = 0.25 gives
  // 0.15625 * 90 = 14.0625. A loop also eases from the last key back to the first by 1 s, so 0.875
  // s gives the same value; without a loop the last key holds.
  struct Case {
    bool loop;
    float t;
    float x;
  };
  const Case cases[] = {
      {true, 0.f, 0.f},          {true, 0.25f, 45.f},      {true, 0.5f, 90.f},
      {true, 0.75f, 45.f},       {true, 0.875f, 14.0625f}, {false, 0.75f, 90.f},
      {false, 0.125f, 14.0625f},
  };
  for (const Case& c : cases) {
    PoseClip clip{1.f,
                  c.loop,
                  {PoseTrack{0, kPoseRotation, {{0.f, Vec3(0)}, {0.5f, Vec3(90, 0, 0)}}}},
                  nullptr};
    PoseSample s;
    s.Reset(1);
    clip.Sample(c.t, s);
    ASSERT_TRUE(s[0].channels & kPoseRotation);
    EXPECT_NEAR(math::Angle(s[0].rotation, math::Euler(c.x, 0, 0)), 0.f, 0.05f)
        << (c.loop ? "loop" : "once") << " t " << c.t;
  }
}

TEST(PoseClipSampling, MalformedControllersAreRejected) {
  // Wraps one state in an otherwise valid controller with a single bone, so the state is the sole
  // reason for a rejection.
  auto with_state = [](PoseState s) {
    PoseController c;
    c.bones = {"A"};
    c.layers.push_back(PoseLayer{{std::move(s)}});
    return c;
  };
  PoseClip ok{1.f, true, {}, nullptr};
  // Bone index 3 is out of range, as the controller has just one bone.
  PoseClip bad_track{1.f, true, {PoseTrack{3, kPoseRotation, {{0.f}}}}, nullptr};
  PoseClip zero_length{0.f, true, {}, nullptr};
  PoseClip unordered{1.f, true, {PoseTrack{0, kPoseRotation, {{0.5f}, {0.2f}}}}, nullptr};
  // The last two states carry a valid clip but name no parameter, which their entry kinds need to
  // start at all.
  const PoseState bad[] = {
      {"track", PoseEntry::kDefault, {}, bad_track},
      {"length", PoseEntry::kDefault, {}, zero_length},
      {"order", PoseEntry::kDefault, {}, unordered},
      {"trigger", PoseEntry::kOnTrigger, {}, ok},
      {"bool", PoseEntry::kWhileBool, {}, ok},
  };
  for (const PoseState& s : bad)
    EXPECT_THROW(RegisterPoseController("Test/Bad", with_state(s)), std::invalid_argument)
        << s.name;
  // A rejected controller leaves nothing behind under its name.
  EXPECT_EQ(FindPoseController("Test/Bad"), nullptr);
}

}  // namespace
}  // namespace eng
