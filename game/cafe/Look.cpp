// Look: the preview rig's keys, wheel and smoothing.
#include "game/cafe/Look.h"

#include "engine/input/input.h"
#include "engine/time/time.h"

// Drives a preview rig from the wheel and keys. Input moves the goals smoothDist and smoothUp, and
// the distance and height ease toward them; starting smoothDist at distance avoids a drift at the
// beginning. Keys are read last, so a new blend reaches the animator on the next Update, and
// LookBlend turns it into flags.
void Look::Start() { smoothDist = distance; }

void Look::Update() {
  using eng::Input;
  using eng::Key;
  eng::Transform* rig = transform();
  if (target) rig->LookAt(target->position());
  if (camera) camera->set_focal_length(distance);
  if (animator) {
    animator->SetInteger("blend", blend);
    animator->SetFloat("cycleSpeed", cycleDirection * 0.5f);
  }
  smoothDist = eng::math::Clamp(smoothDist + Input::wheel() * 10.f, kMinDist, kMaxDist);
  // At a frame time of 0.02 s this is 0.1, so a tenth of each gap closes per frame.
  const float t = eng::Time::delta_time() * 5.f;
  distance = eng::math::Lerp(distance, smoothDist, t);
  upDistance = eng::math::Lerp(upDistance, smoothUp, t);
  const eng::Vec3 p = rig->local_position();
  rig->set_local_position(eng::Vec3(p.x, upDistance, p.z));

  if (Input::GetKeyDown(Key::kQ)) blend = 0;
  if (Input::GetKeyDown(Key::kW)) blend = 1;
  if (Input::GetKeyDown(Key::kE)) blend = 2;
  if (Input::GetKeyDown(Key::k1)) {
    if (camera) camera->set_enabled(false);
    blend = 0;
  }
  if (Input::GetKeyDown(Key::k2) && camera) camera->set_enabled(true);
  if (Input::GetKeyDown(Key::kUp) && upDistance < kMaxUp) smoothUp += 1.f;
  if (Input::GetKeyDown(Key::kDown) && upDistance > kMinUp) smoothUp -= 1.f;
  if (Input::GetKeyDown(Key::kRight)) cycleDirection = 1.f;
  if (Input::GetKeyDown(Key::kLeft)) cycleDirection = -1.f;
}

// At most one flag is true; blend 0 clears both.
void LookBlend::LateUpdate() {
  if (!animator) return;
  const int blend = animator->GetInteger("blend");
  animator->SetBool("Walk", blend == 1);
  animator->SetBool("Drink", blend == 2);
}
