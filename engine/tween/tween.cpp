// Tween runner: a flat array of tweens in creation order, compacted in the same pass that updates
// it; handles go through a slot table (index + generation) so they survive the compaction.
#include "engine/tween/tween.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/boundary.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {

enum Flag : uint8_t {
  kAlive = 1 << 0,
  kStarted = 1 << 1,
  kSnapping = 1 << 2,
  kUpAxisOnly = 1 << 3,
  kHasTarget = 1 << 4,
  kEaseParams = 1 << 5,
  kCurve = 1 << 6,
};

// |cos| of half the turn angle below this counts as a turn of exactly 180 deg (within ~0.001 deg).
constexpr float kHalfTurnDot = 1e-5f;
// Below this half-angle (radians) a turn is blended linearly; sin() is too small to divide by.
constexpr float kTinyArc = 1e-4f;

bool IsTransformKind(TweenKind k) { return k <= TweenKind::kLocalJump; }

Vec4 ToVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

// Calls game code on behalf of a tween through the callback boundary; false when it threw.
template <class F>
bool CallGame(Object* target, const char* hook, F&& f) {
  if (auto* c = dynamic_cast<Component*>(target)) {
    bool ok = false;
    CallHook(c, hook, [&] {
      f();
      ok = true;
    });
    return ok;
  }
  return Guarded(std::string("tween ") + hook, f);
}

// With many tweens the runner waits on memory: the targets' transforms lie far apart. Asking for
// each a few tweens ahead hides most of that wait. A pose write touches the Transform's own
// members (parent, dirty flag, local pose), which follow its Component base.
constexpr size_t kPrefetchAhead = 32;

// Any pointer will do: a prefetch never faults, so a released entry's stale target or a value
// tween's null one costs a wasted request at most.
void PrefetchPose(const Object* o) {
#if defined(__GNUC__) || defined(__clang__)
  const uintptr_t own = reinterpret_cast<uintptr_t>(o) + sizeof(Component);
  __builtin_prefetch(reinterpret_cast<const void*>(own), 1);
  __builtin_prefetch(reinterpret_cast<const void*>(own + 24), 1);
#else
  (void)o;
#endif
}

Vec3 Snap(Vec3 v) { return Vec3(std::round(v.x), std::round(v.y), std::round(v.z)); }

}  // namespace

// [SECTION] handle

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (!runner_) return *this;
  if (auto* e = runner_->Find(slot_, generation_)) {
    e->ease = ease;
    e->flags &= uint8_t(~(kCurve | kEaseParams));
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
  if (!runner_) return *this;
  if (auto* e = runner_->Find(slot_, generation_)) {
    auto& x = runner_->ExtraOf(slot_);
    x.amplitude = amplitude;
    x.period = period;
    e->ease = ease;
    e->flags = uint8_t((e->flags & ~kCurve) | kEaseParams);
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  if (curve.empty()) return SetEase(kDefaultEase);
  if (!runner_) return *this;
  if (auto* e = runner_->Find(slot_, generation_)) {
    runner_->ExtraOf(slot_).curve = std::make_shared<const AnimationCurve>(curve);
    e->flags = uint8_t((e->flags & ~kEaseParams) | kCurve);
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(const Easing& easing) {
  return easing.uses_curve() ? SetEase(easing.curve) : SetEase(easing.ease);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (!runner_) return *this;
  if (runner_->Find(slot_, generation_)) runner_->ExtraOf(slot_).on_complete = std::move(fn);
  return *this;
}

void TweenHandle::Kill() {
  if (!runner_) return;
  if (auto* e = runner_->Find(slot_, generation_)) runner_->Release(*e);
}

bool TweenHandle::alive() const { return runner_ && runner_->Find(slot_, generation_); }

// [SECTION] runner bookkeeping

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenRunner::Entry* TweenRunner::Find(uint32_t slot, uint32_t generation) {
  if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
  return &entries_[slots_[slot].dense];
}

TweenRunner::Extra& TweenRunner::ExtraOf(uint32_t slot) {
  uint32_t& index = slots_[slot].extra;
  if (index == kNoExtra) {
    if (!free_extras_.empty()) {
      index = free_extras_.back();
      free_extras_.pop_back();
    } else {
      index = uint32_t(extras_.size());
      extras_.emplace_back();
    }
  }
  return extras_[index];
}

TweenRunner::Extra* TweenRunner::ExtraOrNull(const Entry& e) {
  uint32_t index = slots_[e.slot].extra;
  return index == kNoExtra ? nullptr : &extras_[index];
}

void TweenRunner::Release(Entry& e) {
  if (!(e.flags & kAlive)) return;
  e.flags &= uint8_t(~kAlive);
  Slot& s = slots_[e.slot];
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  free_slots_.push_back(e.slot);
  if (s.extra != kNoExtra) {
    if (updating_) {
      dying_extras_.push_back(s.extra);
    } else {
      extras_[s.extra] = Extra{};
      free_extras_.push_back(s.extra);
    }
    s.extra = kNoExtra;
  }
  --live_;
}

TweenHandle TweenRunner::Add(TweenDef def) {
  if (IsTransformKind(def.kind)) {
    if (!dynamic_cast<Transform*>(def.target)) {
      Log::Error("tween on a missing target");
      return {};
    }
  } else if (!def.get || !def.set) {
    Log::Error("value tween without a getter and a setter");
    return {};
  }

  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].dense = uint32_t(entries_.size());

  Entry& e = entries_.emplace_back();
  elapsed_.push_back(0.f);
  target_ids_.push_back(def.target ? def.target->id() : ObjectId{});
  e.to = def.end;
  e.target = def.target;
  e.duration = def.duration > 0.f ? def.duration : 0.f;  // NaN too
  e.jump.power = def.jump_power;
  e.jump.count = float(def.num_jumps < 1 ? 1 : def.num_jumps);
  e.slot = slot;
  e.kind = def.kind;
  e.ease = def.ease;
  e.flags = uint8_t(kAlive | (def.target ? kHasTarget : 0) | (def.snapping ? kSnapping : 0) |
                    (def.up_axis_only ? kUpAxisOnly : 0));
  if (def.on_complete || def.get) {
    Extra& x = ExtraOf(slot);
    x.on_complete = std::move(def.on_complete);
    x.get = std::move(def.get);
    x.set = std::move(def.set);
  }
  ++live_;
  return TweenHandle(this, slot, slots_[slot].generation);
}

void TweenRunner::Clear() {
  for (Entry& e : entries_) Release(e);
  if (updating_) return;  // Update compacts the gaps when it is done
  entries_.clear();
  elapsed_.clear();
  target_ids_.clear();
}

// [SECTION] update

void TweenRunner::Update(float dt) {
  if (updating_) return;
  if (!(dt >= 0.f)) dt = 0.f;
  updating_ = true;
  // Cached targets are checked against their ids only when some object died since they were
  // last checked; game code run by this pass may destroy more (a scene load in a completion),
  // and from then on the rest of the pass checks as well. checked_deaths_ keeps the count from
  // before that, so the next pass checks the entries this one had already passed.
  uint64_t deaths = registry::DestroyedCount();
  bool check = deaths != checked_deaths_;
  checked_deaths_ = deaths;
  const size_t n = entries_.size();
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!check && i + kPrefetchAhead < n) PrefetchPose(entries_[i + kPrefetchAhead].target);
    Entry& e = entries_[i];
    if (!(e.flags & kAlive)) continue;
    if (check && (e.flags & kHasTarget)) {
      e.target = registry::Resolve(target_ids_[i]);
      if (!e.target) {
        Release(e);
        continue;
      }
    }
    if (!Advance(e, elapsed_[i], dt)) {
      const bool going = Step(i, dt);
      const uint64_t now = registry::DestroyedCount();
      if (now != deaths) {
        deaths = now;
        check = true;
      }
      if (!going) continue;
    }
    KeepAt(w++, i);
  }
  // Made during this pass: they wait for the next one.
  for (size_t i = n; i < entries_.size(); ++i) {
    if (!(entries_[i].flags & kAlive)) continue;
    KeepAt(w++, i);
  }
  entries_.resize(w);
  elapsed_.resize(w);
  target_ids_.resize(w);
  updating_ = false;
  for (uint32_t x : dying_extras_) {
    extras_[x] = Extra{};
    free_extras_.push_back(x);
  }
  dying_extras_.clear();
}

inline void TweenRunner::KeepAt(size_t w, size_t i) {
  if (w == i) return;
  entries_[w] = entries_[i];
  elapsed_[w] = elapsed_[i];
  target_ids_[w] = target_ids_[i];
  slots_[entries_[w].slot].dense = uint32_t(w);
}

inline bool TweenRunner::Advance(const Entry& e, float& elapsed, float dt) {
  if (!(e.flags & kStarted) || !IsTransformKind(e.kind)) return false;
  const float now = elapsed + dt;
  if (!(now < e.duration)) return false;  // ends now: Step writes the end and calls back
  elapsed = now;
  const float time = now / e.duration;
  // Moves with the default ease are most of what runs; spelled out here so they compile to a
  // straight line (the same arithmetic as Progress and ApplyPose).
  const bool plain_ease = !(e.flags & (kCurve | kEaseParams)) && e.ease == Ease::kOutQuad;
  const float p = plain_ease ? time * (2.f - time) : Progress(e, time);
  if (e.kind == TweenKind::kMove) {
    static_cast<Transform*>(e.target)->set_position(Vec3(e.from + (e.to - e.from) * p));
  } else {
    ApplyPose(e, p, time, false);
  }
  return true;
}

bool TweenRunner::Step(size_t i, float dt) {
  if (!(entries_[i].flags & kStarted)) {
    entries_[i].flags |= kStarted;
    if (!Begin(i)) return false;
  }
  Entry& e = entries_[i];
  const float elapsed = elapsed_[i] += dt;
  const bool finished = elapsed >= e.duration;
  const float time = finished ? 1.f : elapsed / e.duration;
  const float progress = finished ? 1.f : Progress(e, time);
  if (IsTransformKind(e.kind)) {
    ApplyPose(e, progress, time, finished);
  } else {
    const Vec4 value = finished ? e.to : e.from + (e.to - e.from) * progress;
    Extra& x = *ExtraOrNull(e);  // a deque entry: stays put while the setter runs
    const bool ok = CallGame(e.target, "setter", [&] { x.set(value); });
    Entry& again = entries_[i];
    if (!ok) Release(again);
    if (!(again.flags & kAlive)) return false;
  }
  if (!finished) return true;

  std::function<void()> done;
  Entry& f = entries_[i];
  Object* target = f.target;
  if (Extra* x = ExtraOrNull(f)) done = std::move(x->on_complete);
  Release(f);
  if (done) CallGame(target, "OnComplete", done);
  return false;
}

namespace {

// Picks the way a turn goes (see the header for the 180 deg rule) and returns the end as used.
Quat PrepareTurn(const Quat& from, Quat to, float* arc, float* inv_sin) {
  float d = glm::dot(from, to);
  if (std::fabs(d) < kHalfTurnDot) {
    Quat delta = to * glm::conjugate(from);
    constexpr float kAxisEps = 1e-4f;
    float sign = std::fabs(delta.y) > kAxisEps   ? delta.y
                 : std::fabs(delta.x) > kAxisEps ? delta.x
                                                 : delta.z;
    if (sign < 0.f) {
      to = -to;
      d = -d;
    }
  } else if (d < 0.f) {
    to = -to;
    d = -d;
  }
  *arc = std::acos(math::Clamp(d, -1.f, 1.f));
  *inv_sin = *arc > kTinyArc ? 1.f / std::sin(*arc) : 0.f;
  return to;
}

}  // namespace

bool TweenRunner::Begin(size_t i) {
  Entry& e = entries_[i];
  auto* tr = IsTransformKind(e.kind) ? static_cast<Transform*>(e.target) : nullptr;
  Quat from_q, to_q;
  switch (e.kind) {
    case TweenKind::kMove:
    case TweenKind::kJump:
      e.from = Vec4(tr->position(), 0.f);
      return true;
    case TweenKind::kLocalMove:
    case TweenKind::kLocalJump:
      e.from = Vec4(tr->local_position(), 0.f);
      return true;
    case TweenKind::kScale:
      e.from = Vec4(tr->local_scale(), 0.f);
      return true;
    case TweenKind::kRotate:
      from_q = tr->rotation();
      to_q = math::Euler(Vec3(e.to));
      break;
    case TweenKind::kLocalRotate:
      from_q = tr->local_rotation();
      to_q = math::Euler(Vec3(e.to));
      break;
    case TweenKind::kLookAt: {
      from_q = tr->rotation();
      Vec3 dir = Vec3(e.to) - tr->position();
      if (e.flags & kUpAxisOnly) dir.y = 0.f;
      to_q = glm::dot(dir, dir) < 1e-12f ? from_q : math::LookRotation(dir);
      break;
    }
    case TweenKind::kFloat:
    case TweenKind::kColour: {
      Extra& x = *ExtraOrNull(e);  // a deque entry: stays put while the getter runs
      Vec4 value;
      bool ok = CallGame(e.target, "getter", [&] { value = x.get(); });
      Entry& again = entries_[i];
      if (!ok) Release(again);
      if (!(again.flags & kAlive)) return false;
      again.from = value;
      return true;
    }
  }
  from_q = glm::normalize(from_q);
  to_q = PrepareTurn(from_q, to_q, &e.turn.half_angle, &e.turn.inv_sin);
  e.from = ToVec4(from_q);
  e.to = ToVec4(to_q);
  return true;
}

float TweenRunner::Progress(const Entry& e, float t) const {
  if (e.flags & kCurve) return EaseValue(*extras_[slots_[e.slot].extra].curve, t);
  if (e.flags & kEaseParams) {
    const Extra& x = extras_[slots_[e.slot].extra];
    return EaseValue(e.ease, t, x.amplitude, x.period);
  }
  if (e.ease == Ease::kOutQuad) return t * (2.f - t);  // the default, worth skipping the table
  return EaseValue(e.ease, t);
}

void TweenRunner::ApplyPose(const Entry& e, float p, float time, bool finished) {
  auto* tr = static_cast<Transform*>(e.target);
  auto lerp3 = [&] { return finished ? Vec3(e.to) : Vec3(e.from + (e.to - e.from) * p); };
  auto turn = [&] {
    if (finished) return ToQuat(e.to);
    if (e.turn.inv_sin == 0.f) return glm::normalize(ToQuat(e.from + (e.to - e.from) * p));
    float a = std::sin((1.f - p) * e.turn.half_angle) * e.turn.inv_sin;
    float b = std::sin(p * e.turn.half_angle) * e.turn.inv_sin;
    return ToQuat(e.from * a + e.to * b);
  };
  auto jump = [&] {
    Vec3 v = lerp3();
    if (!finished) {
      float s = time * e.jump.count;
      float f = s - std::floor(s);
      v.y += e.jump.power * 4.f * f * (1.f - f);
    }
    return (e.flags & kSnapping) ? Snap(v) : v;
  };
  switch (e.kind) {
    case TweenKind::kMove:
      tr->set_position(lerp3());
      return;
    case TweenKind::kLocalMove:
      tr->set_local_position(lerp3());
      return;
    case TweenKind::kScale:
      tr->set_local_scale(lerp3());
      return;
    case TweenKind::kRotate:
    case TweenKind::kLookAt:
      tr->set_rotation(turn());
      return;
    case TweenKind::kLocalRotate:
      tr->set_local_rotation(turn());
      return;
    case TweenKind::kJump:
      tr->set_position(jump());
      return;
    case TweenKind::kLocalJump:
      tr->set_local_position(jump());
      return;
    case TweenKind::kFloat:
    case TweenKind::kColour:
      return;  // written through their setters in Step
  }
}

// [SECTION] makers

namespace {

TweenHandle Make(TweenDef def) {
  Context* world = CurrentContext();
  if (!world) {
    Log::Error("tween made with no world");
    return {};
  }
  return world->tweens->Add(std::move(def));
}

TweenHandle MakeTransform(TweenKind kind, Transform* target, const Vec3& end, float duration) {
  TweenDef def;
  def.kind = kind;
  def.target = target;
  def.end = Vec4(end, 0.f);
  def.duration = duration;
  return Make(std::move(def));
}

TweenHandle MakeJump(TweenKind kind, Transform* target, const Vec3& end, float power, int num_jumps,
                     float duration, bool snapping) {
  TweenDef def;
  def.kind = kind;
  def.target = target;
  def.end = Vec4(end, 0.f);
  def.duration = duration;
  def.jump_power = power;
  def.num_jumps = num_jumps;
  def.snapping = snapping;
  return Make(std::move(def));
}

}  // namespace

TweenHandle Tweens::Move(Transform* target, const Vec3& end, float duration) {
  return MakeTransform(TweenKind::kMove, target, end, duration);
}
TweenHandle Tweens::LocalMove(Transform* target, const Vec3& end, float duration) {
  return MakeTransform(TweenKind::kLocalMove, target, end, duration);
}
TweenHandle Tweens::Rotate(Transform* target, const Vec3& euler_end, float duration) {
  return MakeTransform(TweenKind::kRotate, target, euler_end, duration);
}
TweenHandle Tweens::LocalRotate(Transform* target, const Vec3& euler_end, float duration) {
  return MakeTransform(TweenKind::kLocalRotate, target, euler_end, duration);
}
TweenHandle Tweens::LookAt(Transform* target, const Vec3& point, float duration,
                           bool up_axis_only) {
  TweenDef def;
  def.kind = TweenKind::kLookAt;
  def.target = target;
  def.end = Vec4(point, 0.f);
  def.duration = duration;
  def.up_axis_only = up_axis_only;
  return Make(std::move(def));
}
TweenHandle Tweens::Scale(Transform* target, const Vec3& end, float duration) {
  return MakeTransform(TweenKind::kScale, target, end, duration);
}
TweenHandle Tweens::Scale(Transform* target, float end, float duration) {
  return MakeTransform(TweenKind::kScale, target, Vec3(end), duration);
}
TweenHandle Tweens::Jump(Transform* target, const Vec3& end, float power, int num_jumps,
                         float duration, bool snapping) {
  return MakeJump(TweenKind::kJump, target, end, power, num_jumps, duration, snapping);
}
TweenHandle Tweens::LocalJump(Transform* target, const Vec3& end, float power, int num_jumps,
                              float duration, bool snapping) {
  return MakeJump(TweenKind::kLocalJump, target, end, power, num_jumps, duration, snapping);
}

TweenHandle Tweens::Float(std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration, Object* target) {
  TweenDef def;
  def.kind = TweenKind::kFloat;
  def.target = target;
  def.end = Vec4(end, 0.f, 0.f, 0.f);
  def.duration = duration;
  if (getter && setter) {
    def.get = [g = std::move(getter)] { return Vec4(g(), 0.f, 0.f, 0.f); };
    def.set = [s = std::move(setter)](const Vec4& v) { s(v.x); };
  }
  return Make(std::move(def));
}

TweenHandle Tweens::Colour(std::function<Color()> getter, std::function<void(const Color&)> setter,
                           const Color& end, float duration, Object* target) {
  TweenDef def;
  def.kind = TweenKind::kColour;
  def.target = target;
  def.end = end;
  def.duration = duration;
  def.get = std::move(getter);
  def.set = std::move(setter);
  return Make(std::move(def));
}

}  // namespace eng
