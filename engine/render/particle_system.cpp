// Particle emission, simulation and the self-cleaning end of an effect.
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace eng {
namespace {
// Simulates particles on the CPU from emission to the stop action. Play seeds the generator,
// resets the cycle and sends the burst; Update then passes frame time to Simulate, which ages and
// moves particles, emits what is due and ends or wraps the cycle. Once a played system is no
// longer alive, Finish applies the stop action. Enabling and disabling keep the shared live list
// current, and disabling also drops the particles and any pending finish.
render_internal::UnorderedLiveList<ParticleSystem>& Live() {
  static render_internal::UnorderedLiveList<ParticleSystem> list;
  return list;
}

constexpr Vec3 kGravity{0.f, -9.81f, 0.f};

// The added constant keeps a zero input from giving zero, which EmitOne reads as not yet seeded.
uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::enabled_systems() { return Live().items(); }

ParticleSystem::~ParticleSystem() { Live().Remove(this); }

void ParticleSystem::OnEnable() {
  Live().Add(this);
  if (play_on_awake) Play();
}

void ParticleSystem::OnDisable() {
  Live().Remove(this);
  playing_ = false;
  finish_pending_ = false;
  particles_.clear();
}

float ParticleSystem::NextFloat() {
  rng_ = SplitMix(rng_);
  // The top 24 bits fit a float exactly, so the largest result stays just below 1.
  return float(rng_ >> 40) / float(1u << 24);
}

// Particles from an earlier play stay out and count towards max_particles, which can shorten the
// new burst.
void ParticleSystem::Play() {
  ++plays_;
  uint64_t seed = random_seed != 0 ? random_seed : (uint64_t(id().index) << 32) ^ plays_;
  rng_ = SplitMix(seed);
  playing_ = true;
  finish_pending_ = true;
  time_ = 0.f;
  rate_accumulator_ = 0.f;
  Emit(burst_count);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && int(particles_.size()) < max_particles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Transform* t = transform();
  // Covers Emit on a system that was never played.
  if (rng_ == 0) rng_ = SplitMix((uint64_t(id().index) << 32) ^ 0x5eedull);
  // Direction inside the cone about forward: uniform over the spherical cap.
  float cos_max = std::cos(math::Clamp(emit_angle, 0.f, 180.f) * math::kDeg2Rad);
  // A uniform cosine spreads directions evenly over the cap: at 90 degrees it runs from 1 down
  // towards 0, at 180 towards -1.
  float cos_theta = 1.f - NextFloat() * (1.f - cos_max);
  float sin_theta = std::sqrt(std::fmax(0.f, 1.f - cos_theta * cos_theta));
  float phi = NextFloat() * 2.f * math::kPi;
  Vec3 local_dir(sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta);
  Quat rotation = t ? t->rotation() : Quat(1.f, 0.f, 0.f, 0.f);
  Vec3 dir = rotation * local_dir;
  // The cube root fills the sphere evenly by volume; a plain random radius would crowd the centre.
  Vec3 offset = dir * (shape_radius * std::cbrt(NextFloat()));

  // Uniform random orientation (Shoemake).
  float u1 = NextFloat(), u2 = NextFloat() * 2.f * math::kPi, u3 = NextFloat() * 2.f * math::kPi;
  float a = std::sqrt(1.f - u1), b = std::sqrt(u1);

  Particle p;
  p.position = (t ? t->position() : Vec3(0.f)) + offset;
  p.velocity = dir * start_speed;
  p.rotation = Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3));
  p.color = start_color;
  p.size = start_size;
  p.lifetime = lifetime;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::delta_time()); }

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.f) dt = 0.f;
  Vec3 gravity = kGravity * gravity_modifier;
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Survivors move down in place, which keeps their order; kept never passes i.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (playing_) {
    time_ += dt;
    float emitting = dt;
    // Only the part of the step inside the cycle emits: with duration 1, a step of 0.1 ending at
    // 1.05 counts as 0.05.
    if (!looping && time_ > duration) emitting -= time_ - duration;
    rate_accumulator_ += rate_over_time * std::fmax(emitting, 0.f);
    int due = int(rate_accumulator_);
    // The fraction carries over, so 0.16 particles a frame yields the first one on the seventh
    // frame.
    rate_accumulator_ -= float(due);
    Emit(due);
    if (time_ >= duration) {
      // The duration test keeps fmod from dividing by zero; a looping system without length ends
      // instead.
      if (looping && duration > 0.f) {
        time_ = std::fmod(time_, duration);
        Emit(burst_count);
      } else {
        playing_ = false;
        time_ = duration;
      }
    }
  }
  // Comes last because the stop action may deactivate or destroy the owning object.
  if (finish_pending_ && !is_alive()) Finish();
}

void ParticleSystem::Finish() {
  finish_pending_ = false;
  GameObject* go = game_object();
  if (!go) return;
  switch (stop_action) {
    case ParticleStopAction::kNone:
      break;
    case ParticleStopAction::kDisable:
      go->SetActive(false);
      break;
    case ParticleStopAction::kDestroy:
      go->scene()->Destroy(go);
      break;
  }
}

void FieldTraits<ParticleStopAction>::Read(ParticleStopAction& out, const Json& j, ReadContext&) {
  // The names stand in enumerator order; the assertion catches a missing or extra name.
  static constexpr std::string_view kNames[] = {"none", "disable", "destroy"};
  static_assert(std::size(kNames) == size_t(ParticleStopAction::kDestroy) + 1);
  ReadEnumByName(out, j, kNames);
}

}  // namespace eng
