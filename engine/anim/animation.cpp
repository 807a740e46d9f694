// The clip player: per-clip states, time keeping and clip events.
#include "engine/anim/animation.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace eng {

// Name and length are read from the owner's clip list through the index, so edits to a clip show
// at once. The index must stay valid: removing or reordering clips would point a state at the
// wrong one.
const std::string& AnimationState::name() const { return owner_->clips[clip_].name; }
float AnimationState::length() const { return owner_->clips[clip_].length; }
// A clip of zero length gives 0 instead of dividing by zero.
float AnimationState::normalized_time() const {
  float l = length();
  return l > 0.f ? time / l : 0.f;
}

// Warns once per name on each component, so a fault repeated every frame does not flood the log.
// Clip names and event functions share the list, so a warning about one also silences a later one
// about the other with the same name.
void Animation::Warn(std::string_view name, const std::string& what) {
  for (const auto& w : warned_)
    if (w == name) return;
  warned_.emplace_back(name);
  std::string where = game_object() ? " on '" + game_object()->Path() + "'" : std::string();
  Log::Warning("Animation" + where + ": " + what);
}

void Animation::SyncStates() {
  // Clips are only ever appended after the first use; a state follows its clip by index.
  while (states_.size() < clips.size())
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(this, states_.size())));
}

// Creates any states still lacking before it searches. With duplicate names the first clip wins.
// Each state has its own allocation, so the returned pointer survives later growth of the list.
AnimationState* Animation::FindState(std::string_view name) {
  SyncStates();
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return states_[i].get();
  return nullptr;
}

// Throws for an unknown clip, where Play only warns and returns false, because a reference has no
// empty value to return.
AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = FindState(name)) return *s;
  std::string where = game_object() ? " on '" + game_object()->Path() + "'" : std::string();
  throw std::out_of_range("Animation" + where + " has no clip '" + std::string(name) + "'");
}

bool Animation::HasClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return true;
  return false;
}

bool Animation::Play() { return Play(clip); }

// Stops and rewinds the other playing clips, then starts the target from its current time. A
// target that is already playing carries on without a restart, and the call still returns true.
bool Animation::Play(std::string_view name) {
  AnimationState* target = FindState(name);
  if (!target) {
    Warn(name, "no clip named '" + std::string(name) + "' to play");
    return false;
  }
  for (auto& s : states_) {
    if (s.get() == target || !s->playing_) continue;
    s->playing_ = false;
    s->time = 0.f;
  }
  if (!target->playing_) {
    float len = target->length();
    // A clip resting at its finish starts over from the opposite end. With length 2, speed -1 and
    // time 0, it starts at 2.
    if (target->speed >= 0.f && target->time >= len) target->time = 0.f;
    if (target->speed < 0.f && target->time <= 0.f) target->time = len;
    target->playing_ = true;
    // Makes the next advance include events at exactly the starting time, which would otherwise
    // count as already fired.
    target->fresh_ = true;
  }
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) {
    s->playing_ = false;
    s->time = 0.f;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = FindState(name)) {
    s->playing_ = false;
    s->time = 0.f;
  }
}

// Being const, this cannot create states, so it checks both sizes. A clip that has no state yet
// has not been played, and the answer is false.
bool Animation::IsPlaying(std::string_view name) const {
  for (size_t i = 0; i < clips.size() && i < states_.size(); ++i)
    if (clips[i].name == name) return states_[i]->playing_;
  return false;
}

bool Animation::is_playing() const {
  for (const auto& s : states_)
    if (s->playing_) return true;
  return false;
}

void Animation::OnEnable() {
  if (!play_automatically || clip.empty()) return;
  AnimationState* s = FindState(clip);
  if (!s) {
    Warn(clip, "no clip named '" + clip + "' to play automatically");
    return;
  }
  // Clearing the flag first makes Play treat this as a new start and mark it fresh, so enabling
  // the component replays the clip from its first edge for the current direction.
  s->playing_ = false;
  s->time = s->speed >= 0.f ? 0.f : s->length();
  Play(clip);
}

void Animation::Update() { Advance(Time::delta_time()); }

void Animation::Advance(float dt) {
  SyncStates();
  // Walks by index and reads the size each time, since an event method may add clips and so
  // states. A clip started by an event is advanced in this same pass if its index is still ahead.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->playing_) AdvanceState(*states_[i], dt);
}

// Moves one state by speed * dt and fires the events it crosses. The starting edge is left out
// unless the state is fresh, because the previous step ended there and included it.
void Animation::AdvanceState(AnimationState& s, float dt) {
  // An event method may change the clip list: clips with events are walked as a copy.
  AnimationClip kept;
  const AnimationClip* clip_ptr = &clips[s.clip_];
  if (!clip_ptr->events.empty()) {
    kept = *clip_ptr;
    clip_ptr = &kept;
  }
  const AnimationClip& c = *clip_ptr;
  // Limits the time to the clip, as length and time can be set from outside. Event ranges
  // therefore stay within 0 to len, and an event placed beyond the length never fires.
  float len = c.length > 0.f ? c.length : 0.f;
  float t0 = math::Clamp(s.time, 0.f, len);
  float step = s.speed * dt;
  bool fresh = s.fresh_;
  // Cleared before any event fires, so a mark set by Play inside an event method is not wiped out.
  s.fresh_ = false;
  // With zero speed or a zero dt only a fresh state has anything to fire: the events at exactly
  // its current time.
  if (step == 0.f) {
    if (fresh) FireEvents(c, t0, t0, true, true);
    return;
  }
  bool forward = step > 0.f;
  float t1 = t0 + step;
  // Zero-length looping clips come here too, since a lap with no room would use up none of the
  // step. The time stops at the end: length 1, time 0.9 and step 0.2 give 1, and playing ends.
  if (!c.loop || len <= 0.f) {
    float end = forward ? len : 0.f;
    bool done = forward ? t1 >= end : t1 <= end;
    if (done) t1 = end;
    if (forward) {
      FireEvents(c, t0, t1, fresh, true);
    } else {
      // Running backwards, the starting point is the upper bound, so the two inclusion flags swap
      // places.
      FireEvents(c, t1, t0, true, fresh);
    }
    s.time = t1;
    if (done) s.playing_ = false;
    return;
  }
  // Looping: walk the laps this step covers (a handful at most for a sane clip length).
  float remaining = std::fabs(step);
  float t = t0;
  // With length 1, time 0.8 and step 0.5, the first lap uses 0.2 up to the end and the second goes
  // from 0 to 0.3. The cap of 16 bounds the work of a huge step; whatever time is left after it is
  // dropped.
  for (int lap = 0; lap < 16 && remaining > 0.f; ++lap) {
    float room = forward ? len - t : t;
    if (remaining < room) {
      float next = forward ? t + remaining : t - remaining;
      if (forward) {
        FireEvents(c, t, next, fresh, true);
      } else {
        FireEvents(c, next, t, true, fresh);
      }
      t = next;
      remaining = 0.f;
    } else {
      if (forward) {
        FireEvents(c, t, len, fresh, true);
      } else {
        FireEvents(c, 0.f, t, true, fresh);
      }
      remaining -= room;
      t = forward ? 0.f : len;
      // The next lap begins on an edge that has not fired yet, so it has to include it.
      fresh = true;
    }
  }
  s.time = t;
}

// Events fire in list order, not by time, whichever way the clip runs. Every active component with
// the named method is called, not just the first.
void Animation::FireEvents(const AnimationClip& c, float lo, float hi, bool with_lo, bool with_hi) {
  for (const AnimationEvent& e : c.events) {
    // When lo equals hi, an event matches only if both flags are set and its time is exactly that
    // value.
    bool inside =
        (e.time > lo || (with_lo && e.time == lo)) && (e.time < hi || (with_hi && e.time == hi));
    if (!inside) continue;
    GameObject* go = game_object();
    if (!go) return;
    bool received = false;
    // By index: a method may add components to this object.
    for (size_t i = 0; i < go->components().size(); ++i) {
      Component* target = go->components()[i].get();
      // Disabled components and those about to be destroyed do not count as receivers, so an event
      // that finds only these ends in the warning below.
      if (!target->is_active_and_enabled() || target->destroy_pending()) continue;
      // Looks up the object's actual class, not Component, so the methods registered for that
      // class are found.
      const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*target)));
      const MethodInfo* m = info ? info->FindMethod(e.function) : nullptr;
      if (!m) continue;
      received = true;
      CallHook(target, "animation event", [&] { m->invoke(*target, e.argument.get()); });
    }
    if (!received)
      Warn(e.function, "clip '" + c.name + "' event '" + e.function + "' has no receiver");
  }
}

void FieldTraits<AnimationClip>::Read(AnimationClip& out, const Json& j, ReadContext&) {
  if (!j.is_object()) FieldFail("a clip is {\"name\": ..., \"length\": ...}");
  // Starts from a default clip, so keys missing from the data do not keep values from an earlier
  // read.
  out = AnimationClip{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "name") {
      if (!v.is_string()) FieldFail("a clip name is a string");
      out.name = v.get<std::string>();
    } else if (k == "length") {
      // The type is tested first, so the number is only read from a value that holds one. Zero is
      // accepted.
      if (!v.is_number() || v.get<float>() < 0.f) FieldFail("a clip length is a number >= 0");
      out.length = v.get<float>();
    } else if (k == "loop") {
      if (!v.is_boolean()) FieldFail("loop is true or false");
      out.loop = v.get<bool>();
    } else if (k == "events") {
      if (!v.is_array()) FieldFail("events is a list");
      for (const Json& ej : v) {
        if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() ||
            !ej.contains("function") || !ej["function"].is_string())
          FieldFail("an event is {\"time\": seconds, \"function\": name, \"argument\": value}");
        AnimationEvent e;
        e.time = ej["time"].get<float>();
        e.function = ej["function"].get<std::string>();
        if (ej.contains("argument")) e.argument = ej["argument"];
        out.events.push_back(std::move(e));
      }
    } else {
      // Unknown keys are refused, so a misspelt one is reported instead of quietly leaving a
      // default.
      FieldFail("unknown clip key " + k);
    }
  }
  // Checked after the loop because keys may come in any order. Clips are looked up by name, so an
  // unnamed one could not be played.
  if (out.name.empty()) FieldFail("a clip needs a \"name\"");
}

}  // namespace eng
