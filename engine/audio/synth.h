// Synthesiser: every sound of the game is built in code from these pieces, at start-up.
//
// Two levels:
//  - building blocks on a mono Buffer: oscillators with frequency sweeps, ADSR envelopes,
//    one-pole filters, chords, arpeggios, mixing, concatenation, normalisation, edge fades;
//  - a Recipe: a sound design written as data (layers of notes placed in time), rendered and
//    finished (normalised with headroom, soft edges or a seamless loop) into an AudioClip.
//
//   synth::Recipe pop;
//   pop.layers.push_back({.note = {.wave = synth::Wave::kSine, .frequency = 500,
//                                  .frequency_end = 1200, .duration = 0.08f}});
//   AssetRegistry::Register("Sounds/Pop", synth::BuildClip(pop));
//
// Everything is deterministic: noise comes from the note's own seed, never from the game's
// random stream. Rendering allocates; it is meant for start-up or a sound's first play, not for
// every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

constexpr int kDefaultSampleRate = 44100;

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };
enum class Sweep { kLinear, kExponential };

// Mono samples at a rate.
struct Buffer {
  std::vector<float> samples{};
  int sample_rate = kDefaultSampleRate;
  float duration() const { return float(samples.size()) / float(sample_rate); }
};

// ADSR over a note of known length: rises linearly to 1 over `attack`, falls to `sustain` over
// `decay`, holds, and fades linearly to 0 over the last `release` seconds of the note. The
// release is a ramp multiplying the rest, so a note shorter than its envelope still sounds,
// only quieter: at most (length - attack) / release of full level.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
  // Level at `t` seconds into a note lasting `length` seconds.
  float At(float t, float length) const;
};

struct Note {
  Wave wave = Wave::kSine;
  // Hz at the start and at the end; frequency_end 0 keeps the start frequency. An exponential
  // sweep needs both above 0 (else it runs linearly).
  float frequency = 440.f;
  float frequency_end = 0.f;
  Sweep sweep = Sweep::kExponential;
  float duration = 0.2f;
  float gain = 1.f;
  // Fraction of a square wave's period spent high.
  float duty = 0.5f;
  // Pitch wobble: rate in Hz, depth in semitones either way.
  float vibrato_hz = 0.f;
  float vibrato_semitones = 0.f;
  Envelope envelope{};
  uint32_t seed = 1;  // noise only
};

// `hz` moved by `semitones` (12 to the octave).
float Transpose(float hz, float semitones);

// The raw waveform of a note (no envelope, gain 1). Square and saw are band-limited at their
// edges so high notes do not alias into buzz.
Buffer Oscillator(const Note& note, int sample_rate = kDefaultSampleRate);
// Oscillator shaped by the note's envelope and gain.
Buffer Render(const Note& note, int sample_rate = kDefaultSampleRate);
// The note at each offset (semitones) at once; the sum is scaled by 1/count.
Buffer Chord(const Note& root, const std::vector<float>& semitones,
             int sample_rate = kDefaultSampleRate);
// The note at each offset in turn, one every `step` seconds; notes may overlap when the note
// lasts longer than the step.
Buffer Arpeggio(const Note& root, const std::vector<float>& semitones, float step,
                int sample_rate = kDefaultSampleRate);
Buffer Silence(float seconds, int sample_rate = kDefaultSampleRate);

void ApplyEnvelope(Buffer& buffer, const Envelope& envelope);
// One-pole filters (6 dB per octave); a cutoff of 0 or less leaves the buffer as it is.
void LowPass(Buffer& buffer, float cutoff_hz);
void HighPass(Buffer& buffer, float cutoff_hz);
// Adds `src` times `gain` into `dst` starting `at` seconds in, growing `dst` as needed. Buffers
// of different rates do not mix: an error is logged and `dst` is left as it is.
void MixInto(Buffer& dst, const Buffer& src, float at = 0.f, float gain = 1.f);
Buffer Concat(const std::vector<Buffer>& parts);
float Peak(const Buffer& buffer);
// Scales so the loudest sample is `peak` (headroom below 1). Silence stays silence.
void Normalize(Buffer& buffer, float peak = 0.89f);
// Loudest RMS over any `window_seconds` stretch (the whole buffer when shorter): how loud a
// sound seems, which its peak does not say.
float ShortTermLoudness(const Buffer& buffer, float window_seconds = 0.05f);
// Scales to the short-term loudness `target`, or less where the loudest sample would pass
// `peak_limit`. Silence stays silence.
void LevelTo(Buffer& buffer, float target, float peak_limit);
// Linear fades at the edges, so a clip neither clicks on nor clicks off.
void FadeEdges(Buffer& buffer, float fade_in, float fade_out);

// One part of a sound design: a note (or a chord, an arpeggio, a run of repeats) placed in time,
// with its own filters.
struct Layer {
  Note note{};
  float start = 0.f;              // seconds into the sound
  std::vector<float> chord{};     // semitone offsets sounding together; empty: the note alone
  std::vector<float> arpeggio{};  // semitone offsets one after another (each a chord if given)
  float step = 0.08f;             // seconds between arpeggio notes
  int repeats = 1;                // copies of the whole layer, `every` seconds apart
  float every = 0.25f;
  float low_pass_hz = 0.f;  // 0: off
  float high_pass_hz = 0.f;
  float gain = 1.f;
};

struct Recipe {
  std::string name{};
  int sample_rate = kDefaultSampleRate;
  // Seconds; 0 makes the sound as long as its layers.
  float length = 0.f;
  // A loop of `length` seconds: whatever sounds past the end wraps round to the start, so the
  // clip repeats without a seam. Loops get no edge fades.
  bool loop = false;
  // Normalisation target: the loudest sample of the finished sound.
  float peak = 0.89f;
  // Edge fades in seconds (soft attack, no click at the end).
  float fade_in = 0.004f;
  float fade_out = 0.006f;
  std::vector<Layer> layers{};
};

Buffer Render(const Recipe& recipe);
// How many frames Render(recipe) gives, worked out without rendering: enough to size a deferred
// clip (AudioClip::Deferred) that renders on its first play.
size_t FrameCount(const Recipe& recipe);
// The rendered recipe as a mono clip named after the recipe.
std::shared_ptr<AudioClip> BuildClip(const Recipe& recipe);
// The same clip, rendered the first time its samples are needed (AudioClip::Deferred).
std::shared_ptr<AudioClip> DeferredClip(Recipe recipe);
// A table of `count` clips, each sized from recipe(i) at once, named after it, and rendered by
// render(i) on its first play.
std::vector<std::shared_ptr<AudioClip>> DeferredClips(int count,
                                                      const std::function<Recipe(int)>& recipe,
                                                      const std::function<Buffer(int)>& render);
std::shared_ptr<AudioClip> ToClip(const Buffer& buffer, std::string name = {});

}  // namespace eng::synth
