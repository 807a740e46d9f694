// FxLifetime: lets a short-lived effect (a juice splash, an emoji) end itself: it destroys its
// object `seconds` after its first frame, optionally popping in, rising and fading on the way.
//
// Fading writes the alpha of "_Color" on per-renderer copies of every material under the object
// (so the shared materials stay as they are); only transparent materials show it. Particles
// under the object are left to their own system.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class FxLifetime : public eng::Component {
 public:
  float seconds = 1.f;
  // Units per second the object climbs (world y), 0 for none.
  float rise = 0.f;
  // The last this-many seconds fade the alpha from its start value to 0; 0 for none.
  float fade = 0.f;
  // The first this-many seconds scale the object up from 0 with an overshoot; 0 for none.
  float pop_in = 0.f;

  float age() const { return age_; }

  void Start() override;
  void Update() override;
  // Advances by dt seconds (what Update does with the frame time).
  void Advance(float dt);

 private:
  void ApplyLook();

  float age_ = 0.f;
  eng::Vec3 full_scale_{1.f};
  bool started_ = false;
  bool done_ = false;
};

// Registers FxLifetime and its fields for scene data and copies.
void RegisterFxLifetimeType();
