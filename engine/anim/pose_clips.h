// Pose clips: motions of named child transforms ("bones") chosen each frame from an Animator's
// parameters by a controller registered under the animator's `controller` name.
//
// An AnimatorPoser beside the Animator evaluates in LateUpdate, so parameters set in Update or on
// the creation frame show in the same frame. Its first evaluation finds the controller's bones
// under the object by name (depth first, the object itself excluded, inactive children included)
// and captures their rest pose; clips are offsets from rest: rotation applied after the rest
// rotation (about the bone's own axes), position added in the parent's space, scale multiplied.
// The rest pose is a copied field, so an Instantiate copy of an object that is mid-motion still
// knows the real rest.
//
// A controller is a stack of layers. In each layer the states are tried in order and the first
// whose entry holds is wanted:
//   kDefault     always;
//   kWhileBool   while any of its bool parameters is true (a looping clip repeats, a one-shot
//                clip holds its last frame);
//   kOnBoolRise  once each time one of its bools turns true, then the layer chooses again;
//   kOnTrigger   when its trigger is set: the trigger is consumed as the state starts, even when
//                the same state is already playing (it restarts), and the state plays once.
// A once-state plays to its end before the layer chooses again (a trigger may cut it short);
// no state wanted means the layer lets go. Changing state cross-fades over the new state's
// `fade` seconds (over the old state's when letting go), smoothstep-eased, while the old clip
// keeps playing. Later layers override earlier ones, per bone and channel, on what they write.
//
// Parameters a controller reads but the animator does not declare count as false (one controller
// serves rigs with different parameter sets). When declared, the float "CycleOffset" shifts the
// phase of looping clips by that many cycles, and the float "cycleSpeed" multiplies every state's
// speed (negative plays backwards; a one-shot then runs from its end to its start).
//
// Faults: an unknown controller, bones missing under the object, or no Animator on the object
// log one warning per poser and are skipped (missing bones only; the found ones still move).
// A bone's channel (rotation, position, scale) is written only once some clip wrote it, so other
// code keeps the channels no clip uses. A disabled Animator or poser holds the current pose.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

class Animator;

enum PoseChannel : uint8_t {
  kPoseRotation = 1,
  kPosePosition = 2,
  kPoseScale = 4,
};

// A bone's offset from rest; `channels` says which parts were set.
struct BoneOffset {
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  Vec3 position{0.f};
  Vec3 scale{1.f};
  uint8_t channels = 0;
};

// What a clip writes into, one offset per controller bone (by index in PoseController::bones).
// Also tells clips about the rig they move. Bone indices out of range are ignored.
class PoseSample {
 public:
  void SetRotation(int bone, const Quat& rotation);
  void SetEuler(int bone, const Vec3& degrees) { SetRotation(bone, math::Euler(degrees)); }
  void SetPosition(int bone, const Vec3& offset);
  void SetScale(int bone, const Vec3& factor);
  const BoneOffset& operator[](int bone) const { return bones_[size_t(bone)]; }
  int size() const { return int(bones_.size()); }

  // Whether the bone was found under the animator's object.
  bool Has(int bone) const;
  // Whether `bone` moves with `ancestor` (is below it in the hierarchy). False when either is
  // missing, so a clip that lifts a body can also lift legs that hang beside it.
  bool IsUnder(int bone, int ancestor) const;

  void Reset(int bone_count);
  // Filled by the poser: per bone, found or not, and a row of ancestor flags.
  void SetRig(std::vector<uint8_t> found, std::vector<uint8_t> under);

 private:
  std::vector<BoneOffset> bones_;
  std::vector<uint8_t> found_;
  std::vector<uint8_t> under_;  // bone * size + ancestor
};

struct PoseKey {
  float time = 0.f;
  Vec3 euler{0.f};  // degrees
  Vec3 position{0.f};
  Vec3 scale{1.f};
};

// Keyframes of one bone. Between keys the values ease in and out (smoothstep), euler angles
// component by component, so a key may turn past 180 degrees. Before the first key the first
// holds; after the last, a looping clip eases back to the first key at the clip's end, a one-shot
// holds the last.
struct PoseTrack {
  int bone = 0;
  uint8_t channels = kPoseRotation;
  std::vector<PoseKey> keys;  // sorted by time
};

struct PoseClip {
  float length = 1.f;  // seconds at speed 1; must be positive
  bool loop = true;
  std::vector<PoseTrack> tracks;
  // Called after the tracks, with t in [0, length]; may overwrite what the tracks set.
  std::function<void(float t, PoseSample& out)> sample;

  void Sample(float t, PoseSample& out) const;
};

enum class PoseEntry { kDefault, kWhileBool, kOnBoolRise, kOnTrigger };

struct PoseState {
  std::string name;
  PoseEntry entry = PoseEntry::kDefault;
  // Bools (any true) for kWhileBool and kOnBoolRise; the one trigger for kOnTrigger.
  std::vector<std::string> parameters;
  PoseClip clip;
  float fade = 0.15f;  // cross-fade into this state, seconds
  float speed = 1.f;
};

struct PoseLayer {
  std::vector<PoseState> states;  // tried in order: earlier states win
};

struct PoseController {
  std::vector<std::string> bones;
  std::vector<PoseLayer> layers;

  // Index of a bone name, -1 when absent.
  int Bone(std::string_view name) const;
};

// Registers (or replaces) a controller under a name. Throws std::invalid_argument for a
// malformed controller (a track's bone out of range, a non-positive clip length, a trigger state
// without exactly one trigger, a bool state without bools): those are programming errors.
// Posers already bound keep the controller they found until their animator's controller name
// changes.
void RegisterPoseController(const std::string& name, PoseController controller);
std::shared_ptr<const PoseController> FindPoseController(std::string_view name);
void UnregisterPoseController(std::string_view name);

// Rest pose of one bone, in its parent's space.
struct PoseRestBone {
  std::string bone;
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  Vec3 scale{1.f};
};

// Scene data: {"bone": "ArmL", "position": [x, y, z], "rotation": [euler degrees],
// "scale": [x, y, z]}; missing parts take the defaults.
template <>
struct FieldTraits<PoseRestBone> {
  static void Read(PoseRestBone& out, const Json& j, ReadContext& ctx);
  static void Copy(PoseRestBone& dst, const PoseRestBone& src, const CloneContext&) { dst = src; }
};

// Drives the transforms of the Animator on the same object (see the top of this file).
class AnimatorPoser : public Component {
 public:
  // Headless runs that draw nothing may turn posing off for speed: poses move only the drawn
  // bones, never colliders or game state. Evaluate still poses when called directly.
  static inline bool posing_enabled = true;

  // Rest poses by bone name; filled at first evaluation for bones not listed yet.
  std::vector<PoseRestBone> rest;

  void LateUpdate() override;
  // One evaluation step of dt seconds (what LateUpdate does with the frame time).
  void Evaluate(float dt);

  // Name of the state a layer is in (the newest one when cross-fading); empty for none or before
  // the first evaluation.
  std::string_view current_state(int layer) const;

 private:
  struct Instance {
    int state = -1;  // -1: the layer letting go
    double cycles = 0.0;
    float weight = 0.f;  // fade-in progress 0..1
    float fade = 0.f;
    bool finished = false;
  };
  struct LayerRun {
    std::vector<Instance> stack;    // oldest first
    std::vector<uint8_t> bool_was;  // per state, for kOnBoolRise
  };
  struct Mix {
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 position{0.f};
    Vec3 scale{1.f};
    float w_rotation = 0.f, w_position = 0.f, w_scale = 0.f;
  };

  bool Bind(Animator& animator);
  void Unbind();
  void Warn(const std::string& key, const std::string& text);
  void RefreshDeclared(const Animator& animator);
  bool AnyBool(const Animator& animator, int layer, int state) const;
  void StepLayer(int layer, Animator& animator, float speed);
  void Push(LayerRun& run, int state, float fade, float speed);
  void Advance(LayerRun& run, float dt, float speed);
  void SampleLayer(int layer, float offset);

  Handle<Animator> animator_;
  std::shared_ptr<const PoseController> controller_;
  std::string bound_name_;
  bool bound_ = false;
  bool started_posing_ = false;  // false until the first evaluation after binding
  std::vector<Handle<Transform>> bones_;
  std::vector<int> rest_index_;   // per bone, into `rest`; -1 when the bone is missing
  std::vector<uint8_t> written_;  // per bone, channels ever written
  std::vector<LayerRun> layers_;
  // Which of each state's parameters the animator declares (bit per parameter), refreshed when
  // its declarations grow, so undeclared names cost nothing per frame.
  std::vector<std::vector<uint32_t>> declared_;
  size_t declared_for_ = 0;
  bool has_offset_ = false, has_speed_ = false;
  std::vector<Mix> layer_mix_, final_;
  PoseSample sample_;
  std::vector<std::string> warned_;
};

// Registers AnimatorPoser for scene data and Instantiate copies.
void RegisterPoseClipTypes();

}  // namespace eng
