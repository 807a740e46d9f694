// PhysicsWorld: body integration, trigger pair detection and delivery, ray casts.
//
// [SECTION] membership
// [SECTION] step: bodies, proxies, sort and sweep, pair diff
// [SECTION] delivery
// [SECTION] ray casts
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/context.h"
#include "engine/physics/shapes.h"
#include "engine/scene/game_object.h"

namespace eng {

struct PhysicsWorld::Proxy {
  WorldShape shape;
  GameObject* object = nullptr;
  bool takes_part = false;
  bool is_trigger = false;
};

namespace {
constexpr float kNoKey = std::numeric_limits<float>::infinity();

uint64_t PairKey(uint32_t low, uint32_t high) { return (uint64_t(low) << 32) | high; }
uint32_t LowSerial(uint64_t key) { return uint32_t(key >> 32); }
uint32_t HighSerial(uint64_t key) { return uint32_t(key & 0xffffffffu); }
}  // namespace

// [SECTION] membership

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) c->world_ = nullptr;
  for (Rigidbody* rb : bodies_) rb->world_ = nullptr;
}

void PhysicsWorld::Add(Collider* c) {
  c->world_ = this;
  c->slot_ = uint32_t(colliders_.size());
  c->serial_ = NextSerial();
  colliders_.push_back(c);
  sweep_dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  uint32_t slot = c->slot_;
  Collider* last = colliders_.back();
  colliders_[slot] = last;
  last->slot_ = slot;
  colliders_.pop_back();
  c->world_ = nullptr;
  sweep_dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody* rb) {
  rb->world_ = this;
  rb->slot_ = uint32_t(bodies_.size());
  bodies_.push_back(rb);
  BodyChanged();
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  uint32_t slot = rb->slot_;
  Rigidbody* last = bodies_.back();
  bodies_[slot] = last;
  last->slot_ = slot;
  bodies_.pop_back();
  rb->world_ = nullptr;
  BodyChanged();
}

void PhysicsWorld::Clear() {
  pairs_.clear();
  events_.clear();
  ++delivery_generation_;
}

// [SECTION] step: bodies, proxies, sort and sweep, pair diff

void PhysicsWorld::Step(float dt) {
  ++step_serial_;
  events_.clear();
  stats_ = {};
  MoveBodies(dt);
  BuildProxies();
  SortAndSweep();
  CollectEvents();
}

void PhysicsWorld::MoveBodies(float dt) {
  // Step runs no game code, so the list cannot change while we walk it.
  for (Rigidbody* rb : bodies_) {
    if (!rb->is_active_and_enabled() || rb->destroy_pending()) continue;
    Transform* t = rb->transform();
    if (!rb->is_kinematic_) {
      Vec3 dv = rb->force_ * (dt / std::max(rb->mass_, Rigidbody::kMinimumMass));
      if (rb->use_gravity_) dv += gravity_ * dt;
      rb->velocity_ += dv;
      if (!rb->position_requested_ && rb->velocity_ != Vec3(0.f))
        t->set_position(t->position() + rb->velocity_ * dt);
    }
    rb->force_ = Vec3(0.f);
    if (rb->position_requested_) t->set_position(rb->requested_position_);
    if (rb->rotation_requested_) t->set_rotation(rb->requested_rotation_);
    rb->position_requested_ = false;
    rb->rotation_requested_ = false;
  }
}

void PhysicsWorld::BuildProxies() {
  proxies_.resize(colliders_.size());
  for (size_t slot = 0; slot < colliders_.size(); ++slot) {
    Collider* c = colliders_[slot];
    Proxy& p = proxies_[slot];
    p.takes_part = c->takes_part();
    if (!p.takes_part) continue;
    MakeWorldShape(*c, &p.shape);
    p.object = c->game_object();
    p.is_trigger = c->is_trigger_;
    ++stats_.colliders;
  }
}

void PhysicsWorld::SortAndSweep() {
  // Sweep along the axis where the bounds centres spread most: along a road that is the road.
  double sum[3] = {0, 0, 0}, sum_sq[3] = {0, 0, 0};
  int n = 0;
  for (const Proxy& p : proxies_) {
    if (!p.takes_part) continue;
    Vec3 c = p.shape.bounds.center();
    for (int i = 0; i < 3; ++i) {
      sum[i] += c[i];
      sum_sq[i] += double(c[i]) * c[i];
    }
    ++n;
  }
  int axis = sweep_axis_;
  if (n > 1) {
    double best = -1;
    for (int i = 0; i < 3; ++i) {
      double var = sum_sq[i] / n - (sum[i] / n) * (sum[i] / n);
      // Keep the current axis unless another is clearly better, so the order stays warm.
      if (i == sweep_axis_) var *= 1.25;
      if (var > best) {
        best = var;
        axis = i;
      }
    }
  }
  if (axis != sweep_axis_) {
    sweep_axis_ = axis;
    sweep_dirty_ = true;
  }
  if (sweep_dirty_) {
    sweep_.resize(colliders_.size());
    for (uint32_t slot = 0; slot < sweep_.size(); ++slot) sweep_[slot].slot = slot;
  }
  for (SweepEntry& e : sweep_) {
    const Proxy& p = proxies_[e.slot];
    float lo = p.takes_part ? p.shape.bounds.min[axis] : kNoKey;
    e.min = std::isnan(lo) ? kNoKey : lo;
    e.max = p.takes_part ? p.shape.bounds.max[axis] : kNoKey;
    e.is_trigger = p.is_trigger;
  }
  if (sweep_dirty_) {
    std::sort(sweep_.begin(), sweep_.end(),
              [](const SweepEntry& a, const SweepEntry& b) { return a.min < b.min; });
    sweep_dirty_ = false;
  } else {
    // Bodies move little between steps: the last order is nearly sorted.
    for (size_t i = 1; i < sweep_.size(); ++i) {
      SweepEntry e = sweep_[i];
      size_t j = i;
      for (; j > 0 && sweep_[j - 1].min > e.min; --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = e;
    }
  }

  // Every pair needs a trigger, so a solid only meets the open triggers and a trigger meets
  // everything open. Entries are dropped from the open lists lazily, when next walked past.
  new_pairs_.clear();
  open_triggers_.clear();
  open_solids_.clear();
  auto meet = [this](std::vector<SweepEntry>& open, const SweepEntry& e) {
    for (size_t k = 0; k < open.size();) {
      if (open[k].max < e.min) {
        open[k] = open.back();
        open.pop_back();
        continue;
      }
      TestPair(open[k].slot, e.slot);
      ++k;
    }
  };
  for (const SweepEntry& e : sweep_) {
    if (e.min == kNoKey) break;
    meet(open_triggers_, e);
    if (e.is_trigger) {
      meet(open_solids_, e);
      open_triggers_.push_back(e);
    } else {
      open_solids_.push_back(e);
    }
  }
  stats_.pairs = int(new_pairs_.size());
}

void PhysicsWorld::TestPair(uint32_t slot_a, uint32_t slot_b) {
  const Proxy& pa = proxies_[slot_a];
  const Proxy& pb = proxies_[slot_b];
  if (!pa.shape.bounds.Intersects(pb.shape.bounds)) return;
  ++stats_.candidate_pairs;
  if (pa.object == pb.object) return;
  if (!ShapesOverlap(pa.shape, pb.shape)) return;
  Collider* ca = colliders_[slot_a];
  Collider* cb = colliders_[slot_b];
  Rigidbody* ra = BodyOf(ca);
  Rigidbody* rb = BodyOf(cb);
  if (ra == rb) return;  // both without a body, or parts of one body
  if (ca->serial_ > cb->serial_) std::swap(ca, cb);
  new_pairs_.push_back(Pair{PairKey(ca->serial_, cb->serial_), ca, cb});
}

Rigidbody* PhysicsWorld::BodyOf(Collider* c) {
  // A root object's body can only be its own, which joins, leaves or toggles through hooks that
  // bump the epoch; deeper objects may be re-parented without notice, so they look again.
  const bool root = c->game_object()->transform()->parent() == nullptr;
  if (root && c->body_cache_epoch_ == body_epoch_ &&
      (!c->body_cache_ || !c->body_cache_->destroy_pending()))
    return c->body_cache_;
  // No game code runs while one step tests its pairs, so a deeper object's body holds for it.
  if (!root && c->body_cache_step_ == step_serial_) return c->body_cache_;
  Rigidbody* rb = c->attached_rigidbody();
  c->body_cache_ = rb;
  c->body_cache_epoch_ = root ? body_epoch_ : 0;
  c->body_cache_step_ = step_serial_;
  return rb;
}

bool PhysicsWorld::StillInSession(const Handle<Collider>& h, uint32_t serial) const {
  Collider* c = h.get();
  return c && c->world_ == this && c->serial_ == serial && c->takes_part();
}

void PhysicsWorld::CollectEvents() {
  std::sort(new_pairs_.begin(), new_pairs_.end(),
            [](const Pair& a, const Pair& b) { return a.key < b.key; });
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < new_pairs_.size()) {
    if (j == new_pairs_.size() || (i < pairs_.size() && pairs_[i].key < new_pairs_[j].key)) {
      // Gone. Only a pair whose colliders both still take part, in the same session, exits;
      // one that left by disable, deactivation or destruction goes silently.
      const Pair& p = pairs_[i++];
      uint32_t sa = LowSerial(p.key), sb = HighSerial(p.key);
      if (StillInSession(p.a, sa) && StillInSession(p.b, sb)) {
        events_.push_back(TriggerEvent{p.a, p.b, sa, sb, false});
        ++stats_.exits;
      }
    } else if (i == pairs_.size() || new_pairs_[j].key < pairs_[i].key) {
      const Pair& p = new_pairs_[j++];
      events_.push_back(TriggerEvent{p.a, p.b, LowSerial(p.key), HighSerial(p.key), true});
      ++stats_.enters;
    } else {
      ++i;
      ++j;
    }
  }
  pairs_.swap(new_pairs_);
}

// [SECTION] delivery

void PhysicsWorld::DeliverEvents() {
  std::vector<TriggerEvent> batch;
  batch.swap(events_);
  const uint64_t generation = delivery_generation_;
  for (size_t i = 0; i < batch.size() && generation == delivery_generation_; ++i) {
    TriggerEvent e = batch[i];
    Deliver(e);
  }
  if (events_.empty()) {  // keep the buffer's capacity for the next step
    batch.clear();
    events_.swap(batch);
  }
}

void PhysicsWorld::Deliver(const TriggerEvent& e) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = (side == 0 ? e.a : e.b).get();
    Collider* other = (side == 0 ? e.b : e.a).get();
    if (!self || !other) return;
    GameObject* go = self->game_object();
    // By index and re-checked before every call: handlers may add components, or switch off
    // either collider, which ends this event and that collider's later ones.
    for (size_t k = 0; k < go->components().size(); ++k) {
      if (!StillInSession(e.a, e.serial_a) || !StillInSession(e.b, e.serial_b)) return;
      Component* c = go->components()[k].get();
      if (!c->is_active_and_enabled() || c->destroy_pending()) continue;
      if (e.enter)
        CallHook(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
      else
        CallHook(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
  }
}

// [SECTION] ray casts

bool PhysicsWorld::Raycast(const Ray& ray, float max_distance, int layer_mask,
                           RaycastHit* hit) const {
  float len = glm::length(ray.direction);
  if (!(len > 0.f) || !std::isfinite(len) || !(max_distance >= 0.f)) return false;
  const Vec3 dir = ray.direction / len;
  const uint32_t mask = uint32_t(layer_mask);
  float best = max_distance;
  bool found = false;
  for (Collider* c : colliders_) {
    int layer = c->game_object()->layer();
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
    if (!c->takes_part()) continue;
    WorldShape shape = MakeWorldShape(*c);
    if (!RayHitsBounds(shape.bounds, ray.origin, dir, best)) continue;
    float t;
    Vec3 normal;
    if (!RaycastShape(shape, ray.origin, dir, best, &t, &normal)) continue;
    if (found && t >= best) continue;
    best = t;
    found = true;
    if (hit) *hit = RaycastHit{c, ray.origin + dir * t, t, normal};
  }
  return found;
}

bool Physics::Raycast(const Ray& ray, float max_distance, int layer_mask, RaycastHit* hit) {
  return Ctx().physics->Raycast(ray, max_distance, layer_mask, hit);
}

}  // namespace eng
