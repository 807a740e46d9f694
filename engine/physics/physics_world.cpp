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
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"

namespace eng {

// What a step knows of a collider beyond its sweep entry, by slot and kept across steps. The
// shape is made again when the transform's pose version or the collider's fields move on (ray
// casts use it too); the body is looked up again whenever anything could have given the
// collider another one.
struct PhysicsWorld::Proxy {
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  ObjectId id;
  uint32_t serial = 0;
  uint32_t pose_version = 0;
  uint32_t shape_version = 0;
  bool shape_valid = false;
  bool body_known = false;
};

namespace {
constexpr float kNoKey = std::numeric_limits<float>::infinity();
// Layers outside 0..31 are not in the matrix: they meet everything.
constexpr uint64_t kOutsideMatrix = uint64_t(1) << 32;

uint64_t PairKey(uint32_t low, uint32_t high) { return (uint64_t(low) << 32) | high; }
uint32_t LowSerial(uint64_t key) { return uint32_t(key >> 32); }
uint32_t HighSerial(uint64_t key) { return uint32_t(key & 0xffffffffu); }
uint64_t HashKey(uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }

// The sweep axis is chosen again this often (in steps).
constexpr int kAxisEvery = 8;

bool HasNan(const Aabb& b) {
  for (int i = 0; i < 3; ++i)
    if (std::isnan(b.min[i]) || std::isnan(b.max[i])) return true;
  return false;
}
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
  proxies_.emplace_back();
  shapes_.emplace_back();
  membership_changed_ = true;
  sweep_dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  uint32_t slot = c->slot_;
  Collider* last = colliders_.back();
  colliders_[slot] = last;
  proxies_[slot] = proxies_.back();
  shapes_[slot] = shapes_.back();
  last->slot_ = slot;
  colliders_.pop_back();
  proxies_.pop_back();
  shapes_.pop_back();
  c->world_ = nullptr;
  membership_changed_ = true;
  sweep_dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody* rb) {
  rb->world_ = this;
  rb->slot_ = uint32_t(bodies_.size());
  bodies_.push_back(rb);
  WakeBody(rb);
  BodyChanged();
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  uint32_t slot = rb->slot_;
  Rigidbody* last = bodies_.back();
  bodies_[slot] = last;
  last->slot_ = slot;
  bodies_.pop_back();
  if (rb->awake_) {
    awake_bodies_.erase(std::find(awake_bodies_.begin(), awake_bodies_.end(), rb));
    rb->awake_ = false;
  }
  rb->world_ = nullptr;
  BodyChanged();
}

void PhysicsWorld::Clear() {
  pairs_.clear();
  pair_seen_.clear();
  std::fill(pair_table_.begin(), pair_table_.end(), 0u);
  events_.clear();
  ++delivery_generation_;
}

// [SECTION] step: bodies, proxies, sort and sweep, pair diff

void PhysicsWorld::Step(float dt) {
  ++step_count_;
  events_.clear();
  stats_ = {};
  MoveBodies(dt);
  ChooseAxis();
  UpdateEntries();
  Sweep();
  CollectEvents();
}

void PhysicsWorld::MoveBodies(float dt) {
  // Step runs no game code, so the list cannot change while we walk it. A disabled or inactive
  // body stays on it: its requests wait for it.
  size_t kept = 0;
  for (Rigidbody* rb : awake_bodies_) {
    if (!rb->is_active_and_enabled() || rb->destroy_pending()) {
      awake_bodies_[kept++] = rb;
      continue;
    }
    if (rb->is_kinematic_ && !rb->position_requested_ && !rb->rotation_requested_) {
      rb->force_ = Vec3(0.f);  // dropped: a kinematic body only follows its transform
      rb->awake_ = false;
      continue;
    }
    if (!rb->is_kinematic_)
      awake_bodies_[kept++] = rb;
    else
      rb->awake_ = false;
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
  awake_bodies_.resize(kept);
}

void PhysicsWorld::ChooseAxis() {
  // Sweep along the axis where the bounds centres spread most: along a road that is the road.
  // The axis decides how fast the sweep is, never what it finds, so it is chosen every few
  // steps from the entries as the last step left them.
  if (axis_countdown_-- > 0) return;
  axis_countdown_ = kAxisEvery - 1;
  const int a = sweep_axis_, u = (a + 1) % 3, v = (a + 2) % 3;
  double sum[3] = {0, 0, 0}, sum_sq[3] = {0, 0, 0};
  int n = 0;
  for (const SweepEntry& e : sweep_) {
    if (e.min == kNoKey) continue;
    double c[3];
    c[a] = 0.5 * (double(e.min) + e.max);
    c[u] = 0.5 * (double(e.lo[0]) + e.hi[0]);
    c[v] = 0.5 * (double(e.lo[1]) + e.hi[1]);
    for (int i = 0; i < 3; ++i) {
      sum[i] += c[i];
      sum_sq[i] += c[i] * c[i];
    }
    ++n;
  }
  if (n < 2) return;
  int axis = a;
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    double var = sum_sq[i] / n - (sum[i] / n) * (sum[i] / n);
    // Keep the current axis unless another is clearly better, so the order stays warm.
    if (i == a) var *= 1.25;
    if (var > best) {
      best = var;
      axis = i;
    }
  }
  if (axis != a) {
    sweep_axis_ = axis;
    sweep_dirty_ = true;
  }
}

void PhysicsWorld::UpdateEntries() {
  // Who takes part, and as what, only changes with SceneChanges (or colliders joining and
  // leaving); in a still scene an entry only looks at its transform's pose version.
  const bool refresh = membership_changed_ || SceneChanges::count() != changes_seen_;
  if (refresh) {
    membership_changed_ = false;
    changes_seen_ = SceneChanges::count();
    BodyChanged();
  }
  const bool bodies_stale = body_epoch_ != body_epoch_seen_;
  body_epoch_seen_ = body_epoch_;
  const bool rebuild = sweep_dirty_;
  if (rebuild) {
    sweep_.assign(colliders_.size(), SweepEntry{});
    for (uint32_t slot = 0; slot < sweep_.size(); ++slot) sweep_[slot].slot = slot;
  }
  const bool full = refresh || rebuild;
  const int axis = sweep_axis_, u = (axis + 1) % 3, v = (axis + 2) % 3;
  int taking_part = 0, shapes_made = 0;
  for (SweepEntry& e : sweep_) {
    const uint32_t slot = e.slot;
    if (full) {
      Collider* c = colliders_[slot];
      e.takes_part = c->takes_part();
      if (e.takes_part) {
        Proxy& p = proxies_[slot];
        GameObject* go = c->game_object();
        p.object = go;
        p.id = c->id();
        p.serial = c->serial_;
        if (p.shape_version != c->shape_version_) p.shape_valid = false;
        e.transform = go->transform();
        e.pose_version = p.pose_version;
        e.shape_valid = p.shape_valid;
        e.is_trigger = c->is_trigger_;
        const int layer = go->layer();
        if (LayerMatrix::InRange(layer)) {
          e.layer_bit = uint64_t(1) << layer;
          e.meets = go->scene()->layer_matrix().Mask(layer) | kOutsideMatrix;
        } else {
          e.layer_bit = kOutsideMatrix;
          e.meets = ~uint64_t(0);
        }
      }
    }
    if (!e.takes_part) {
      e.min = e.max = kNoKey;
      continue;
    }
    ++taking_part;
    if (bodies_stale) proxies_[slot].body_known = false;
    const bool moved = !e.shape_valid || e.pose_version != e.transform->pose_version();
    if (moved) {
      const Collider* c = colliders_[slot];
      Proxy& p = proxies_[slot];
      UpdateWorldShape(*c, *e.transform, !p.shape_valid, &shapes_[slot]);
      p.pose_version = e.pose_version = e.transform->pose_version();
      p.shape_version = c->shape_version_;
      p.shape_valid = e.shape_valid = true;
      ++shapes_made;
    }
    if (moved || full) {
      const Aabb& b = shapes_[slot].bounds;
      // Bounds with a NaN intersect nothing: such a collider sits out until it moves.
      if (HasNan(b)) {
        e.min = e.max = kNoKey;
        continue;
      }
      e.min = b.min[axis];
      e.max = b.max[axis];
      e.lo[0] = b.min[u];
      e.hi[0] = b.max[u];
      e.lo[1] = b.min[v];
      e.hi[1] = b.max[v];
    }
  }
  stats_.colliders = taking_part;
  stats_.shapes_updated = shapes_made;

  if (rebuild) {
    std::sort(sweep_.begin(), sweep_.end(),
              [](const SweepEntry& a, const SweepEntry& b) { return a.min < b.min; });
    sweep_dirty_ = false;
  } else {
    // Bodies move little between steps: the last order is nearly sorted.
    for (size_t i = 1; i < sweep_.size(); ++i) {
      if (!(sweep_[i - 1].min > sweep_[i].min)) continue;
      SweepEntry e = sweep_[i];
      size_t j = i;
      for (; j > 0 && sweep_[j - 1].min > e.min; --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = e;
    }
  }
}

inline void PhysicsWorld::Meet(std::vector<uint32_t>& open, const SweepEntry& e) {
  // Every open entry starts at or before e along the sweep axis; those still reaching it overlap
  // it there, so only the other two axes are left to test.
  for (size_t k = 0; k < open.size();) {
    const SweepEntry& o = sweep_[open[k]];
    if (o.max < e.min) {
      open[k] = open.back();
      open.pop_back();
      continue;
    }
    if ((o.meets & e.layer_bit) && (e.meets & o.layer_bit) && o.lo[0] <= e.hi[0] &&
        e.lo[0] <= o.hi[0] && o.lo[1] <= e.hi[1] && e.lo[1] <= o.hi[1])
      TestPair(o.slot, e.slot);
    ++k;
  }
}

void PhysicsWorld::Sweep() {
  // Every pair needs a trigger, so a solid only meets the open triggers and a trigger meets
  // everything open. Entries are dropped from the open lists lazily, when next walked past.
  new_pairs_.clear();
  open_triggers_.clear();
  open_solids_.clear();
  for (uint32_t i = 0; i < sweep_.size(); ++i) {
    const SweepEntry& e = sweep_[i];
    if (e.min == kNoKey) break;
    if (!open_triggers_.empty()) Meet(open_triggers_, e);
    if (e.is_trigger) {
      if (!open_solids_.empty()) Meet(open_solids_, e);
      open_triggers_.push_back(i);
    } else {
      open_solids_.push_back(i);
    }
  }
  stats_.pairs = int(new_pairs_.size());
}

void PhysicsWorld::TestPair(uint32_t slot_a, uint32_t slot_b) {
  const Proxy& pa = proxies_[slot_a];
  const Proxy& pb = proxies_[slot_b];
  ++stats_.candidate_pairs;
  if (pa.object == pb.object) return;
  if (BodyOf(slot_a) == BodyOf(slot_b)) return;  // both without a body, or parts of one body
  if (!ShapesOverlap(shapes_[slot_a], shapes_[slot_b])) return;
  if (pa.serial < pb.serial)
    new_pairs_.push_back(Pair{PairKey(pa.serial, pb.serial), pa.id, pb.id});
  else
    new_pairs_.push_back(Pair{PairKey(pb.serial, pa.serial), pb.id, pa.id});
}

Rigidbody* PhysicsWorld::BodyOf(uint32_t slot) {
  // Known until anything could have given the collider another body; no game code runs while
  // one step tests its pairs.
  Proxy& p = proxies_[slot];
  if (!p.body_known) {
    p.body = colliders_[slot]->attached_rigidbody();
    p.body_known = true;
  }
  return p.body;
}

bool PhysicsWorld::StillInSession(ObjectId id, uint32_t serial) const {
  auto* c = static_cast<Collider*>(registry::Resolve(id));
  return c && c->world_ == this && c->serial_ == serial && c->takes_part();
}

size_t PhysicsWorld::FindPair(uint64_t key) const {
  if (pair_table_.empty()) return pairs_.size();
  const size_t mask = pair_table_.size() - 1;
  for (size_t h = HashKey(key) >> 32 & mask;; h = (h + 1) & mask) {
    const uint32_t entry = pair_table_[h];
    if (entry == 0) return pairs_.size();
    if (entry <= pairs_.size() && pairs_[entry - 1].key == key) return entry - 1;
  }
}

void PhysicsWorld::CollectEvents() {
  // A pair found again is looked up in a hash of the last step's pairs; what is left unfound
  // there has gone. Events go out in key order (serials: when the colliders were enabled).
  const uint64_t stamp = step_count_;
  for (const Pair& p : new_pairs_) {
    const size_t i = FindPair(p.key);
    if (i < pairs_.size()) {
      pair_seen_[i] = stamp;
    } else {
      events_.push_back(TriggerEvent{p.key, p.a, p.b, true});
      ++stats_.enters;
    }
  }
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (pair_seen_[i] == stamp) continue;
    // Gone. Only a pair whose colliders both still take part, in the same session, exits; one
    // that left by disable, deactivation or destruction goes silently.
    const Pair& p = pairs_[i];
    if (StillInSession(p.a, LowSerial(p.key)) && StillInSession(p.b, HighSerial(p.key))) {
      events_.push_back(TriggerEvent{p.key, p.a, p.b, false});
      ++stats_.exits;
    }
  }
  std::sort(events_.begin(), events_.end(),
            [](const TriggerEvent& a, const TriggerEvent& b) { return a.key < b.key; });

  pairs_.swap(new_pairs_);
  pair_seen_.assign(pairs_.size(), 0);
  size_t capacity = 16;
  while (capacity < pairs_.size() * 2) capacity *= 2;
  pair_table_.assign(capacity, 0u);
  const size_t mask = capacity - 1;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    size_t h = HashKey(pairs_[i].key) >> 32 & mask;
    while (pair_table_[h] != 0) h = (h + 1) & mask;
    pair_table_[h] = uint32_t(i + 1);
  }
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
    auto* self = static_cast<Collider*>(registry::Resolve(side == 0 ? e.a : e.b));
    auto* other = static_cast<Collider*>(registry::Resolve(side == 0 ? e.b : e.a));
    if (!self || !other) return;
    GameObject* go = self->game_object();
    // By index and re-checked before every call: handlers may add components, or switch off
    // either collider, which ends this event and that collider's later ones.
    for (size_t k = 0; k < go->components().size(); ++k) {
      if (!StillInSession(e.a, LowSerial(e.key)) || !StillInSession(e.b, HighSerial(e.key))) return;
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
  WorldShape fresh;
  for (size_t slot = 0; slot < colliders_.size(); ++slot) {
    Collider* c = colliders_[slot];
    int layer = c->game_object()->layer();
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
    if (!c->takes_part()) continue;
    // The shape the last step made, while the pose and fields it came from are unchanged.
    const Proxy& p = proxies_[slot];
    const WorldShape* shape = &shapes_[slot];
    if (!p.shape_valid || p.pose_version != c->transform()->pose_version() ||
        p.shape_version != c->shape_version_) {
      MakeWorldShape(*c, &fresh);
      shape = &fresh;
    }
    if (!RayHitsBounds(shape->bounds, ray.origin, dir, best)) continue;
    float t;
    Vec3 normal;
    if (!RaycastShape(*shape, ray.origin, dir, best, &t, &normal)) continue;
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
