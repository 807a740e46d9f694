// Pose clips: the controller registry, clip sampling, and the poser that picks states from
// animator parameters, cross-fades them and writes bone transforms.
#include "engine/anim/pose_clips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace eng {
namespace {

// Optional float parameters of the animator. The offset shifts looping clips and is counted in
// cycles, the speed scales the playback of all layers. Names are compared exactly, so the
// differing first-letter case matters.
constexpr const char* kCycleOffset = "CycleOffset";
constexpr const char* kCycleSpeed = "cycleSpeed";
// Switching faster than fades finish keeps only the newest few states.
constexpr size_t kMaxFadingStates = 6;

// Smoothstep: flat at both ends, so motion starts and stops gently. 0.25 gives 0.0625 * 2.5 =
// 0.15625, and 0.5 gives 0.5.
float Smooth(float u) {
  u = math::Clamp01(u);
  return u * u * (3.f - 2.f * u);
}

// Once-states keep their layer until the clip has finished; see StepLayer.
bool IsOnce(PoseEntry e) { return e == PoseEntry::kOnBoolRise || e == PoseEntry::kOnTrigger; }

using Registry = std::map<std::string, std::shared_ptr<const PoseController>, std::less<>>;
// A function-local static is built on first call, so controllers can be registered from other
// static initialisers. The std::less<> comparator lets a string_view be looked up without building
// a string.
Registry& Controllers() {
  static Registry registry;
  return registry;
}

// Depth-first search: a child is tested before its own subtree, and that subtree before the next
// sibling. With duplicate names the first in this order wins. `under` itself is not tested.
Transform* FindBone(Transform* under, std::string_view name) {
  for (Transform* child : under->children()) {
    if (child->game_object()->name() == name) return child;
    if (Transform* t = FindBone(child, name)) return t;
  }
  return nullptr;
}

// Running weighted average; acc_w holds the sum of weights so far. The first contribution is taken
// whole, since there is nothing to blend with yet. The final sum tells SampleLayer how strongly to
// cover the layers below.
void MixIn(Quat& acc, float& acc_w, const Quat& q, float w) {
  acc = acc_w <= 0.f ? q : math::Nlerp(acc, q, w / (acc_w + w));
  acc_w += w;
}
// Same scheme for vectors: 10 at weight 0.5, then 4 at weight 0.25, moves by 0.25 / 0.75 to 8,
// which equals (5 + 1) / 0.75.
void MixIn(Vec3& acc, float& acc_w, const Vec3& v, float w) {
  acc = acc_w <= 0.f ? v : math::LerpUnclamped(acc, v, w / (acc_w + w));
  acc_w += w;
}

// Enforces what the playback code takes for granted: Advance divides by the clip length, StepLayer
// reads the front parameter of a trigger state, and track bones index arrays sized by the bone
// list.
void Validate(const std::string& name, const PoseController& c) {
  auto fail = [&](const std::string& what) {
    throw std::invalid_argument("pose controller '" + name + "': " + what);
  };
  const int bones = int(c.bones.size());
  for (const PoseLayer& layer : c.layers) {
    for (const PoseState& s : layer.states) {
      // Written as a negated comparison so that NaN is rejected too.
      if (!(s.clip.length > 0.f)) fail("state '" + s.name + "' has a non-positive clip length");
      if (s.entry == PoseEntry::kOnTrigger && s.parameters.size() != 1)
        fail("trigger state '" + s.name + "' needs exactly one trigger");
      if ((s.entry == PoseEntry::kWhileBool || s.entry == PoseEntry::kOnBoolRise) &&
          s.parameters.empty())
        fail("state '" + s.name + "' needs at least one bool");
      for (const PoseTrack& t : s.clip.tracks) {
        if (t.bone < 0 || t.bone >= bones)
          fail("state '" + s.name + "' has a track for bone " + std::to_string(t.bone));
        // Sampling uses a binary search, which needs sorted keys. Equal times are allowed and give
        // an instant jump.
        for (size_t k = 1; k < t.keys.size(); ++k)
          if (t.keys[k].time < t.keys[k - 1].time)
            fail("state '" + s.name + "' has keys out of time order");
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PoseSample

void PoseSample::SetRotation(int bone, const Quat& rotation) {
  // Out-of-range bones are dropped, so the -1 that PoseController::Bone returns for an unknown
  // name can be passed in directly. The same holds for position and scale.
  if (bone < 0 || bone >= size()) return;
  bones_[size_t(bone)].rotation = rotation;
  // The channel bit records that a value was set; SampleLayer mixes only the channels marked here.
  bones_[size_t(bone)].channels |= kPoseRotation;
}
void PoseSample::SetPosition(int bone, const Vec3& offset) {
  if (bone < 0 || bone >= size()) return;
  bones_[size_t(bone)].position = offset;
  bones_[size_t(bone)].channels |= kPosePosition;
}
void PoseSample::SetScale(int bone, const Vec3& factor) {
  if (bone < 0 || bone >= size()) return;
  bones_[size_t(bone)].scale = factor;
  bones_[size_t(bone)].channels |= kPoseScale;
}

bool PoseSample::Has(int bone) const {
  return bone >= 0 && size_t(bone) < found_.size() && found_[size_t(bone)];
}
// under_ is a flat n x n table with one row per bone and one column per ancestor: for n = 4, bone
// 2 and ancestor 1 is entry 9. A bone is not under itself, because Bind leaves the diagonal at 0.
bool PoseSample::IsUnder(int bone, int ancestor) const {
  const size_t n = found_.size();
  if (!Has(bone) || !Has(ancestor)) return false;
  return under_[size_t(bone) * n + size_t(ancestor)] != 0;
}

// Clears the offsets but not the rig tables, which stay valid from one Bind to the next.
void PoseSample::Reset(int bone_count) { bones_.assign(size_t(bone_count), BoneOffset{}); }

void PoseSample::SetRig(std::vector<uint8_t> found, std::vector<uint8_t> under) {
  found_ = std::move(found);
  under_ = std::move(under);
}

// ---------------------------------------------------------------------------------------------
// Clips

void PoseClip::Sample(float t, PoseSample& out) const {
  for (const PoseTrack& track : tracks) {
    const std::vector<PoseKey>& k = track.keys;
    if (k.empty()) continue;
    const PoseKey* a = &k.front();
    const PoseKey* b = a;
    float u = 0.f;
    // `t` is in seconds from the clip start. A time exactly on the last key belongs to this
    // branch, which guarantees the search below a key on both sides.
    if (t >= k.back().time || t < k.front().time) {
      // Outside the keys: hold, or for a loop ease from the last key round to the first.
      const float gap = length - k.back().time + k.front().time;
      if (loop && k.size() > 1 && gap > 0.f) {
        a = &k.back();
        b = &k.front();
        // With length 1 and keys at 0.2 and 0.8 the gap is 0.4. At t = 0.9, 0.1 has passed and u
        // is 0.25; at t = 0.1 the wrap gives 0.1 + 1 - 0.8 = 0.3 and u is 0.75.
        float since = t >= a->time ? t - a->time : t + length - a->time;
        u = since / gap;
      } else {
        a = b = t < k.front().time ? &k.front() : &k.back();
      }
    } else {
      // Finds the first key later than t. Since t is at or after the first key and before the
      // last, i lies between 1 and size - 1, so both neighbours exist. Where keys share a time,
      // the last of them becomes `a`.
      size_t i = size_t(std::upper_bound(k.begin(), k.end(), t,
                                         [](float v, const PoseKey& key) { return v < key.time; }) -
                        k.begin());
      a = &k[i - 1];
      b = &k[i];
      const float span = b->time - a->time;
      u = span > 0.f ? (t - a->time) / span : 1.f;
    }
    // Each segment is eased separately, so movement comes to rest at every key.
    const float s = Smooth(u);
    // Euler angles are interpolated per axis, so keys at 0 and 360 make a full turn, which
    // blending quaternions would lose.
    if (track.channels & kPoseRotation)
      out.SetEuler(track.bone, math::LerpUnclamped(a->euler, b->euler, s));
    if (track.channels & kPosePosition)
      out.SetPosition(track.bone, math::LerpUnclamped(a->position, b->position, s));
    if (track.channels & kPoseScale)
      out.SetScale(track.bone, math::LerpUnclamped(a->scale, b->scale, s));
  }
  // The callback runs after the tracks, so it can replace what they set for a bone.
  if (sample) sample(t, out);
}

int PoseController::Bone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i] == name) return int(i);
  return -1;
}

// Validation may throw, and it comes before the store, so a bad controller leaves an earlier one
// of that name in place. Posers already bound share ownership of the old controller and keep using
// it while their animator's controller name stays the same.
void RegisterPoseController(const std::string& name, PoseController controller) {
  Validate(name, controller);
  Controllers()[name] = std::make_shared<const PoseController>(std::move(controller));
}

std::shared_ptr<const PoseController> FindPoseController(std::string_view name) {
  auto it = Controllers().find(name);
  return it == Controllers().end() ? nullptr : it->second;
}

// Drops just the registry's reference; a bound poser's shared_ptr keeps the controller alive.
void UnregisterPoseController(std::string_view name) {
  auto it = Controllers().find(name);
  if (it != Controllers().end()) Controllers().erase(it);
}

void FieldTraits<PoseRestBone>::Read(PoseRestBone& out, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) FieldFail("a rest bone is {\"bone\": name, ...}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "bone" && it.key() != "position" && it.key() != "rotation" &&
        it.key() != "scale")
      FieldFail("unknown rest bone key " + it.key());
  if (!j.contains("bone") || !j["bone"].is_string()) FieldFail("a rest bone needs a \"bone\"");
  out = PoseRestBone{};
  out.bone = j["bone"].get<std::string>();
  if (j.contains("position")) FieldTraits<Vec3>::Read(out.position, j["position"], ctx);
  if (j.contains("rotation")) FieldTraits<Quat>::Read(out.rotation, j["rotation"], ctx);
  if (j.contains("scale")) FieldTraits<Vec3>::Read(out.scale, j["scale"], ctx);
}

// ---------------------------------------------------------------------------------------------
// AnimatorPoser

void AnimatorPoser::Warn(const std::string& key, const std::string& text) {
  // The key, not the text, decides whether a warning repeats. Keys that include the controller
  // name allow one warning per controller.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  std::string where = game_object() ? " on '" + game_object()->Path() + "'" : std::string();
  Log::Warning("AnimatorPoser" + where + ": " + text);
}

// The back of the stack is the newest state, even while it is still fading in. An empty result
// also means that the layer is at rest or going there.
std::string_view AnimatorPoser::current_state(int layer) const {
  if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[size_t(layer)];
  if (run.stack.empty() || run.stack.back().state < 0) return {};
  return controller_->layers[size_t(layer)].states[size_t(run.stack.back().state)].name;
}

// Puts back to rest only the channels this poser has written, so values set by others on the
// remaining channels survive. The `rest` entries are kept, and a later Bind uses them again. The
// restore has to come before the lists are cleared.
void AnimatorPoser::Unbind() {
  for (size_t b = 0; b < bones_.size(); ++b) {
    Transform* t = bones_[b].get();
    if (!t || rest_index_[b] < 0) continue;
    const PoseRestBone& r = rest[size_t(rest_index_[b])];
    if (written_[b] & kPoseRotation) t->set_local_rotation(r.rotation);
    if (written_[b] & kPosePosition) t->set_local_position(r.position);
    if (written_[b] & kPoseScale) t->set_local_scale(r.scale);
  }
  controller_.reset();
  bones_.clear();
  rest_index_.clear();
  written_.clear();
  layers_.clear();
  bound_ = false;
}

// Unbinding first returns bones to rest that the new controller may not drive. On failure bound_
// stays false, which makes Evaluate try again on its next run.
bool AnimatorPoser::Bind(Animator& animator) {
  if (bound_) Unbind();
  bound_name_ = animator.controller;
  controller_ = FindPoseController(animator.controller);
  if (!controller_) {
    Warn("controller:" + animator.controller,
         "no pose controller named '" + animator.controller + "'; nothing is animated");
    return false;
  }
  const PoseController& c = *controller_;
  const size_t n = c.bones.size();
  bones_.assign(n, Handle<Transform>());
  rest_index_.assign(n, -1);
  written_.assign(n, 0);
  std::vector<uint8_t> found(n, 0), under(n * n, 0);
  std::string missing;
  for (size_t b = 0; b < n; ++b) {
    Transform* t = FindBone(transform(), c.bones[b]);
    if (!t) {
      missing += (missing.empty() ? "'" : ", '") + c.bones[b] + "'";
      continue;
    }
    bones_[b] = t;
    found[b] = 1;
    // An existing rest entry, from scene data or an earlier bind, wins over the current transform;
    // otherwise the transform as it stands now becomes the rest pose. An index is stored, not a
    // pointer, because push_back can move the entries.
    auto it = std::find_if(rest.begin(), rest.end(),
                           [&](const PoseRestBone& r) { return r.bone == c.bones[b]; });
    if (it == rest.end()) {
      rest.push_back(
          PoseRestBone{c.bones[b], t->local_position(), t->local_rotation(), t->local_scale()});
      it = rest.end() - 1;
    }
    rest_index_[b] = int(it - rest.begin());
  }
  // Needs a second pass, since every bone must be resolved before pairs can be compared.
  for (size_t b = 0; b < n; ++b)
    for (size_t a = 0; a < n; ++a)
      if (a != b && found[a] && found[b]) under[b * n + a] = bones_[b]->IsChildOf(bones_[a].get());
  if (!missing.empty())
    Warn("bones:" + animator.controller, "controller '" + animator.controller + "' found no bone " +
                                             missing + " under this object; those are skipped");
  sample_.SetRig(std::move(found), std::move(under));
  layers_.assign(c.layers.size(), LayerRun{});
  for (size_t l = 0; l < c.layers.size(); ++l)
    layers_[l].bool_was.assign(c.layers[l].states.size(), 0);
  layer_mix_.assign(n, Mix{});
  final_.assign(n, Mix{});
  RefreshDeclared(animator);
  bound_ = true;
  // Makes the first evaluation after a bind start its states at full weight; see Push.
  started_posing_ = false;
  return true;
}

// Builds one bit mask per state: bit i is set when its i-th parameter is declared. With two
// parameters of which only the second exists, the mask is 2. Undeclared names are then skipped and
// cause no warnings from the animator. The mask holds the first 32 names.
void AnimatorPoser::RefreshDeclared(const Animator& animator) {
  const PoseController& c = *controller_;
  declared_.assign(c.layers.size(), {});
  for (size_t l = 0; l < c.layers.size(); ++l) {
    declared_[l].assign(c.layers[l].states.size(), 0);
    for (size_t s = 0; s < c.layers[l].states.size(); ++s) {
      const std::vector<std::string>& names = c.layers[l].states[s].parameters;
      for (size_t i = 0; i < names.size() && i < 32; ++i)
        if (animator.HasParameter(names[i])) declared_[l][s] |= 1u << i;
    }
  }
  has_offset_ = animator.HasParameter(kCycleOffset);
  has_speed_ = animator.HasParameter(kCycleSpeed);
  // Evaluate compares this count with the current one to notice parameters added later.
  declared_for_ = animator.parameters.size();
}

// True when at least one declared bool of the state is set; a state with none declared is false.
bool AnimatorPoser::AnyBool(const Animator& animator, int layer, int state) const {
  const uint32_t mask = declared_[size_t(layer)][size_t(state)];
  if (!mask) return false;
  const std::vector<std::string>& names =
      controller_->layers[size_t(layer)].states[size_t(state)].parameters;
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    if ((mask >> i & 1u) && animator.GetBool(names[i])) return true;
  return false;
}

// Puts a state on top of the layer's stack; -1 stands for the rest pose. `run` must be an element
// of layers_, because its layer number is worked out from its address.
void AnimatorPoser::Push(LayerRun& run, int state, float fade, float speed) {
  Instance in;
  in.state = state;
  in.fade = fade;
  // The first evaluation starts in its states; later ones fade in.
  in.weight = fade <= 0.f || !started_posing_ ? 1.f : 0.f;
  if (state >= 0) {
    const PoseState& s = controller_->layers[size_t(&run - layers_.data())].states[size_t(state)];
    // A clip that plays once and runs backwards starts at its end, at 1.0 cycles, and counts down
    // to 0.
    if (!s.clip.loop && s.speed * speed < 0.f) in.cycles = 1.0;
  }
  run.stack.push_back(in);
  // The oldest state sits at the bottom and is the one dropped.
  if (run.stack.size() > kMaxFadingStates) run.stack.erase(run.stack.begin());
}

// Picks at most one new state per call, in this order: a set trigger, then a once-state still
// playing keeps the layer, then the first state in declaration order whose condition holds.
void AnimatorPoser::StepLayer(int layer, Animator& animator, float speed) {
  const PoseLayer& def = controller_->layers[size_t(layer)];
  LayerRun& run = layers_[size_t(layer)];
  const int count = int(def.states.size());

  // Rises are tracked every frame, so one that happens while a once-state plays is not held over.
  for (int s = 0; s < count; ++s) {
    const PoseState& st = def.states[size_t(s)];
    if (st.entry != PoseEntry::kOnBoolRise) continue;
    const bool now = AnyBool(animator, layer, s);
    const bool was = run.bool_was[size_t(s)] & 1;
    // Bit 0 is the current value, bit 1 marks a rise in this call. A bool going false, true, true,
    // false gives 0, 3, 1, 0. The flags start at 0, so a bool already true at the first evaluation
    // counts as a rise.
    run.bool_was[size_t(s)] = uint8_t((now ? 1 : 0) | (now && !was ? 2 : 0));
  }

  // Triggers interrupt even a playing once-state. One is taken per call and the others stay set
  // for later frames. Consuming clears the trigger on the animator, so a later layer waiting for
  // the same one does not see it.
  for (int s = 0; s < count; ++s) {
    const PoseState& st = def.states[size_t(s)];
    if (st.entry != PoseEntry::kOnTrigger) continue;
    const std::string& trigger = st.parameters.front();
    if ((declared_[size_t(layer)][size_t(s)] & 1u) && animator.ConsumeTrigger(trigger)) {
      Push(run, s, st.fade, speed);
      return;
    }
  }

  const Instance* top = run.stack.empty() ? nullptr : &run.stack.back();
  const PoseState* top_state = top && top->state >= 0 ? &def.states[size_t(top->state)] : nullptr;
  if (top_state && IsOnce(top_state->entry) && !top->finished) return;

  // Declaration order is priority. A default state always matches, so states listed after it can
  // be entered by trigger only.
  int want = -1;
  for (int s = 0; s < count && want < 0; ++s) {
    const PoseState& st = def.states[size_t(s)];
    switch (st.entry) {
      case PoseEntry::kDefault:
        want = s;
        break;
      case PoseEntry::kWhileBool:
        if (AnyBool(animator, layer, s)) want = s;
        break;
      case PoseEntry::kOnBoolRise:
        if (run.bool_was[size_t(s)] & 2) want = s;
        break;
      case PoseEntry::kOnTrigger:
        break;
    }
  }
  // A held state carries on; a once-state that is wanted again (a new rise) starts afresh.
  if (!top && want < 0) return;
  // Also covers staying at rest, where both sides are -1.
  if (top && top->state == want && !(top_state && IsOnce(top_state->entry))) return;
  // Going to rest has no fade of its own, so the time of the state being left is used.
  const float fade =
      want >= 0 ? def.states[size_t(want)].fade : (top_state ? top_state->fade : 0.f);
  Push(run, want, fade, speed);
}

// Moves fades and clip positions on. Positions count in cycles, not seconds: dt 0.1 at speed 1 on
// a clip of length 0.5 adds 0.2.
void AnimatorPoser::Advance(LayerRun& run, float dt, float speed) {
  const PoseLayer& def = controller_->layers[size_t(&run - layers_.data())];
  for (Instance& in : run.stack) {
    if (in.weight < 1.f) in.weight = in.fade > 0.f ? std::min(1.f, in.weight + dt / in.fade) : 1.f;
    if (in.state < 0) continue;
    const PoseState& st = def.states[size_t(in.state)];
    const double step = double(dt) * st.speed * speed / st.clip.length;
    in.cycles += step;
    // Loops keep counting past 1 and are wrapped when sampled.
    if (st.clip.loop) continue;
    if (in.cycles >= 1.0) {
      in.cycles = 1.0;
      // A clip finishes only when moving towards the end it has reached. A backward clip standing
      // at 1.0 with a zero step, as when dt is 0, must not count as finished.
      if (step > 0.0) in.finished = true;
    } else if (in.cycles <= 0.0) {
      in.cycles = 0.0;
      if (step < 0.0) in.finished = true;
    }
  }
  // States under one that has fully faded in no longer show.
  for (size_t i = run.stack.size(); i-- > 1;) {
    if (run.stack[i].weight >= 1.f) {
      run.stack.erase(run.stack.begin(), run.stack.begin() + std::ptrdiff_t(i));
      break;
    }
  }
}

void AnimatorPoser::SampleLayer(int layer, float offset) {
  const PoseLayer& def = controller_->layers[size_t(layer)];
  const LayerRun& run = layers_[size_t(layer)];
  const int n = int(bones_.size());
  if (run.stack.empty()) return;
  std::fill(layer_mix_.begin(), layer_mix_.end(), Mix{});
  float remaining = 1.f;
  // Goes from newest to oldest, each state taking its eased share of what is left. Weights 1, 0.5
  // and 0.25 from the bottom up give the top 0.15625 and the other two 0.421875 each.
  for (size_t i = run.stack.size(); i-- > 0;) {
    const Instance& in = run.stack[i];
    const float w = remaining * Smooth(in.weight);
    remaining -= w;
    // A rest entry has already taken its share above but adds nothing, so the layer's total falls
    // below 1 and what lies underneath shows through.
    if (w <= 0.f || in.state < 0) continue;
    const PoseClip& clip = def.states[size_t(in.state)].clip;
    // The offset applies to loops only: 3.75 cycles plus 0.5 wraps to 0.25. Shifting a clip that
    // plays once would cut off its start or end.
    const float t = clip.loop ? math::Repeat(float(in.cycles) + offset, 1.f) * clip.length
                              : math::Clamp01(float(in.cycles)) * clip.length;
    // Cleared for each state, or bones set by the previous clip would be mixed in again.
    sample_.Reset(n);
    clip.Sample(t, sample_);
    for (int b = 0; b < n; ++b) {
      const BoneOffset& o = sample_[b];
      Mix& m = layer_mix_[size_t(b)];
      if (o.channels & kPoseRotation) MixIn(m.rotation, m.w_rotation, o.rotation, w);
      if (o.channels & kPosePosition) MixIn(m.position, m.w_position, o.position, w);
      if (o.channels & kPoseScale) MixIn(m.scale, m.w_scale, o.scale, w);
    }
  }
  // Lays this layer over the ones before it. At a total weight of 1 it replaces their value, at
  // 0.5 it goes halfway, and channels it did not set keep the lower result.
  for (int b = 0; b < n; ++b) {
    const Mix& m = layer_mix_[size_t(b)];
    Mix& f = final_[size_t(b)];
    if (m.w_rotation > 0.f) {
      f.rotation =
          m.w_rotation >= 1.f ? m.rotation : math::Nlerp(f.rotation, m.rotation, m.w_rotation);
      // The bit stays until Unbind, so Evaluate goes on writing the channel after states stop
      // setting it and the bone does not stick in its last pose.
      written_[size_t(b)] |= kPoseRotation;
    }
    if (m.w_position > 0.f) {
      f.position = math::Lerp(f.position, m.position, m.w_position);
      written_[size_t(b)] |= kPosePosition;
    }
    if (m.w_scale > 0.f) {
      f.scale = math::Lerp(f.scale, m.scale, m.w_scale);
      written_[size_t(b)] |= kPoseScale;
    }
  }
}

void AnimatorPoser::LateUpdate() {
  // The switch is tested here alone; a direct call to Evaluate poses regardless of it.
  if (posing_enabled) Evaluate(Time::delta_time());
}

// Order matters: find the animator, bind, refresh the declared parameters, step and advance all
// layers, then sample and write the bones.
void AnimatorPoser::Evaluate(float dt) {
  Animator* animator = animator_.get();
  if (!animator) {
    animator = game_object()->GetComponent<Animator>();
    animator_ = animator;
    if (!animator) {
      Warn("animator", "no Animator on this object; nothing is animated");
      return;
    }
  }
  // A disabled animator leaves the bones in their last pose and its triggers unconsumed.
  if (!animator->enabled()) return;
  // An unknown controller is looked up again each frame (it may be registered later); the
  // warning is given once.
  if ((!bound_ || animator->controller != bound_name_) && !Bind(*animator)) return;
  const bool any_bone =
      std::any_of(bones_.begin(), bones_.end(), [](const Handle<Transform>& h) { return bool(h); });
  // With no bone left, layers do not step either, so triggers stay set.
  if (!any_bone) return;

  if (animator->parameters.size() != declared_for_) RefreshDeclared(*animator);
  // Without the parameter, clips run at their own speed. If it is declared, its value counts even
  // when 0, which halts them.
  const float speed = has_speed_ ? animator->GetFloat(kCycleSpeed) : 1.f;
  const float offset = has_offset_ ? animator->GetFloat(kCycleOffset) : 0.f;
  const int layer_count = int(layers_.size());
  for (int l = 0; l < layer_count; ++l) {
    StepLayer(l, *animator, speed);
    Advance(layers_[size_t(l)], dt, speed);
  }
  // Set after all layers have stepped, so that each one's first state appears without a fade.
  started_posing_ = true;

  std::fill(final_.begin(), final_.end(), Mix{});
  for (int l = 0; l < layer_count; ++l) SampleLayer(l, offset);

  // Transforms are computed from the rest pose every time, never from their current values, so
  // offsets do not build up over frames. Rotation is applied within the bone's rest orientation,
  // position is added and scale multiplied.
  for (size_t b = 0; b < bones_.size(); ++b) {
    const uint8_t ch = written_[b];
    if (!ch) continue;
    Transform* t = bones_[b].get();
    // A bone can be destroyed after binding; its handle then gives null and it is skipped.
    if (!t) continue;
    const PoseRestBone& r = rest[size_t(rest_index_[b])];
    const Mix& f = final_[b];
    if (ch & kPoseRotation) t->set_local_rotation(r.rotation * f.rotation);
    if (ch & kPosePosition) t->set_local_position(r.position + f.position);
    if (ch & kPoseScale) t->set_local_scale(r.scale * f.scale);
  }
}

void RegisterPoseClipTypes() {
  // Registering `rest` as a field lets scene data supply the rest pose, which Bind then prefers to
  // the current transforms.
  RegisterType<AnimatorPoser>("AnimatorPoser").Field("rest", &AnimatorPoser::rest);
}

}  // namespace eng
