// Audio costs: building a sound design at start-up, mixing one frame of many voices through the
// loopback device (what a machine with no sound device pays every frame), and restarting a
// source (hit sounds are re-triggered many times a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

constexpr int kFrameSamples = 735;  // 1/60 s at 44.1 kHz

// A typical short design: a rising arpeggio of square chords, a sweep, a filtered noise burst.
synth::Recipe Jingle() {
  synth::Recipe r{.name = "Bench/Jingle"};
  r.layers.push_back({.note = {.wave = synth::Wave::kSquare, .frequency = 523.f, .duration = 0.12f},
                      .chord = {0.f, 4.f},
                      .arpeggio = {0.f, 4.f, 7.f, 12.f},
                      .low_pass_hz = 3000.f});
  r.layers.push_back(
      {.note = {.frequency = 300.f, .frequency_end = 900.f, .duration = 0.3f}, .gain = 0.5f});
  r.layers.push_back({.note = {.wave = synth::Wave::kNoise, .duration = 0.08f},
                      .start = 0.3f,
                      .high_pass_hz = 2000.f,
                      .gain = 0.3f});
  return r;
}

void BM_SynthJingle(benchmark::State& state) {
  const synth::Recipe recipe = Jingle();
  float seconds = 0.f;
  for (auto _ : state) {
    synth::Buffer b = synth::Render(recipe);
    seconds = b.duration();
    benchmark::DoNotOptimize(b.samples.data());
  }
  state.counters["sound_s"] = seconds;
}
BENCHMARK(BM_SynthJingle)->Unit(benchmark::kMicrosecond);

bool OpenLoopback(benchmark::State& state) {
  AudioOptions options;
  options.try_device = false;
  options.pump_loopback = false;
  if (Audio::Init(options) == AudioBackendKind::kLoopback) return true;
  state.SkipWithError("no OpenAL loopback device");
  return false;
}

// `range(0)` looping voices; one frame of output mixed per iteration.
void BM_LoopbackFrame(benchmark::State& state) {
  if (!OpenLoopback(state)) return;
  auto clip = synth::BuildClip(Jingle());
  const int voices = int(state.range(0));
  for (int i = 0; i < voices; ++i) Audio::Play(clip, {.volume = 0.5f, .loop = true});
  for (auto _ : state) {
    std::vector<float> out = Audio::RenderLoopback(kFrameSamples);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["playing"] = Audio::backend().stats().voices_playing;
  Audio::Shutdown();
}
BENCHMARK(BM_LoopbackFrame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// One source restarted per iteration, with a frame mixed every 16 restarts.
void BM_RestartSource(benchmark::State& state) {
  if (!OpenLoopback(state)) return;
  World world;
  auto* source = world.scenes().CreateEmpty()->CreateObject("Hit")->AddComponent<AudioSource>();
  source->clip = synth::BuildClip(Jingle());
  int n = 0;
  for (auto _ : state) {
    source->Play();
    if (++n % 16 == 0) benchmark::DoNotOptimize(Audio::RenderLoopback(kFrameSamples).data());
  }
  Audio::Shutdown();
}
BENCHMARK(BM_RestartSource)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
