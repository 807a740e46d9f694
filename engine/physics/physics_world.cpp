// PhysicsWorld: body integration, trigger pair detection and delivery, ray casts.
//
// [SECTION] membership
// [SECTION] step: bodies, proxies, sort and sweep, pair diff
// [SECTION] delivery
// [SECTION] ray casts
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/context.h"
#include "engine/physics/contacts.h"
#include "engine/physics/shapes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"

namespace eng {

// What a step knows of a collider beyond its sweep entry and shape, by slot and kept across
// steps. The body is looked up again whenever anything could have given the collider another.
struct PhysicsWorld::Proxy {
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  ObjectId id;
  uint32_t serial = 0;
  bool body_known = false;
};

namespace {
constexpr float kNoKey = std::numeric_limits<float>::infinity();
// Layers outside 0..31 are not in the matrix: they meet everything.
constexpr uint64_t kOutsideMatrix = uint64_t(1) << 32;

uint64_t PairKey(uint32_t low, uint32_t high) { return (uint64_t(low) << 32) | high; }
uint32_t LowSerial(uint64_t key) { return uint32_t(key >> 32); }
uint32_t HighSerial(uint64_t key) { return uint32_t(key & 0xffffffffu); }

// How many entries ahead the update asks for transforms and shapes.
constexpr size_t kPrefetchAhead = 8;
constexpr int kNextAxis[3] = {1, 2, 0};

// The sweep's view of an axis-aligned box: along `Axis`, then the two after it.
template <int Axis, class Out>
inline void SetBounds(const Aabb& b, Out* e) {
  constexpr int u = kNextAxis[Axis], v = kNextAxis[u];
  e->min = b.min[Axis];
  e->max = b.max[Axis];
  e->lo[0] = b.min[u];
  e->hi[0] = b.max[u];
  e->lo[1] = b.min[v];
  e->hi[1] = b.max[v];
}
// Sweep lists: one per layer and one for layers outside the matrix, for triggers then solids.
constexpr int kOutsideGroup = LayerMatrix::kLayers;
constexpr int kGroups = LayerMatrix::kLayers + 1;
int ListIndex(int group, bool trigger) { return trigger ? group : kGroups + group; }
// The sweep axis is chosen again this often (in steps).
constexpr int kAxisEvery = 32;

}  // namespace

// [SECTION] membership

PhysicsWorld::PhysicsWorld() : lists_(2 * kGroups) {
  for (int i = 0; i < 2 * kGroups; ++i) {
    SweepList& list = lists_[size_t(i)];
    list.trigger = i < kGroups;
    const int group = i % kGroups;
    list.layer_bit = group == kOutsideGroup ? kOutsideMatrix : uint64_t(1) << group;
  }
}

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
  watch_.emplace_back();
  frame_keys_.emplace_back();
  bounds_.emplace_back();
  shapes_.emplace_back();
  membership_changed_ = true;
  sweep_dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  uint32_t slot = c->slot_;
  Collider* last = colliders_.back();
  colliders_[slot] = last;
  proxies_[slot] = proxies_.back();
  watch_[slot] = watch_.back();
  frame_keys_[slot] = frame_keys_.back();
  bounds_[slot] = bounds_.back();
  shapes_[slot] = shapes_.back();
  last->slot_ = slot;
  colliders_.pop_back();
  proxies_.pop_back();
  watch_.pop_back();
  frame_keys_.pop_back();
  bounds_.pop_back();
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
  // Only the colliders at and below its object can have it, and only those already here knew a
  // body (a collider joining later looks its own up).
  ForgetBodiesBelow(rb->game_object());
}

void PhysicsWorld::ForgetBodiesBelow(const GameObject* go) {
  for (size_t i = 0; i < go->components().size(); ++i)
    if (Collider* c = go->ComponentAs<Collider>(i); c && c->world_ == this)
      proxies_[c->slot_].body_known = false;
  for (const Transform* child : go->transform()->children())
    ForgetBodiesBelow(child->game_object());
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
  // No collider keeps it: it goes with its object, whose colliders go too, or by its own destroy
  // or a re-parenting, which SceneChanges::relations counts.
  rb->world_ = nullptr;
}

void PhysicsWorld::Clear() {
  pairs_.clear();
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
  UpdateBounds();
  Sweep();
  CollectExits();
  // Delivery order: by key, that is by when the colliders were last enabled. A step usually has
  // a few, nearly in order.
  auto by_key = [](const TriggerEvent& a, const TriggerEvent& b) { return a.key < b.key; };
  if (events_.size() > 32) {
    std::sort(events_.begin(), events_.end(), by_key);
    return;
  }
  for (size_t i = 1; i < events_.size(); ++i) {
    const TriggerEvent e = events_[i];
    size_t j = i;
    for (; j > 0 && by_key(e, events_[j - 1]); --j) events_[j] = events_[j - 1];
    events_[j] = e;
  }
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
    if (!rb->is_kinematic_ && rb->solid_contacts_ && !rb->position_requested_)
      ResolveContacts(rb, dt);
    rb->force_ = Vec3(0.f);
    if (rb->position_requested_) t->set_position(rb->requested_position_);
    if (rb->rotation_requested_) t->set_rotation(rb->requested_rotation_);
    rb->position_requested_ = false;
    rb->rotation_requested_ = false;
  }
  awake_bodies_.resize(kept);
}

void PhysicsWorld::ResolveContacts(Rigidbody* rb, float dt) {
  // A few bodies opt in, so a plain walk over the colliders, cut short by the bounds, is enough.
  GameObject* go = rb->game_object();
  Transform* t = rb->transform();
  for (size_t i = 0; i < go->components().size(); ++i) {
    auto* own = go->ComponentAs<Collider>(i);
    if (!own || own->is_trigger() || !own->takes_part()) continue;
    for (Collider* other : colliders_) {
      if (other->is_trigger() || other->shape_kind() != ShapeKind::kBox || !other->takes_part())
        continue;
      const Rigidbody* body = other->attached_rigidbody();
      if (body && (body == rb || !body->is_kinematic_)) continue;
      const WorldShape mine = MakeWorldShape(*own);
      const WorldShape fixed = MakeWorldShape(*other);
      if (!mine.bounds().Intersects(fixed.bounds())) continue;
      Vec3 push;
      if (!ContactPush(mine, fixed, &push)) continue;
      const float len = glm::length(push);
      if (len <= 0.f) continue;
      t->set_position(t->position() + push);
      rb->velocity_ = ContactVelocity(rb->velocity_, push / len, dt);
    }
  }
}

void PhysicsWorld::ChooseAxis() {
  // Sweep along the axis where the bounds centres spread most: along a road that is the road.
  // The axis decides how fast the sweep is, never what it finds, so it is chosen every few
  // steps from the bounds as the last step left them.
  if (axis_countdown_-- > 0) return;
  axis_countdown_ = kAxisEvery - 1;
  const int a = sweep_axis_, u = (a + 1) % 3, v = (a + 2) % 3;
  double sum[3] = {0, 0, 0}, sum_sq[3] = {0, 0, 0};
  int n = 0;
  for (const Bounds& b : bounds_) {
    if (b.min == kNoKey) continue;
    double c[3];
    c[a] = 0.5 * (double(b.min) + b.max);
    c[u] = 0.5 * (double(b.lo[0]) + b.hi[0]);
    c[v] = 0.5 * (double(b.lo[1]) + b.hi[1]);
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
    sweep_dirty_ = axis_changed_ = true;
  }
}

bool PhysicsWorld::ReadParticipation(uint32_t slot) {
  Collider* c = colliders_[slot];
  Watch& w = watch_[slot];
  w.takes_part = c->takes_part();
  if (!w.takes_part) return false;
  Proxy& p = proxies_[slot];
  GameObject* go = c->game_object();
  p.object = go;
  p.id = c->id();
  p.serial = c->serial_;
  WorldShape& shape = shapes_[slot];
  if (shape.fields_version != c->shape_version_) shape.valid = false;
  w.transform = go->transform();
  w.pose_version = shape.pose_version;
  w.shape_valid = shape.valid;
  Bounds& b = bounds_[slot];
  const int layer = go->layer();
  int group;
  if (LayerMatrix::InRange(layer)) {
    b.layer_bit = uint64_t(1) << layer;
    b.meets = go->scene()->layer_matrix().Mask(layer) | kOutsideMatrix;
    group = layer;
  } else {
    b.layer_bit = kOutsideMatrix;
    b.meets = ~uint64_t(0);
    group = kOutsideGroup;
  }
  const uint8_t list = uint8_t(ListIndex(group, c->is_trigger_));
  const bool moved_list = list != w.list;
  w.list = list;
  return moved_list;
}

inline __attribute__((always_inline)) void PhysicsWorld::PlaceBounds(uint32_t slot, bool moved) {
  Watch& w = watch_[slot];
  Aabb b;
  if (moved) {
    // The collider itself is read only when its fields or the frame changed.
    const Collider* c = colliders_[slot];
    WorldShape& shape = shapes_[slot];
    const bool fields_changed = !shape.valid;
    FrameKey& key = frame_keys_[slot];
    b = UpdateWorldShape(*c, *w.transform, fields_changed, &shape, &key.rotation, &key.scale);
    if (fields_changed) shape.fields_version = c->shape_version_;
    shape.pose_version = w.pose_version = w.transform->pose_version();
    shape.valid = w.shape_valid = true;
  } else {
    b = shapes_[slot].bounds();
  }
  Bounds& e = bounds_[slot];
  // Bounds with a NaN intersect nothing: such a collider sits out until it moves. (Shapes keep
  // min <= max unless a value is NaN.)
  if (!(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z)) {
    e.min = e.max = kNoKey;
  } else {
    // Fixed indexes per axis keep the bounds in registers.
    switch (sweep_axis_) {
      case 0:
        SetBounds<0>(b, &e);
        break;
      case 1:
        SetBounds<1>(b, &e);
        break;
      default:
        SetBounds<2>(b, &e);
        break;
    }
  }
}

void PhysicsWorld::UpdateBounds() {
  // Who takes part, and as what, only changes with SceneChanges (or colliders joining and
  // leaving); in a still scene a collider costs a look at its transform's pose version.
  const bool refresh = membership_changed_ || SceneChanges::count() != changes_seen_;
  refreshed_ = refresh;
  if (refresh) {
    membership_changed_ = false;
    changes_seen_ = SceneChanges::count();
  }
  if (SceneChanges::relations() != relations_seen_) {
    relations_seen_ = SceneChanges::relations();
    BodyChanged();
  }
  const bool bodies_stale = body_epoch_ != body_epoch_seen_;
  body_epoch_seen_ = body_epoch_;
  bool relist = sweep_dirty_;
  const bool full = refresh || sweep_dirty_;
  int taking_part = 0;
  const uint32_t n = uint32_t(colliders_.size());
  // First which colliders moved: independent loads, so the scattered transforms are fetched
  // side by side. Then the moved ones' shapes, in slot order.
  moved_.resize(n);
  uint32_t* moved = moved_.data();
  uint32_t moved_count = 0;
  if (!full && !bodies_stale) {
    // The usual step: nothing but poses changed. A collider sitting out kept its bounds.
    for (uint32_t slot = 0; slot < n; ++slot) {
      const Watch& w = watch_[slot];
      if (!w.takes_part) continue;
      ++taking_part;
      moved[moved_count] = slot;
      moved_count += !w.shape_valid | (w.pose_version != w.transform->pose_version());
    }
  }
  for (uint32_t slot = 0; slot < n && (full || bodies_stale); ++slot) {
    if (refresh && ReadParticipation(slot)) relist = true;
    const Watch& w = watch_[slot];
    if (!w.takes_part) {
      bounds_[slot].min = bounds_[slot].max = kNoKey;
      continue;
    }
    ++taking_part;
    if (bodies_stale) proxies_[slot].body_known = false;
    const bool changed = !w.shape_valid || w.pose_version != w.transform->pose_version();
    // Kept bounds hold unless they are on the old axis or the collider sat out.
    if (!changed && (axis_changed_ || bounds_[slot].min == kNoKey)) PlaceBounds(slot, false);
    moved[moved_count] = slot;
    moved_count += changed;
  }
  for (uint32_t i = 0; i < moved_count; ++i) {
    if (i + kPrefetchAhead < moved_count) {
      const WorldShape* ahead = &shapes_[moved[i + kPrefetchAhead]];
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64, 1);
    }
    PlaceBounds(moved[i], true);
  }
  stats_.colliders = taking_part;
  stats_.shapes_updated = int(moved_count);
  moved_count_ = moved_count;
  axis_changed_ = false;
  // A step that read participation may also have re-placed or set aside colliders that did not
  // move: its sort reads every key's bounds.
  SortLists(relist, full || bodies_stale);
}

void PhysicsWorld::SortLists(bool rebuild, bool refresh) {
  if (rebuild) {
    // Colliders joined, left, changed layer or between trigger and solid, or the axis changed.
    for (SweepList& list : lists_) list.keys.clear();
    for (uint32_t slot = 0; slot < colliders_.size(); ++slot)
      lists_[watch_[slot].list].keys.push_back(Key{bounds_[slot], slot});
    sweep_dirty_ = false;
  }
  key_pos_.resize(colliders_.size());
  if (!rebuild && !refresh) {
    // Only the moved colliders' bounds changed: their keys are found by slot, and a list none of
    // them is in stays as it was.
    for (uint32_t i = 0; i < moved_count_; ++i) {
      const uint32_t slot = moved_[i];
      SweepList& list = lists_[watch_[slot].list];
      static_cast<Bounds&>(list.keys[key_pos_[slot]]) = bounds_[slot];
      list.moved = true;
    }
  }
  if (rebuild) {
    used_lists_.clear();
    for (uint32_t l = 0; l < lists_.size(); ++l)
      if (!lists_[l].keys.empty()) used_lists_.push_back(l);
  }
  for (uint32_t l : used_lists_) {
    SweepList& list = lists_[l];
    const bool still = !rebuild && !refresh && !list.moved;
    list.moved = false;
    if (still) continue;
    Key* keys = list.keys.data();
    const size_t count = list.keys.size();
    if (rebuild) {
      std::sort(keys, keys + count, [](const Key& x, const Key& y) { return x.min < y.min; });
      for (size_t i = 0; i < count; ++i) key_pos_[keys[i].slot] = uint32_t(i);
    } else {
      // Bodies move little between steps: the last order is nearly sorted.
      for (size_t i = 0; i < count; ++i) {
        if (refresh) static_cast<Bounds&>(keys[i]) = bounds_[keys[i].slot];
        if (i == 0 || !(keys[i - 1].min > keys[i].min)) continue;
        const Key moving = keys[i];
        size_t j = i;
        for (; j > 0 && keys[j - 1].min > moving.min; --j) {
          keys[j] = keys[j - 1];
          key_pos_[keys[j].slot] = uint32_t(j);
        }
        keys[j] = moving;
        key_pos_[moving.slot] = uint32_t(j);
      }
    }
    // Those sitting out sort last. How far the rest reach, and (only changing with layers or
    // participation) what they meet.
    size_t n = count;
    while (n > 0 && keys[n - 1].min == kNoKey) --n;
    list.taking = n;
    list.reach.resize(n);
    float reach = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < n; ++i) list.reach[i] = reach = std::max(reach, keys[i].max);
    if (rebuild || refresh) {
      list.meets = 0;
      for (size_t i = 0; i < n; ++i) list.meets |= keys[i].meets;
    }
  }
}

void PhysicsWorld::Sweep() {
  // Every pair needs a trigger. Colliders are listed by layer and kind, each list sorted by min
  // along the sweep axis; lists whose layers never meet are never swept against each other (a
  // crowd kept apart from itself costs nothing), and a list of triggers is swept against itself
  // and against every later list.
  candidate_count_ = 0;
  for (size_t i = 0; i < used_lists_.size(); ++i) {
    const SweepList& a = lists_[used_lists_[i]];
    if (!a.trigger || a.taking == 0) continue;
    if (a.meets & a.layer_bit) SweepWithin(a);
    for (size_t j = i + 1; j < used_lists_.size(); ++j) {
      const SweepList& b = lists_[used_lists_[j]];
      if (b.taking && (a.meets & b.layer_bit) && (b.meets & a.layer_bit)) SweepAgainst(a, b);
    }
  }
  stats_.candidate_pairs = int(candidate_count_);
  for (size_t i = 0; i < candidate_count_; ++i)
    TestPair(uint32_t(candidates_[i] >> 32), uint32_t(candidates_[i]));
}

inline void PhysicsWorld::Room(size_t more) {
  if (candidate_count_ + more > candidates_.size())
    candidates_.resize(2 * (candidate_count_ + more));
}

inline void PhysicsWorld::Check(const Bounds& x, uint32_t slot_x, const Key& y) {
  // The sweep axis overlap is known. No branch on the rest: which pairs pass is hard to predict,
  // so every one is written and only those passing are counted.
  const bool meet = int((x.meets & y.layer_bit) != 0) & int((y.meets & x.layer_bit) != 0) &
                    int(x.lo[0] <= y.hi[0]) & int(y.lo[0] <= x.hi[0]) & int(x.lo[1] <= y.hi[1]) &
                    int(y.lo[1] <= x.hi[1]);
  candidates_[candidate_count_] = (uint64_t(slot_x) << 32) | y.slot;
  candidate_count_ += meet;
}

void PhysicsWorld::SweepWithin(const SweepList& a) {
  // Each pair from the one that starts first.
  const Key* k = a.keys.data();
  const size_t n = a.taking;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t slot = k[i].slot;
    const float max = k[i].max;
    if (!(i + 1 < n && k[i + 1].min <= max)) continue;
    Room(n);
    const Bounds x = k[i];
    for (size_t j = i + 1; j < n && k[j].min <= max; ++j) Check(x, slot, k[j]);
  }
}

void PhysicsWorld::SweepAgainst(const SweepList& a, const SweepList& b) {
  // Each pair from a's side, once: b's colliders starting within its extent, then those starting
  // before it that still reach it (found backwards through b's running maximum of max, which no
  // earlier collider can beat once it falls short).
  const Key* ka = a.keys.data();
  const Key* kb = b.keys.data();
  const float* reach = b.reach.data();
  const size_t na = a.taking, nb = b.taking;
  size_t first = 0;
  for (size_t i = 0; i < na; ++i) {
    const uint32_t slot = ka[i].slot;
    const float min = ka[i].min, max = ka[i].max;
    while (first < nb && kb[first].min < min) ++first;
    // Most colliders meet nothing: find that out from the sorted lists alone.
    const bool any =
        int(first < nb && kb[first].min <= max) | int(first > 0 && reach[first - 1] >= min);
    if (!any) continue;
    Room(nb);
    const Bounds x = ka[i];
    for (size_t j = first; j < nb && kb[j].min <= max; ++j) Check(x, slot, kb[j]);
    for (size_t j = first; j > 0 && reach[j - 1] >= min; --j)
      if (kb[j - 1].max >= min) Check(x, slot, kb[j - 1]);
  }
}

void PhysicsWorld::TestPair(uint32_t slot_a, uint32_t slot_b) {
  const Proxy& pa = proxies_[slot_a];
  const Proxy& pb = proxies_[slot_b];
  if (pa.object == pb.object) return;
  if (BodyOf(slot_a) == BodyOf(slot_b)) return;  // both without a body, or parts of one body
  if (!ShapesOverlap(shapes_[slot_a], shapes_[slot_b])) return;
  if (pa.serial < pb.serial)
    Found(PairKey(pa.serial, pb.serial), pa.id, pb.id);
  else
    Found(PairKey(pb.serial, pa.serial), pb.id, pa.id);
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

// The pairs live across steps in pairs_ with a hash of their keys: a pair found again is marked
// seen, a new one is added and enters, and what is left unseen after the sweep has gone.

size_t PhysicsWorld::TableHome(uint64_t key) const {
  // Fibonacci hashing: the top bits of the product.
  return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - pair_table_bits_));
}

size_t PhysicsWorld::TablePosition(uint64_t key) const {
  const size_t mask = pair_table_.size() - 1;
  size_t h = TableHome(key);
  while (pair_table_[h] != 0 && pairs_[pair_table_[h] - 1].key != key) h = (h + 1) & mask;
  return h;
}

void PhysicsWorld::TableInsert(uint64_t key, uint32_t index) {
  if ((pairs_.size() + 1) * 2 > pair_table_.size()) {
    pair_table_bits_ = std::max(pair_table_bits_ + 1, 4);
    pair_table_.assign(size_t(1) << pair_table_bits_, 0u);
    for (uint32_t i = 0; i < pairs_.size(); ++i)
      if (i != index) pair_table_[TablePosition(pairs_[i].key)] = i + 1;
  }
  pair_table_[TablePosition(key)] = index + 1;
}

void PhysicsWorld::ErasePair(size_t index) {
  // Out of the table, closing the gap so that every later probe still finds its pair.
  const size_t mask = pair_table_.size() - 1;
  size_t hole = TablePosition(pairs_[index].key);
  for (size_t next = (hole + 1) & mask; pair_table_[next] != 0; next = (next + 1) & mask) {
    const size_t home = TableHome(pairs_[pair_table_[next] - 1].key);
    // The entry at `next` may fill the hole unless its home lies cyclically in (hole, next].
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    pair_table_[hole] = pair_table_[next];
    hole = next;
  }
  pair_table_[hole] = 0;
  // The last pair takes its place in the list.
  const size_t last = pairs_.size() - 1;
  if (index != last) {
    pair_table_[TablePosition(pairs_[last].key)] = uint32_t(index + 1);
    pairs_[index] = pairs_[last];
  }
  pairs_.pop_back();
}

void PhysicsWorld::Found(uint64_t key, ObjectId a, ObjectId b) {
  ++stats_.pairs;
  if (!pair_table_.empty()) {
    const uint32_t at = pair_table_[TablePosition(key)];
    if (at != 0) {
      pairs_[at - 1].seen = step_count_;
      return;
    }
  }
  pairs_.push_back(Pair{key, a, b, step_count_});
  TableInsert(key, uint32_t(pairs_.size() - 1));
  events_.push_back(TriggerEvent{key, a, b, true});
  ++stats_.enters;
}

void PhysicsWorld::CollectExits() {
  // Without a scene change since the last step, both colliders of every remembered pair still
  // take part in the same session.
  const bool check_sessions = refreshed_;
  for (size_t i = 0; i < pairs_.size();) {
    const Pair& p = pairs_[i];
    if (p.seen == step_count_) {
      ++i;
      continue;
    }
    // Gone. Only a pair whose colliders both still take part, in the same session, exits; one
    // that left by disable, deactivation or destruction goes silently.
    if (!check_sessions ||
        (StillInSession(p.a, LowSerial(p.key)) && StillInSession(p.b, HighSerial(p.key)))) {
      events_.push_back(TriggerEvent{p.key, p.a, p.b, false});
      ++stats_.exits;
    }
    ErasePair(i);  // the last pair moves into i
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
    const WorldShape* shape = &shapes_[slot];
    if (!shape->valid || shape->pose_version != c->transform()->pose_version() ||
        shape->fields_version != c->shape_version_) {
      MakeWorldShape(*c, &fresh);
      shape = &fresh;
    }
    if (!RayHitsBounds(shape->bounds(), ray.origin, dir, best)) continue;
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
