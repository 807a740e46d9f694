// Wobble: the liquid slosh, fed to the material as "_WobbleX" and "_WobbleZ".
#include "game/fruit/Wobble.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace {

// Signed change of an angle in degrees, so turning through 0/360 reads as a small step.
float AngleStep(float now, float before) {
  float d = std::fmod(now - before + 180.f, 360.f);
  if (d < 0.f) d += 360.f;
  return d - 180.f;
}

}  // namespace

void Wobble::Start() {
  if (auto* r = game_object()->GetComponent<eng::Renderer>()) mat = r->material(index);
  if (index != 1) MaxWobbleX = MaxWobble;
  StartCoroutine("LiqMover", LiqMover());
}

eng::Routine Wobble::LiqMover() {
  for (;;) {
    co_await eng::EndOfFrame();
    Step(eng::Time::delta_time());
  }
}

void Wobble::Step(float dt) {
  const float recover = std::clamp(dt * RecoveryRate, 0.f, 1.f);
  wobbleAmountToAddX += (0.f - wobbleAmountToAddX) * recover;
  wobbleAmountToAddZ += (0.f - wobbleAmountToAddZ) * recover;

  const float w = std::sin(WobbleSpeed * float(eng::Time::time()));
  if (mat) {
    mat->SetFloat("_WobbleX", wobbleAmountToAddX * w);
    mat->SetFloat("_WobbleZ", wobbleAmountToAddZ * w);
  }

  const eng::Vec3 pos = transform()->position();
  const eng::Vec3 rot = transform()->euler_angles();
  // A zero-length frame gives no velocity rather than an infinite one.
  const eng::Vec3 v = dt > 0.f ? (prevPos - pos) / dt : eng::Vec3(0.f);
  const eng::Vec3 a(AngleStep(rot.x, prevRot.x), AngleStep(rot.y, prevRot.y),
                    AngleStep(rot.z, prevRot.z));

  wobbleAmountToAddX += std::clamp((v.x + 0.2f * a.z) * MaxWobbleX, -MaxWobbleX, MaxWobbleX);
  wobbleAmountToAddZ += std::clamp((v.z + 0.2f * a.x) * MaxWobble, -MaxWobble, MaxWobble);

  prevPos = pos;
  prevRot = rot;
}
