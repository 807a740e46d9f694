// Figure motions: a bobbing idle, walk and run cycles, punching, sitting, drinking, waving,
// carrying, grabbing, a squash-and-hop jump and body pops. Angles in degrees about the limb's
// own axes: a hanging limb swings forward (+z) on negative x and out to its side on z (positive
// for the right side, negative for the left).
#include <cmath>

#include "engine/anim/pose_clips.h"
#include "game/art/anim/anim_clips.h"

namespace game_anim {
namespace {

using eng::PoseClip;
using eng::PoseController;
using eng::PoseEntry;
using eng::PoseKey;
using eng::PoseLayer;
using eng::PoseSample;
using eng::PoseState;
using eng::PoseTrack;
using eng::Vec3;

// Builds the pose tables for the figure and runner controllers and hands them to the engine under
// the names in anim_clips.h. A clip poses bones by a function of its time, by keyed tracks, or by
// both, as the jump does. FigureController sorts its clips into three layers: whole body, arms and
// head, and body pops; RunnerController has one layer of scale pops on the model. Bones are
// addressed by their index in the controller's bone list, so that list and the indices used in the
// clips have to change together.
constexpr float kTau = 2.f * eng::math::kPi;

// Eases from 0 to 1 with no slope at either end, so a motion scaled by it starts and stops softly.
// The clamp lets callers pass a plain time ratio: WaveClip's t / kRaise runs up to about 6.9 and
// simply stays at 1.
float Smooth(float u) {
  u = eng::math::Clamp01(u);
  return u * u * (3.f - 2.f * u);
}

// Legs that hang beside the body rather than under it follow its lift.
void LiftBody(PoseSample& out, float y) {
  out.SetPosition(kBody, Vec3(0, y, 0));
  // A leg parented under the body already inherits the lift, so setting it here as well would
  // raise it twice. Has is asked first, so IsUnder is only asked about a leg that passed it.
  for (int leg : {kLegL, kLegR})
    if (out.Has(leg) && !out.IsUnder(leg, kBody)) out.SetPosition(leg, Vec3(0, y, 0));
}

// One cycle takes length seconds. The bob is the peak lift in figure units; legs, arms, lean and
// twist are degrees, with legs, arms and twist swinging that far to both sides of centre.
struct Gait {
  float length, legs, arms, bob, lean, twist;
};

// Walk and run: legs in opposite phase, arms against the legs, the body highest as the legs
// pass under it.
PoseClip GaitClip(Gait g) {
  // The lambda keeps its own copy of g, because the clip is played long after this call has
  // returned.
  return PoseClip{g.length, true, {}, [g](float t, PoseSample& out) {
                    const float p = t / g.length;
                    const float s = std::sin(kTau * p);
                    // The doubled angle gives two rises per cycle, one for each step. For the
                    // run's 0.06 the lift is 0.06 at p = 0 and 0.5, where the legs pass each
                    // other, and 0 at p = 0.25 and 0.75, where they are widest apart.
                    const float bob = g.bob * 0.5f * (1.f + std::cos(2.f * kTau * p));
                    out.SetEuler(kLegL, Vec3(-g.legs * s, 0, 0));
                    out.SetEuler(kLegR, Vec3(g.legs * s, 0, 0));
                    // Each arm has the opposite sign to the leg on its side. The constant 8
                    // degrees about z holds the arms out from the body.
                    out.SetEuler(kArmL, Vec3(g.arms * s, 0, -8));
                    out.SetEuler(kArmR, Vec3(-g.arms * s, 0, 8));
                    out.SetEuler(kBody, Vec3(g.lean, g.twist * s, 0));
                    // Tips the head back by half the body's lean and nods it twice per cycle; the
                    // run's lean of 10 gives -5 give or take 2 degrees.
                    out.SetEuler(kHead,
                                 Vec3(-0.5f * g.lean + 2.f * std::cos(2.f * kTau * p), 0, 0));
                    LiftBody(out, bob);
                  }};
}

PoseClip IdleClip() {
  constexpr float kLength = 2.4f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float s = std::sin(kTau * t / kLength);
                    out.SetPosition(kBody, Vec3(0, 0.012f * s, 0));
                    // The sides draw in as the height grows, so the breath reads as a stretch: at
                    // s = 1 the body is 1.022 tall and 0.988 wide.
                    out.SetScale(kBody, Vec3(1.f - 0.012f * s, 1.f + 0.022f * s, 1.f - 0.012f * s));
                    // The nod trails the body's breath by a tenth of the cycle, 0.24 s.
                    out.SetEuler(kHead, Vec3(3.f * std::sin(kTau * (t / kLength - 0.1f)), 0,
                                             1.5f * std::cos(kTau * t / kLength)));
                    out.SetEuler(kArmL, Vec3(0, 0, -6.f - 3.f * s));
                    out.SetEuler(kArmR, Vec3(0, 0, 6.f + 3.f * s));
                  }};
}

// Left and right jabs in turn, the body turning into each.
PoseClip AttackClip() {
  constexpr float kLength = 0.6f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float p = t / kLength;
                    // Each jab takes the half of the sine that belongs to its half of the cycle,
                    // made positive. Both are 0 at p = 0, 0.5 and 1, so the change of arms doesn't
                    // jump. At p = 0.25 left is 1, which puts the left arm at -95 degrees and the
                    // body's turn at 16.
                    const float left = p < 0.5f ? std::sin(kTau * p) : 0.f;
                    const float right = p >= 0.5f ? -std::sin(kTau * p) : 0.f;
                    out.SetEuler(kArmL, Vec3(-25.f - 70.f * left, 0, -10.f + 8.f * left));
                    out.SetEuler(kArmR, Vec3(-25.f - 70.f * right, 0, 10.f - 8.f * right));
                    out.SetEuler(kBody, Vec3(12.f, 16.f * (left - right), 0));
                    out.SetEuler(kHead, Vec3(-6.f, -8.f * (left - right), 0));
                    const float s = std::sin(kTau * p);
                    // A staggered stance: the left leg stays forward, between -26 and -10 degrees,
                    // and the right one back, between 4 and 20.
                    out.SetEuler(kLegL, Vec3(-18.f + 8.f * s, 0, 0));
                    out.SetEuler(kLegR, Vec3(12.f - 8.f * s, 0, 0));
                    // Lifts by up to 0.02 at p = 0.25 and 0.75, just as a jab is fully out, and
                    // returns to 0 between jabs.
                    LiftBody(out, 0.02f * 0.5f * (1.f - std::cos(2.f * kTau * p)));
                  }};
}

PoseClip SitClip() {
  constexpr float kLength = 3.f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float s = std::sin(kTau * t / kLength);
                    // The thighs come up nearly level. This clip sets no positions, so it does not
                    // lower the body onto a seat.
                    out.SetEuler(kLegL, Vec3(-85.f, 0, -4.f));
                    out.SetEuler(kLegR, Vec3(-85.f, 0, 4.f));
                    out.SetEuler(kBody, Vec3(-4.f, 0, 0));
                    out.SetScale(kBody, Vec3(1.f - 0.01f * s, 1.f + 0.018f * s, 1.f - 0.01f * s));
                    out.SetEuler(kArmL, Vec3(-28.f, 0, -8.f));
                    out.SetEuler(kArmR, Vec3(-28.f, 0, 8.f));
                    out.SetEuler(kHead, Vec3(2.f * s, 0, 0));
                  }};
}

// Squash, hop with the arms thrown up and the legs tucked, land with a squash, settle.
PoseClip JumpClip() {
  constexpr float kLength = 0.7f, kTakeOff = 0.12f, kLand = 0.52f, kHeight = 0.42f;
  // The function supplies only the height; the tracks added below supply scale and rotation. Both
  // run on the same clock, so the take-off and landing times are shared constants.
  PoseClip c{kLength, false, {}, [](float t, PoseSample& out) {
               float y = 0.f;
               // Half a sine between take-off and landing: 0 at 0.12 s, the full 0.42 at 0.32 s
               // and 0 again at 0.52 s. Outside that span the figure stays grounded, which leaves
               // the squashes before and after the hop on the floor.
               if (t > kTakeOff && t < kLand)
                 y = kHeight * std::sin(eng::math::kPi * (t - kTakeOff) / (kLand - kTakeOff));
               LiftBody(out, y);
             }};
  auto scale = [](float t, float xz, float y) {
    return PoseKey{t, Vec3(0), Vec3(0), Vec3(xz, y, xz)};
  };
  auto turn = [](float t, Vec3 e) { return PoseKey{t, e}; };
  // The limb keys at 0.3 s fall close to the top of the hop. The legs tuck by different amounts,
  // 38 and 24 degrees, so they don't move as one.
  c.tracks = {
      PoseTrack{kBody,
                eng::kPoseScale,
                {scale(0, 1, 1), scale(kTakeOff, 1.18f, 0.78f), scale(0.24f, 0.9f, 1.14f),
                 scale(0.36f, 1, 1), scale(kLand, 1, 1), scale(0.58f, 1.15f, 0.84f),
                 scale(kLength, 1, 1)}},
      PoseTrack{kLegL,
                eng::kPoseRotation,
                {turn(kTakeOff, Vec3(0)), turn(0.3f, Vec3(-38, 0, 0)), turn(kLand, Vec3(-5, 0, 0)),
                 turn(kLength, Vec3(0))}},
      PoseTrack{kLegR,
                eng::kPoseRotation,
                {turn(kTakeOff, Vec3(0)), turn(0.3f, Vec3(-24, 0, 0)), turn(kLand, Vec3(-5, 0, 0)),
                 turn(kLength, Vec3(0))}},
      PoseTrack{kArmL,
                eng::kPoseRotation,
                {turn(0, Vec3(0)), turn(kTakeOff, Vec3(30, 0, 0)), turn(0.3f, Vec3(0, 0, -140)),
                 turn(kLand, Vec3(0, 0, -40)), turn(kLength, Vec3(0))}},
      PoseTrack{kArmR,
                eng::kPoseRotation,
                {turn(0, Vec3(0)), turn(kTakeOff, Vec3(30, 0, 0)), turn(0.3f, Vec3(0, 0, 140)),
                 turn(kLand, Vec3(0, 0, 40)), turn(kLength, Vec3(0))}},
      PoseTrack{kHead,
                eng::kPoseRotation,
                {turn(0, Vec3(0)), turn(kTakeOff, Vec3(8, 0, 0)), turn(0.3f, Vec3(-10, 0, 0)),
                 turn(0.58f, Vec3(10, 0, 0)), turn(kLength, Vec3(0))}},
  };
  return c;
}

// Cup to the mouth, a long sip with the head tipped back, cup down a little, again.
PoseClip DrinkClip() {
  auto key = [](float t, Vec3 e) { return PoseKey{t, e}; };
  // Equal keys at 1.2 and 1.8 s hold the sip. The loop is 3 s long, so the last 1.2 s are for
  // lowering the cup to the first key's pose.
  return PoseClip{
      3.f,
      true,
      {PoseTrack{kArmR,
                 eng::kPoseRotation,
                 {key(0, Vec3(-125, 0, -25)), key(1.2f, Vec3(-150, 0, -20)),
                  key(1.8f, Vec3(-150, 0, -20))}},
       PoseTrack{kHead,
                 eng::kPoseRotation,
                 {key(0, Vec3(0)), key(1.2f, Vec3(-14, 0, 0)), key(1.8f, Vec3(-14, 0, 0))}}},
      nullptr};
}

// Reach forward for the cup and bring it in.
PoseClip TakeClip() {
  auto key = [](float t, Vec3 e) { return PoseKey{t, e}; };
  // The arm holds still from 0.35 to 0.55 s for the grasp, and ends 20 degrees forward rather than
  // at rest.
  return PoseClip{1.f,
                  false,
                  {PoseTrack{kArmR,
                             eng::kPoseRotation,
                             {key(0, Vec3(0)), key(0.35f, Vec3(-85, 0, -5)),
                              key(0.55f, Vec3(-85, 0, -5)), key(1.f, Vec3(-20, 0, 0))}}},
                  nullptr};
}

// The right arm up, waving side to side, and down again.
PoseClip WaveClip() {
  constexpr float kLength = 2.4f, kRaise = 0.35f;
  return PoseClip{kLength, false, {}, [](float t, PoseSample& out) {
                    // One ramp rises from the start and the other falls towards the end; their
                    // product is 0 at both ends and 1 from 0.35 to 2.05 s. Every angle below is
                    // multiplied by it, so the wave leaves from and returns to rest.
                    const float up = Smooth(t / kRaise) * Smooth((kLength - t) / kRaise);
                    const float sway = std::sin(kTau * 2.2f * t);
                    // With the arm fully up, the sway moves it between 123 and 167 degrees, 2.2
                    // times a second.
                    out.SetEuler(kArmR, Vec3(-10.f * up, 0, up * (145.f + 22.f * sway)));
                    out.SetEuler(kHead, Vec3(0, 0, up * 5.f * sway));
                  }};
}

// Both arms forward under a tray.
PoseClip CarryClip() {
  // The pose ignores the time, so the length of 1 has no effect on how it looks.
  return PoseClip{1.f, true, {}, [](float, PoseSample& out) {
                    out.SetEuler(kArmL, Vec3(-75, 0, -8));
                    out.SetEuler(kArmR, Vec3(-75, 0, 8));
                  }};
}

// Both arms reaching forward, fingers working.
PoseClip GrabClip() {
  constexpr float kLength = 0.8f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float s = std::sin(kTau * t / kLength);
                    // The arms move 10 degrees in opposite directions about -95, so one reaches
                    // while the other pulls back.
                    out.SetEuler(kArmL, Vec3(-95.f + 10.f * s, 0, -6));
                    out.SetEuler(kArmR, Vec3(-95.f - 10.f * s, 0, 6));
                    out.SetEuler(kHead, Vec3(8, 0, 0));
                  }};
}

PoseClip PopClip(float length, float peak) {
  auto key = [](float t, float s) { return PoseKey{t, Vec3(0), Vec3(0), Vec3(s)}; };
  // The dip after the peak is 0.3 of the overshoot: a peak of 1.35 gives 0.895, and 1.2 gives
  // 0.94. The key times are fractions of the length, so a pop of any length keeps its rhythm.
  const float undershoot = 1.f - (peak - 1.f) * 0.3f;
  return PoseClip{length,
                  false,
                  {PoseTrack{kBody,
                             eng::kPoseScale,
                             {key(0, 1), key(0.3f * length, peak), key(0.65f * length, undershoot),
                              key(length, 1)}}},
                  nullptr};
}

PoseController FigureController() {
  PoseController c;
  // Same order as the FigureBone enum, whose values the clips use as indices into this list;
  // reordering one without the other would move the wrong limbs.
  c.bones = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
  // Whole body.
  c.layers.push_back(PoseLayer{{
      {"Jump", PoseEntry::kOnTrigger, {"Jump"}, JumpClip(), 0.06f},
      {"Sit", PoseEntry::kWhileBool, {"Sit"}, SitClip(), 0.3f},
      {"Attack", PoseEntry::kWhileBool, {"Attack"}, AttackClip(), 0.12f},
      {"Run", PoseEntry::kWhileBool, {"Run"}, GaitClip({0.5f, 45, 40, 0.06f, 10, 8}), 0.15f},
      {"Walk",
       PoseEntry::kWhileBool,
       {"Walk", "WalkClass"},
       GaitClip({0.9f, 25, 18, 0.025f, 3, 4}),
       0.2f},
      {"Idle", PoseEntry::kDefault, {}, IdleClip(), 0.2f},
  }});
  // Arms and head over the body's motion.
  c.layers.push_back(PoseLayer{{
      {"Drink", PoseEntry::kWhileBool, {"Drink"}, DrinkClip(), 0.3f},
      {"Take", PoseEntry::kOnTrigger, {"BardakAlma"}, TakeClip(), 0.2f},
      {"Wave", PoseEntry::kOnBoolRise, {"ElSalla"}, WaveClip(), 0.15f},
      {"Carry", PoseEntry::kWhileBool, {"TepsiDolu"}, CarryClip(), 0.2f},
      {"Grab", PoseEntry::kWhileBool, {"Thief"}, GrabClip(), 0.15f},
  }});
  // Body pops.
  c.layers.push_back(PoseLayer{{
      {"Boom", PoseEntry::kOnTrigger, {"Boom"}, PopClip(0.5f, 1.35f), 0.05f},
      {"Size", PoseEntry::kOnTrigger, {"Size"}, PopClip(0.4f, 1.2f), 0.05f},
  }});
  return c;
}

// The runner's own pops, on its model: a pulse as it grows, and a squash that bursts outwards
// and shrinks to nothing (the game switches the model off once it is gone).
PoseController RunnerController() {
  auto key = [](float t, Vec3 s) { return PoseKey{t, Vec3(0), Vec3(0), s}; };
  PoseController c;
  // A single bone, so the tracks below address it as 0.
  c.bones = {kRunnerModel};
  PoseClip size{0.45f,
                false,
                {PoseTrack{0,
                           eng::kPoseScale,
                           {key(0, Vec3(1)), key(0.15f, Vec3(1.25f)), key(0.3f, Vec3(0.93f)),
                            key(0.45f, Vec3(1))}}},
                nullptr};
  // The last key reuses the clip's length, so the model reaches zero scale exactly at the end. The
  // collapse from the burst takes the final 0.12 s.
  PoseClip boom{kRunnerBoomLength,
                false,
                {PoseTrack{0,
                           eng::kPoseScale,
                           {key(0, Vec3(1)), key(0.14f, Vec3(1.3f, 0.62f, 1.3f)),
                            key(0.3f, Vec3(1.55f, 1.4f, 1.55f)), key(kRunnerBoomLength, Vec3(0))}}},
                nullptr};
  c.layers.push_back(PoseLayer{{
      {"Boom", PoseEntry::kOnTrigger, {"Boom"}, boom, 0.03f},
      {"Size", PoseEntry::kOnTrigger, {"Size"}, size, 0.05f},
  }});
  return c;
}

}  // namespace

void RegisterFigureClips() {
  eng::RegisterPoseController(kFigureController, FigureController());
  eng::RegisterPoseController(kRunnerController, RunnerController());
}

}  // namespace game_anim
