// Prop motions: the finish door, the moving obstacles and the blender, each on one named child
// so the object's own transform (and whatever game code does with it) stays untouched.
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
using eng::PoseTrack;
using eng::Vec3;

// Builds the controllers for the door, the obstacles and the blender, each of which poses one
// child at bone index 0. The clips are functions of time, keyed tracks, or both for the blender's
// hop, and the controller functions tie them to the animator's bools and triggers.
// RegisterPropClips hands the three to the engine, and RegisterAnimClips at the end registers
// these together with the figure controllers.
constexpr float kTau = 2.f * eng::math::kPi;
// Index of "Moving" in the obstacle and blender bone lists, where it is the only entry.
constexpr int kMoving = 0;

// A pose that holds for as long as its state does.
PoseClip Hold(Vec3 euler) {
  // The angles are copied into the lambda, and the time is ignored, so the length of 1 doesn't
  // show.
  return PoseClip{1.f, true, {}, [euler](float, PoseSample& out) { out.SetEuler(0, euler); }};
}

// One full turn per cycle about an axis.
PoseClip Turn(float length, Vec3 axis) {
  return PoseClip{length, true, {}, [length, axis](float t, PoseSample& out) {
                    // The angle reaches 360 as the clip wraps to 0, the same orientation, so the
                    // spin has no seam. The drill's 0.5 s cycle is at 90 degrees after 0.125 s.
                    out.SetRotation(kMoving, eng::math::AngleAxis(360.f * t / length, axis));
                  }};
}

PoseController DoorController() {
  PoseController c;
  c.bones = {"Door"};
  // Slow fades make the swing; closing eases back the same way from wherever the door is.
  c.layers.push_back(PoseLayer{{
      {"Open", PoseEntry::kWhileBool, {"Open"}, Hold(Vec3(0, kDoorOpenAngle, 0)), 0.9f},
  }});
  return c;
}

// Degrees each way; the ball's reach stays inside its arch's posts.
constexpr float kPendulumSwing = 40.f;

PoseClip PendulumClip() {
  constexpr float kLength = 2.f;
  // Starts at the middle, reaches 40 degrees at 0.5 s, passes the middle at 1 s and reaches -40 at
  // 1.5 s.
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    out.SetEuler(kMoving,
                                 Vec3(0, 0, kPendulumSwing * std::sin(kTau * t / kLength)));
                  }};
}

// Waits up, slams down, rests, then rises slowly.
PoseClip SquashClip() {
  auto key = [](float t, float y) { return PoseKey{t, Vec3(0), Vec3(0, y, 0)}; };
  // The press waits until 0.5 s, drops within 0.18 s and rests until 1 s. The remaining 0.6 s of
  // the loop are for the rise back to the first key.
  return PoseClip{
      1.6f,
      true,
      {PoseTrack{kMoving,
                 eng::kPosePosition,
                 {key(0, 0), key(0.5f, 0), key(0.68f, -kSquashDepth), key(1.f, -kSquashDepth)}}},
      nullptr};
}

PoseClip WobbleClip() {
  constexpr float kLength = 1.2f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float a = kTau * t / kLength;
                    // Width follows the sine and depth the cosine, so the bulge travels round the
                    // body instead of swelling evenly, while height shrinks as width grows.
                    out.SetScale(kMoving, Vec3(1.f + 0.1f * std::sin(a), 1.f - 0.12f * std::sin(a),
                                               1.f + 0.1f * std::cos(a)));
                    out.SetEuler(kMoving, Vec3(3.f * std::cos(a), 0, 4.f * std::sin(a + 0.5f)));
                  }};
}

PoseController ObstacleController() {
  PoseController c;
  c.bones = {"Moving"};
  c.layers.push_back(PoseLayer{{
      {"Drill", PoseEntry::kWhileBool, {"Drill"}, Turn(0.5f, Vec3(0, 1, 0)), 0.1f},
      {"Pendulum", PoseEntry::kWhileBool, {"Pendulum"}, PendulumClip(), 0.3f},
      {"Squash", PoseEntry::kWhileBool, {"Squash"}, SquashClip(), 0.3f},
      {"Cotter", PoseEntry::kWhileBool, {"Cotter"}, Turn(2.4f, Vec3(0, 0, 1)), 0.1f},
      {"Sümük", PoseEntry::kWhileBool, {"Sümük"}, WobbleClip(), 0.3f},
  }});
  return c;
}

PoseClip ShakeClip() {
  constexpr float kLength = 0.2f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float a = kTau * t / kLength;
                    // The rates are whole multiples of the base cycle, so every part is back at
                    // its start when the 0.2 s loop wraps. Mixing one, two and three times the
                    // rate makes it rattle instead of rock.
                    out.SetEuler(kMoving, Vec3(1.5f * std::cos(2.f * a), 0, 2.5f * std::sin(a)));
                    out.SetPosition(kMoving, Vec3(0, 0.01f * std::sin(3.f * a), 0));
                  }};
}

PoseClip BlobClip() {
  constexpr float kLength = 0.8f;
  return PoseClip{kLength, true, {}, [](float t, PoseSample& out) {
                    const float s = std::sin(kTau * t / kLength);
                    out.SetScale(kMoving, Vec3(1.f + 0.06f * s, 1.f - 0.05f * s, 1.f + 0.06f * s));
                  }};
}

PoseClip HopClip() {
  constexpr float kLength = 0.5f;
  auto key = [](float t, float xz, float y) {
    return PoseKey{t, Vec3(0), Vec3(0), Vec3(xz, y, xz)};
  };
  PoseClip c{kLength, false, {}, [](float t, PoseSample& out) {
               // Runs from 0 to 1 between 0.1 and 0.35 s, the time off the ground. The hop peaks
               // at 0.12 at 0.225 s, and the squash key at 0.42 s comes after touchdown.
               const float air = (t - 0.1f) / 0.25f;
               const float y =
                   air > 0.f && air < 1.f ? 0.12f * std::sin(eng::math::kPi * air) : 0.f;
               out.SetPosition(kMoving, Vec3(0, y, 0));
             }};
  c.tracks = {PoseTrack{kMoving,
                        eng::kPoseScale,
                        {key(0, 1, 1), key(0.1f, 1.08f, 0.9f), key(0.22f, 0.96f, 1.08f),
                         key(0.35f, 1, 1), key(0.42f, 1.05f, 0.94f), key(kLength, 1, 1)}}};
  return c;
}

PoseController BlenderController() {
  PoseController c;
  c.bones = {"Moving"};
  c.layers.push_back(PoseLayer{{
      {"Shake", PoseEntry::kWhileBool, {"Shake"}, ShakeClip(), 0.1f},
      {"Blob", PoseEntry::kWhileBool, {"Blob"}, BlobClip(), 0.2f},
  }});
  // The hop has a layer of its own, so it doesn't share one with Shake and Blob.
  c.layers.push_back(PoseLayer{{
      {"Jump", PoseEntry::kOnTrigger, {"Jump"}, HopClip(), 0.05f},
  }});
  return c;
}

}  // namespace

void RegisterPropClips() {
  eng::RegisterPoseController(kDoorController, DoorController());
  eng::RegisterPoseController(kObstacleController, ObstacleController());
  eng::RegisterPoseController(kBlenderController, BlenderController());
}

}  // namespace game_anim

void RegisterAnimClips() {
  game_anim::RegisterFigureClips();
  game_anim::RegisterPropClips();
}
