/*
 * Animates a small showroom: props that turn and bob, a cup whose liquid rises and falls, and a
 * button that counts its taps. The three components work on their own and share no state. Each
 * takes its resting place or looks up unset handles in Start or Awake; the spin and the cup then
 * work from the clock in Update, while the button waits for its listener. RegisterShowroomTypes
 * also puts the pop sound and the sky material in the asset registry under fixed paths.
 */
#include "game/demo/Showroom.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"

void ShowroomSpin::Start() { home_ = transform()->local_position(); }

void ShowroomSpin::Update() {
  // The phase, in seconds, shifts this prop's place in the bob, so props with different phases do
  // not move in step.
  float t = float(eng::Time::time()) + phase;
  transform()->Rotate(eng::Vec3(0.f, speed * eng::Time::delta_time(), 0.f), true);
  // The height is worked out from the resting place each frame rather than added to the last one,
  // so it cannot drift. At 2.2 radians per second one bob takes about 2.9 seconds.
  transform()->set_local_position(home_ + eng::Vec3(0.f, bob * std::sin(t * 2.2f), 0.f));
}

void ShowroomCup::Start() {
  eng::Transform* t = transform();
  // The swap needs both children, the glass first and the cup second; with fewer the object stays
  // as it is.
  if (show_glass && t->child_count() >= 2) {
    t->GetChild(0)->game_object()->SetActive(true);
    t->GetChild(1)->game_object()->SetActive(false);
  }
  for (const auto& g : garnishes)
    if (g) g->SetActive(true);
  // A renderer set in the scene wins; the search only fills an empty handle.
  if (!liquid) liquid = game_object()->GetComponentInChildren<eng::Renderer>();
  // The slot is an index, so slot 1 needs at least two materials. Update makes the same test
  // before touching the material.
  if (!liquid || liquid->material_count() <= slot) return;
  auto m = liquid->material(slot);
  m->SetColor("_Colour", colour);
  // The surface is a tenth brighter than the body: a green of 0.45 becomes 0.495.
  m->SetColor("_TopColor", eng::Color(colour.r * 1.1f, colour.g * 1.1f, colour.b * 1.1f, 1.f));
  m->SetColor("_FoamColor", eng::Color(1.f, 0.97f, 0.9f, 1.f));
}

void ShowroomCup::Update() {
  if (!liquid || liquid->material_count() <= slot) return;
  float dt = eng::Time::delta_time();
  // Triangle wave between empty (-0.6) and full (0.5), eased at the ends.
  float u = std::fmod(float(eng::Time::time()) / period, 1.f);
  // With a period of 5, 1.25 seconds gives u 0.25 and tri 0.5, so the fill is -0.05; at 2.5
  // seconds tri reaches 1 and the fill 0.5.
  float tri = u < 0.5f ? u * 2.f : 2.f - u * 2.f;
  float eased = tri * tri * (3.f - 2.f * tri);
  float fill = -0.6f + 1.1f * eased;
  // The surface sloshes against changes of the fill speed: a damped spring.
  float push = (fill - last_fill_) / (dt > 0.f ? dt : 1.f);
  last_fill_ = fill;
  // The three terms pull the surface back to level, damp its swing and feed in the change of fill
  // speed. The speed is updated before the position, which keeps a stepped spring steadier than
  // the other order.
  wobble_speed_ += (-wobble_ * 60.f - wobble_speed_ * 3.f + push * 4.f) * dt;
  wobble_ += wobble_speed_ * dt;
  auto m = liquid->material(slot);
  m->SetFloat("_FillAmount", fill);
  // Only the value handed to the material is limited; the spring itself swings on freely, so it
  // leaves the limit smoothly.
  m->SetFloat("_WobbleX", eng::math::Clamp(wobble_, -0.25f, 0.25f));
  m->SetFloat("_WobbleZ", eng::math::Clamp(wobble_ * 0.6f, -0.25f, 0.25f));
}

void ShowroomButton::Awake() {
  if (!button) button = game_object()->GetComponent<eng::Button>();
  // Awake adds the listener once; adding it again would count every click twice.
  if (button) button->AddListener([this] { Clicked(); });
}

void ShowroomButton::Clicked() {
  ++clicks_;
  if (auto* sound = game_object()->GetComponent<eng::AudioSource>()) sound->Play();
  std::string text = clicks_ == 1 ? "1 tap" : std::to_string(clicks_) + " taps";
  // Either label may be missing, so each is tested on its own.
  if (label) label->text = text;
  if (world_label) world_label->text = text;
}

namespace {
// Two layers make the pop: a sine rising an octave from 520 to 1040 in 0.12 seconds, and a quieter
// triangle tone that joins 0.05 seconds in, while the sine still sounds.
std::shared_ptr<eng::AudioClip> PopSound() {
  eng::synth::Recipe r;
  r.name = "Showroom pop";
  eng::synth::Layer body;
  body.note.wave = eng::synth::Wave::kSine;
  body.note.frequency = 520.f;
  body.note.frequency_end = 1040.f;
  body.note.duration = 0.12f;
  body.note.envelope = {0.004f, 0.05f, 0.5f, 0.06f};
  eng::synth::Layer sparkle;
  sparkle.start = 0.05f;
  sparkle.note.wave = eng::synth::Wave::kTriangle;
  sparkle.note.frequency = 1568.f;
  sparkle.note.duration = 0.18f;
  sparkle.note.envelope = {0.003f, 0.06f, 0.3f, 0.1f};
  sparkle.gain = 0.5f;
  r.layers = {body, sparkle};
  return eng::synth::DeferredClip(r);
}
}  // namespace

void RegisterShowroomTypes() {
  eng::RegisterType<ShowroomSpin>("ShowroomSpin")
      .Field("speed", &ShowroomSpin::speed)
      .Field("bob", &ShowroomSpin::bob)
      .Field("phase", &ShowroomSpin::phase);
  eng::RegisterType<ShowroomCup>("ShowroomCup")
      .Field("liquid", &ShowroomCup::liquid)
      .Field("slot", &ShowroomCup::slot)
      .Field("show_glass", &ShowroomCup::show_glass)
      .Field("period", &ShowroomCup::period)
      .Field("colour", &ShowroomCup::colour)
      .Field("garnishes", &ShowroomCup::garnishes);
  eng::RegisterType<ShowroomButton>("ShowroomButton")
      .Field("button", &ShowroomButton::button)
      .Field("label", &ShowroomButton::label)
      .Field("world_label", &ShowroomButton::world_label);
  // Anything that looks up the sound or the sky by path needs this registration to have run first.
  eng::AssetRegistry::Register("Sounds/Showroom/Pop", PopSound());
  auto sky = std::make_shared<eng::Material>("Sky");
  sky->SetColor("_TopColor", eng::Color(0.28f, 0.6f, 0.95f, 1.f));
  sky->SetColor("_HorizonColor", eng::Color(0.78f, 0.92f, 1.f, 1.f));
  sky->SetColor("_BottomColor", eng::Color(0.96f, 0.88f, 0.72f, 1.f));
  eng::AssetRegistry::Register("Showroom/Sky", sky);
}
