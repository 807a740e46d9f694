// Animation: the simple player of named clips used by UI panels ("ShopBG"). It keeps one state
// per clip (speed, time) and plays one clip at a time. The clip curves that move the panel come
// with the clip system; here the player keeps time and sends clip events.
//
// Time: a playing state advances by speed x frame time in the component's Update (so only while
// the component is enabled on an active object, from the first frame after creation). A clip
// that does not loop stops at its end: at `length` going forward, at 0 going backward (negative
// speed), keeping that time.
// Play(name) stops the other states (rewinding them to 0) and keeps the state's own time, so
// "speed -1, time = length, Play" plays backwards from the end; a state standing at the end it
// would run towards starts from the other end (forward from 0, backward from length).
// play_automatically plays `clip` from its start each time the component becomes enabled.
// Clip events call the named method (registered with RegisterType().Method) on the enabled
// components of the same object when time passes the event's time, in either direction.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

struct AnimationEvent {
  float time = 0.f;
  std::string function;
  JsonValue argument;  // passed to the method; null for none
};

struct AnimationClip {
  std::string name;
  float length = 1.f;
  bool loop = false;
  std::vector<AnimationEvent> events;
};

class Animation;

class AnimationState {
 public:
  float speed = 1.f;
  float time = 0.f;

  const std::string& name() const;
  float length() const;
  bool is_playing() const { return playing_; }
  float normalized_time() const;
  void set_normalized_time(float t) { time = t * length(); }

 private:
  friend class Animation;
  AnimationState(const Animation* owner, size_t clip) : owner_(owner), clip_(clip) {}
  const Animation* owner_;
  size_t clip_;
  bool playing_ = false;
  bool fresh_ = false;  // just started: an event at the start time still fires
};

class Animation : public Component {
 public:
  // Set up in data or before first use; later, clips may only be appended (a state follows its
  // clip by position).
  std::vector<AnimationClip> clips;
  // The clip Play() and play_automatically use.
  std::string clip;
  bool play_automatically = true;

  // False (after one warning per name) for a clip that does not exist.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool is_playing() const;
  // The state of a clip, null when there is no such clip. Pointers stay valid for the
  // component's life.
  AnimationState* FindState(std::string_view name);
  // Throws std::out_of_range for a missing clip (one logged error at the hook boundary).
  AnimationState& operator[](std::string_view name);
  bool HasClip(std::string_view name) const;

  void OnEnable() override;
  void Update() override;
  // Advances playing states by dt seconds (what Update does with the frame time).
  void Advance(float dt);

 private:
  friend class AnimationState;
  void SyncStates();
  void AdvanceState(AnimationState& s, float dt);
  void FireEvents(const AnimationClip& c, float lo, float hi, bool with_lo, bool with_hi);
  void Warn(std::string_view name, const std::string& what);

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<std::string> warned_;
};

// Scene data: {"name": "ShopBG", "length": 0.5, "loop": false,
//              "events": [{"time": 0.2, "function": "Gather", "argument": 3}]}.
template <>
struct FieldTraits<AnimationClip> {
  static void Read(AnimationClip& out, const Json& j, ReadContext& ctx);
  static void Copy(AnimationClip& dst, const AnimationClip& src, const CloneContext&) { dst = src; }
};

}  // namespace eng
