// ParticleSystem: short effects (juice splash, pickup puff, emojis, money and finish effects)
// simulated on the CPU, in world space, so a renderer only draws particles(): each one a copy of
// render_mesh (cut-fruit pieces) or, without a mesh, a camera-facing quad, with `material`.
//
// Playing:
//  - play_on_awake plays on creation and on every activation (OnEnable). Deactivating stops the
//    system and clears its particles.
//  - Play() starts a cycle of `duration` seconds: burst_count particles at its start, plus
//    rate_over_time per second during it. A looping system starts a new cycle at each end.
//  - Stop() ends emission; particles already out live their lifetime. Emit(n) sends n particles
//    now, playing or not.
//  - Time advances in the component's Update (frame time), from the first frame after creation.
// Finishing: a system that was played has finished once it emits no more and its last particle
// died (a looping one only after Stop()). Then stop_action applies: destroy (the default)
// destroys the system's own object, so spawned effects clean up after themselves; disable
// deactivates it; none leaves it. Scene-placed effects that are played again by activation use
// disable (or none) in their data.
//
// Randomness (directions, rotations) comes from the system's own generator, never from the
// game's seeded stream, so effects do not change gameplay rolls. random_seed 0 derives a seed
// from the object and the number of plays; another value repeats the same pattern every play.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

enum class ParticleStopAction { kNone, kDisable, kDestroy };

struct Particle {
  Vec3 position{0.f};
  Vec3 velocity{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  Color color{1.f};
  float size = 1.f;
  float age = 0.f;
  float lifetime = 1.f;
};

class ParticleSystem : public Component {
 public:
  float duration = 1.f;
  bool looping = false;
  bool play_on_awake = true;
  float lifetime = 1.f;
  float start_speed = 5.f;
  float start_size = 1.f;
  Color start_color{1.f};
  // Multiplies world gravity (0, -9.81, 0).
  float gravity_modifier = 0.f;
  int burst_count = 10;
  float rate_over_time = 0.f;
  // Particles start inside a sphere of this radius around the object and fly within a cone of
  // this half angle about its forward (180: every direction; 90: the forward half).
  float shape_radius = 0.f;
  float emit_angle = 180.f;
  int max_particles = 1000;
  ParticleStopAction stop_action = ParticleStopAction::kDestroy;
  uint32_t random_seed = 0;
  std::shared_ptr<Mesh> render_mesh;
  std::shared_ptr<Material> material;

  void Play();
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear() { particles_.clear(); }

  // From Play() until Stop() or the end of a non-looping cycle.
  bool is_playing() const { return playing_; }
  // Playing or with particles still out.
  bool is_alive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Enabled systems on active objects, in no particular order.
  static const std::vector<ParticleSystem*>& enabled_systems();

  ~ParticleSystem() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances by dt seconds (what Update does with the frame time).
  void Simulate(float dt);

 private:
  template <class>
  friend class render_internal::UnorderedLiveList;
  float NextFloat();  // [0, 1)
  void EmitOne();
  void Finish();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool finish_pending_ = false;  // played, and the stop action has not applied yet
  float time_ = 0.f;
  float rate_accumulator_ = 0.f;
  uint64_t rng_ = 0;
  uint32_t plays_ = 0;
  int live_slot = -1;
};

// Scene data: "none", "disable" or "destroy".
template <>
struct FieldTraits<ParticleStopAction> {
  static void Read(ParticleStopAction& out, const Json& j, ReadContext& ctx);
  static void Copy(ParticleStopAction& dst, const ParticleStopAction& src, const CloneContext&) {
    dst = src;
  }
};

}  // namespace eng
