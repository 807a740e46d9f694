// The café's sound designs as synthesiser recipes, levelled to the runner's loudness so that the
// two scenes sit at one volume.
#include "game/art/cafe_sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/resources/asset.h"

namespace art {
namespace {

using eng::synth::Buffer;
using eng::synth::Envelope;
using eng::synth::Layer;
using eng::synth::Recipe;
using eng::synth::Wave;

constexpr float kPeak = 0.89f;
constexpr float kShotLoudness = 0.24f;
constexpr float kBedLoudness = 0.12f;  // the ambience stays well under every cue

constexpr Envelope kPluck{0.004f, 0.08f, 0.3f, 0.12f};
constexpr Envelope kBell{0.003f, 0.12f, 0.3f, 0.25f};
constexpr Envelope kHit{0.002f, 0.03f, 0.25f, 0.05f};

struct L {
  Layer layer;
  L(Wave wave, float hz, float seconds, Envelope envelope = kPluck) {
    layer.note.wave = wave;
    layer.note.frequency = hz;
    layer.note.duration = seconds;
    layer.note.envelope = envelope;
  }
  L& At(float s) { return layer.start = s, *this; }
  L& To(float hz) { return layer.note.frequency_end = hz, *this; }
  L& Gain(float g) { return layer.gain = g, *this; }
  L& Lp(float hz) { return layer.low_pass_hz = hz, *this; }
  L& Hp(float hz) { return layer.high_pass_hz = hz, *this; }
  L& Seed(uint32_t s) { return layer.note.seed = s, *this; }
  L& Vibrato(float hz, float semitones) {
    layer.note.vibrato_hz = hz;
    layer.note.vibrato_semitones = semitones;
    return *this;
  }
  operator Layer() const { return layer; }
};

Recipe Shot(std::vector<Layer> layers) {
  Recipe r;
  r.layers = std::move(layers);
  return r;
}

// 0: a cup set down on the tray or a table: a short ceramic knock with a glassy ring on top.
Recipe CupClink() {
  return Shot({L(Wave::kSine, 1760.f, 0.14f, kBell).Gain(0.8f),
               L(Wave::kSine, 1760.f * 2.4f, 0.08f, kHit).Gain(0.35f),
               L(Wave::kSine, 420.f, 0.05f, kHit).To(300.f).Gain(0.6f),
               L(Wave::kNoise, 0.f, 0.008f, kHit).Hp(3000).Seed(300).Gain(0.3f)});
}

// 1: money collected at a table: a handful of coins tumbling, then a bright register ding.
Recipe MoneyCollected() {
  std::vector<Layer> l;
  const float times[] = {0.f, 0.05f, 0.09f, 0.15f, 0.2f, 0.26f};
  const float pitch[] = {0.f, 4.f, 2.f, 7.f, 5.f, 9.f};
  for (int i = 0; i < 6; ++i) {
    const float hz = eng::synth::Transpose(2093.f, pitch[i]);
    l.push_back(L(Wave::kSine, hz, 0.12f, kBell).At(times[i]).Gain(0.6f));
    l.push_back(L(Wave::kSine, hz * 2.76f, 0.05f, kHit).At(times[i]).Gain(0.25f));
  }
  l.push_back(L(Wave::kSine, 2637.f, 0.3f, kBell).At(0.24f).Gain(0.7f));
  l.push_back(L(Wave::kSine, 3520.f, 0.26f, kBell).At(0.24f).Gain(0.4f));
  return Shot(std::move(l));
}

// 2: a menu button: a dry wooden tick.
Recipe MenuTick() {
  return Shot({L(Wave::kTriangle, 1400.f, 0.025f, kHit).To(900.f),
               L(Wave::kNoise, 0.f, 0.01f, kHit).Hp(2500).Lp(7000).Seed(302).Gain(0.5f)});
}

// 3: a cup sold: a round "pop" rising, with a sparkle after it.
Recipe CupSold() {
  return Shot({L(Wave::kSine, 300.f, 0.09f, kHit).To(900.f),
               L(Wave::kNoise, 0.f, 0.012f, kHit).Lp(2500).Seed(303).Gain(0.5f),
               L(Wave::kSine, 1568.f, 0.16f, kBell).At(0.07f).Gain(0.45f),
               L(Wave::kSine, 2093.f, 0.16f, kBell).At(0.12f).Gain(0.35f)});
}

// 4: the camera moving in or out: an airy whoosh that rises and falls.
Recipe CameraWhoosh() {
  const Envelope swell{0.14f, 0.02f, 0.9f, 0.16f};
  return Shot({L(Wave::kNoise, 0.f, 0.32f, swell).Hp(400).Lp(2000).Seed(304),
               L(Wave::kNoise, 0.f, 0.24f, swell).Hp(1800).Lp(6000).Seed(305).At(0.05f).Gain(0.4f),
               L(Wave::kSine, 180.f, 0.3f, swell).To(320.f).Gain(0.15f)});
}

// 5: coins reaching the money counter: quick bright clinks climbing to a last one.
Recipe CoinsArrive() {
  std::vector<Layer> l;
  for (int i = 0; i < 5; ++i) {
    const float hz = eng::synth::Transpose(2349.f, float(2 * i));
    const float at = 0.055f * float(i);
    l.push_back(L(Wave::kSine, hz, 0.1f, kBell).At(at).Gain(0.7f));
    l.push_back(L(Wave::kSine, hz * 2.76f, 0.04f, kHit).At(at).Gain(0.25f));
  }
  return Shot(std::move(l));
}

// 6: the beach: two slow waves breaking and drawing back, a soft steady surf under them, and
// gulls calling now and then. Everything past the end wraps round, so the loop has no seam.
Recipe BeachAmbience() {
  constexpr float kLoop = 8.f;
  Recipe r;
  r.loop = true;
  r.length = kLoop;
  const Envelope surf{0.6f, 0.f, 1.f, 0.6f};
  r.layers.push_back(L(Wave::kNoise, 0.f, kLoop + 0.6f, surf).Lp(500).Seed(306).Gain(0.35f));
  const Envelope wave{1.4f, 0.3f, 0.7f, 1.8f};
  for (float at : {0.2f, 4.3f}) {
    r.layers.push_back(L(Wave::kNoise, 0.f, 3.2f, wave).Lp(1400).Hp(120).Seed(307).At(at));
    // The hiss of the wash running back over the sand.
    r.layers.push_back(
        L(Wave::kNoise, 0.f, 1.6f, wave).Hp(2500).Lp(7000).Seed(308).At(at + 1.6f).Gain(0.25f));
  }
  // Gulls: a falling "kee-ow", twice close together, then once on its own.
  const Envelope call{0.02f, 0.05f, 0.7f, 0.08f};
  for (float at : {1.5f, 1.85f, 5.9f}) {
    r.layers.push_back(L(Wave::kSaw, 1900.f, 0.22f, call)
                           .To(1250.f)
                           .Vibrato(14.f, 0.4f)
                           .Lp(3200)
                           .At(at)
                           .Gain(0.22f));
    r.layers.push_back(
        L(Wave::kSine, 2400.f, 0.18f, call).To(1500.f).Vibrato(14.f, 0.4f).At(at).Gain(0.12f));
  }
  return r;
}

Recipe RecipeFor(int slot) {
  switch (slot) {
    case 0:
      return CupClink();
    case 1:
      return MoneyCollected();
    case 2:
      return MenuTick();
    case 3:
      return CupSold();
    case 4:
      return CameraWhoosh();
    case 5:
      return CoinsArrive();
    case 6:
      return BeachAmbience();
    default:
      return {};
  }
}

Recipe CafeRecipe(int slot) {
  Recipe recipe = RecipeFor(slot);
  recipe.name = CafeSoundPath(slot);
  recipe.peak = kPeak;
  return recipe;
}

Buffer RenderCafeSound(int slot) {
  Buffer b = eng::synth::Render(CafeRecipe(slot));
  eng::synth::LevelTo(b, CafeSoundLoops(slot) ? kBedLoudness : kShotLoudness, kPeak);
  return b;
}

}  // namespace

std::string CafeSoundPath(int slot) { return "Sounds/Cafe/" + std::to_string(slot); }

bool CafeSoundLoops(int slot) { return slot == kCafeAmbienceSlot; }

std::shared_ptr<eng::AudioClip> BuildCafeSound(int slot) {
  if (slot < 0 || slot >= kCafeSoundCount) return std::make_shared<eng::AudioClip>();
  return eng::synth::ToClip(RenderCafeSound(slot), CafeSoundPath(slot));
}

const std::vector<std::shared_ptr<eng::AudioClip>>& CafeClips() {
  static const std::vector<std::shared_ptr<eng::AudioClip>> clips =
      eng::synth::DeferredClips(kCafeSoundCount, CafeRecipe, RenderCafeSound);
  return clips;
}

}  // namespace art

void RegisterCafeSounds() {
  const auto& clips = art::CafeClips();
  for (int i = 0; i < art::kCafeSoundCount; ++i)
    eng::AssetRegistry::Register(art::CafeSoundPath(i), clips[size_t(i)]);
}
