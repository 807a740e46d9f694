// PhysicsWorld: the world's colliders and bodies, the fixed-step trigger detection and ray casts.
// Physics (static facade) casts rays against the current world.
//
// Each fixed step the World calls Step (after FixedUpdate) and then DeliverEvents.
// Step: applies move requests, integrates free bodies, brings every participating collider's
// world shape up to date with its transform, finds overlapping pairs (sort and sweep on the axis
// where the colliders spread most, then an exact test per shape pair), compares them with the
// last step's pairs and buffers enter/exit events. Step calls no game code.
//
// What a step keeps, and what makes it look again: a collider's shape while its transform's pose
// version and its own fields are unchanged (only the position part when the world rotation and
// scale are the same); who takes part, layers and serials while SceneChanges stands still; a
// collider's body while SceneChanges::relations stands still and no body joins above it. A still
// scene costs a look at each collider's pose version; static colliders cost nothing more.
//
// Layers: two colliders pair only if their objects' layers meet in their scenes' layer
// matrices (LayerMatrix, set by scene data; both scenes must agree). Colliders are swept in one
// list per layer and kind; lists whose layers never meet are never swept against each other, so
// pairs kept apart cost nothing and never produce events. A collider that moves to a layer kept
// apart from a partner while they overlap stops qualifying: the pair exits.
//
// Trigger rules:
//  - A pair produces events only if at least one collider is a trigger and at least one of the two
//    has a Rigidbody on its own object or an ancestor. Two colliders of one object, or of one body,
//    never pair.
//  - OnTriggerEnter(other) the first step a pair overlaps, OnTriggerExit(other) the first step it
//    no longer does (or stops qualifying, e.g. its body went away). Both go to the enabled, active
//    components of each collider's own object, never to parents.
//  - A collider that is disabled, deactivated or destroyed leaves its pairs silently: no exit. When
//    it takes part again while still overlapping, it enters again on the next step; so does a body
//    spawned or activated inside a trigger.
//  - Delivery order is fixed: pairs by when their colliders were last enabled, and within a pair
//    the collider enabled earlier hears first.
//
// What a trigger handler may do: anything (destroy, disable, activate, spawn, move, cast rays).
// Before each call the engine checks that both colliders still take part in the same session; a
// collider destroyed, disabled or deactivated by an earlier handler gets no further events from
// this step, and neither does its partner from that pair.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

struct WorldShape;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  float distance = 0.f;
  Vec3 normal{0.f};
};

// What the last step found; for benchmarks and diagnostics.
struct PhysicsStepStats {
  int colliders = 0;  // taking part
  // Layers meeting, bounds overlapping, one a trigger; before the body rule and exact test.
  int candidate_pairs = 0;
  int shapes_updated = 0;  // shapes made again this step (moved, changed or new)
  int pairs = 0;           // overlapping and qualifying
  int enters = 0;
  int exits = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Discards events not yet delivered from an earlier step.
  void Step(float dt);
  void DeliverEvents();
  // Forgets the remembered pairs and undelivered events; the colliders stay. Pairs still
  // overlapping afterwards enter again.
  void Clear();

  // Nearest hit along the ray within max_distance against every participating collider whose
  // object's layer is in layer_mask (bit n = layer n). Triggers are hit too. A shape that contains
  // the ray's origin is not hit. The direction need not be normalised. `hit` may be null.
  bool Raycast(const Ray& ray, float max_distance, int layer_mask, RaycastHit* hit) const;

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g) { gravity_ = g; }
  const PhysicsStepStats& last_step_stats() const { return stats_; }

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Proxy;
  // By slot, what the sweep tests: bounds along the sweep axis and the other two, and the layer
  // (bit 32 stands for layers outside the matrix, which meet all). A collider that sits out has
  // min = max = infinity.
  struct Bounds {
    float min, max;
    float lo[2], hi[2];
    uint64_t layer_bit, meets;
  };
  // By slot: what tells a step whether a collider's shape moved, and which list it is in.
  struct Watch {
    const Transform* transform = nullptr;
    uint32_t pose_version = 0;  // that the bounds came from
    bool takes_part = false;
    bool shape_valid = false;
    uint8_t list = 0;  // in lists_: by layer, triggers then solids
  };
  // By slot: the world rotation and scale a collider's shape frame was made with.
  struct FrameKey {
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{0.f};
  };
  // A sweep list entry: kept sorted by min across steps.
  // A copy of the collider's bounds, so that a sweep reads its lists in order.
  struct Key : Bounds {
    uint32_t slot;
  };
  // The colliders of one layer and kind (trigger or solid), sorted by min. For this step: how
  // many take part (they come first), the layers any of them meets, and by position the largest
  // max of the colliders up to there.
  struct SweepList {
    std::vector<Key> keys;
    std::vector<float> reach;
    size_t taking = 0;
    uint64_t meets = 0;
    uint64_t layer_bit = 0;
    bool trigger = false;
    bool moved = false;  // a key changed since the list was last sorted
  };
  // A pair that overlapped as of the last step, its colliders by id (which resolves to nothing
  // once one is gone).
  struct Pair {
    uint64_t key;  // lower serial in the high half
    ObjectId a, b;
    uint64_t seen;  // the last step that found it
  };
  struct TriggerEvent {
    uint64_t key;
    ObjectId a, b;
    bool enter;
  };

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  uint32_t NextSerial() { return ++serial_counter_; }
  void BodyChanged() { ++body_epoch_; }
  void ForgetBodiesBelow(const GameObject* go);
  void WakeBody(Rigidbody* rb) {
    rb->awake_ = true;
    awake_bodies_.push_back(rb);
  }

  void MoveBodies(float dt);
  void ResolveContacts(Rigidbody* rb, float dt);
  void ChooseAxis();
  void UpdateBounds();
  bool ReadParticipation(uint32_t slot);  // whether the collider changed lists
  // Makes the shape again when it moved, and writes the collider's bounds.
  void PlaceBounds(uint32_t slot, bool moved);
  void SortLists(bool rebuild, bool refresh);
  void Sweep();
  void SweepWithin(const SweepList& a);
  void SweepAgainst(const SweepList& a, const SweepList& b);
  void Room(size_t more);  // in candidates_
  void Check(const Bounds& x, uint32_t slot_x, const Key& y);
  void TestPair(uint32_t slot_a, uint32_t slot_b);
  void Found(uint64_t key, ObjectId a, ObjectId b);
  void CollectExits();
  Rigidbody* BodyOf(uint32_t slot);
  bool StillInSession(ObjectId id, uint32_t serial) const;
  void Deliver(const TriggerEvent& event);
  size_t TableHome(uint64_t key) const;
  size_t TablePosition(uint64_t key) const;  // of the pair with that key, or of an empty cell
  void TableInsert(uint64_t key, uint32_t index);
  void ErasePair(size_t index);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // Free bodies and bodies with forces or move requests: the only ones a step moves. A kinematic
  // body at rest leaves the list and costs nothing.
  std::vector<Rigidbody*> awake_bodies_;
  // By collider slot, kept across steps.
  std::vector<Proxy> proxies_;
  std::vector<Watch> watch_;
  std::vector<FrameKey> frame_keys_;
  std::vector<Bounds> bounds_;
  std::vector<WorldShape> shapes_;  // kept while pose and fields are unchanged
  std::vector<SweepList> lists_;
  std::vector<uint32_t> used_lists_;  // indexes of the lists with colliders, in order
  std::vector<uint32_t> moved_;       // slots whose shape moved, this step
  uint32_t moved_count_ = 0;
  std::vector<uint32_t> key_pos_;     // by slot: where its key is in its list
  std::vector<uint64_t> candidates_;  // slot pairs whose bounds overlap, this step
  size_t candidate_count_ = 0;
  bool sweep_dirty_ = true;
  bool axis_changed_ = false;  // since the bounds were written
  int sweep_axis_ = 2;
  int axis_countdown_ = 0;  // steps until the sweep axis is chosen again
  std::vector<Pair> pairs_;
  // Open addressing over pairs_ by key (index + 1, 0 for empty), at most half full.
  std::vector<uint32_t> pair_table_;
  int pair_table_bits_ = 0;
  std::vector<TriggerEvent> events_;
  PhysicsStepStats stats_;
  Vec3 gravity_{0.f, -9.81f, 0.f};
  uint32_t serial_counter_ = 0;
  uint64_t step_count_ = 0;
  // Moves on whenever which body a collider has may have changed: bodies joining, leaving,
  // switching on or off, or any scene change. Colliders keep their body for one epoch.
  uint64_t body_epoch_ = 1;
  uint64_t body_epoch_seen_ = 0;
  uint64_t changes_seen_ = 0;    // SceneChanges::count() when participation was last read
  uint64_t relations_seen_ = 0;  // SceneChanges::relations() when bodies were last known
  bool membership_changed_ = true;
  bool refreshed_ = true;             // this step read participation again
  uint64_t delivery_generation_ = 0;  // Clear() ends a delivery in progress
};

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  // On the current world's physics.
  static bool Raycast(const Ray& ray, float max_distance, int layer_mask, RaycastHit* hit);
};

}  // namespace eng
