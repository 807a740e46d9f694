// PhysicsWorld: the world's colliders and bodies, the fixed-step trigger detection and ray casts.
// Physics (static facade) casts rays against the current world.
//
// Each fixed step the World calls Step (after FixedUpdate) and then DeliverEvents.
// Step: applies move requests, integrates free bodies, reads every participating collider's world
// shape fresh from its transform, finds overlapping pairs (sort and sweep on the axis where the
// colliders spread most, then an exact test per shape pair), compares them with the last step's
// pairs and buffers enter/exit events. Step calls no game code.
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

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  float distance = 0.f;
  Vec3 normal{0.f};
};

// What the last step found; for benchmarks and diagnostics.
struct PhysicsStepStats {
  int colliders = 0;  // taking part
  int candidate_pairs =
      0;          // bounds overlapping, one a trigger; before the body rule and exact test
  int pairs = 0;  // overlapping and qualifying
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
  struct SweepEntry {
    float min, max;  // bounds along the sweep axis
    uint32_t slot;
    bool is_trigger;
  };
  struct Pair {
    uint64_t key;  // lower serial in the high half
    Handle<Collider> a, b;
  };
  struct TriggerEvent {
    Handle<Collider> a, b;
    uint32_t serial_a, serial_b;
    bool enter;
  };

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  uint32_t NextSerial() { return ++serial_counter_; }
  void BodyChanged() { ++body_epoch_; }

  void MoveBodies(float dt);
  void BuildProxies();
  void SortAndSweep();
  void TestPair(uint32_t slot_a, uint32_t slot_b);
  void CollectEvents();
  Rigidbody* BodyOf(Collider* c);
  bool StillInSession(const Handle<Collider>& h, uint32_t serial) const;
  void Deliver(const TriggerEvent& event);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Proxy> proxies_;                           // by collider slot
  std::vector<SweepEntry> sweep_;                        // sorted by bounds min on sweep_axis_
  std::vector<SweepEntry> open_triggers_, open_solids_;  // reached by the sweep, not yet passed
  bool sweep_dirty_ = true;
  int sweep_axis_ = 2;
  std::vector<Pair> pairs_;      // overlapping last step, sorted by key
  std::vector<Pair> new_pairs_;  // being found this step
  std::vector<TriggerEvent> events_;
  std::vector<TriggerEvent> delivering_;
  PhysicsStepStats stats_;
  Vec3 gravity_{0.f, -9.81f, 0.f};
  uint32_t serial_counter_ = 0;
  uint64_t body_epoch_ = 1;
  uint64_t step_serial_ = 0;
  uint64_t delivery_generation_ = 0;  // Clear() ends a delivery in progress
};

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  // On the current world's physics.
  static bool Raycast(const Ray& ray, float max_distance, int layer_mask, RaycastHit* hit);
};

}  // namespace eng
