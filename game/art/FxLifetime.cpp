// FxLifetime: self-ending effects.
#include "game/art/FxLifetime.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

// Plays out a short-lived effect and then removes its object. Start records the scale the object
// was set up with and shows the look for age zero. Update hands the frame time to Advance, which
// adds to the age, climbs, has ApplyLook derive scale and alpha from that age, and destroys the
// object once its time is up.
void FxLifetime::Start() {
  full_scale_ = transform()->local_scale();
  started_ = true;
  ApplyLook();
}

void FxLifetime::Update() { Advance(eng::Time::delta_time()); }

void FxLifetime::Advance(float dt) {
  if (done_) return;
  if (!started_) Start();
  age_ += dt;
  if (rise != 0.f) {
    eng::Vec3 p = transform()->position();
    p.y += rise * dt;
    transform()->set_position(p);
  }
  ApplyLook();
  if (age_ >= seconds) {
    // Set before Destroy so that a further Advance on this component returns at once.
    done_ = true;
    game_object()->scene()->Destroy(game_object());
  }
}

void FxLifetime::ApplyLook() {
  if (pop_in > 0.f) {
    float t = std::clamp(age_ / pop_in, 0.f, 1.f);
    transform()->set_local_scale(full_scale_ * eng::EaseValue(eng::Ease::kOutBack, t));
  }
  if (fade > 0.f) {
    // A lifetime shorter than the fade starts fading at once, from where it would be by then.
    float left = std::max(seconds - age_, 0.f);
    // With seconds 2 and fade 0.5, alpha stays 1 until age 1.5, is 0.5 at 1.75 and 0 at 2.
    float alpha = std::clamp(left / fade, 0.f, 1.f);
    for (eng::Renderer* r : game_object()->GetComponentsInChildren<eng::Renderer>(true)) {
      for (int i = 0; i < r->material_count(); ++i) {
        const auto& shared = r->shared_materials[size_t(i)];
        if (!shared) continue;
        // The shared material keeps the alpha the fade starts from.
        float top = shared->color().a;
        auto own = r->material(i);
        eng::Color c = own->color();
        c.a = top * alpha;
        own->set_color(c);
      }
    }
  }
}

void RegisterFxLifetimeType() {
  eng::RegisterType<FxLifetime>("FxLifetime")
      .Field("seconds", &FxLifetime::seconds)
      .Field("rise", &FxLifetime::rise)
      .Field("fade", &FxLifetime::fade)
      .Field("pop_in", &FxLifetime::pop_in);
}
