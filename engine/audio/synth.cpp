// Synthesiser building blocks and recipe rendering.
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng::synth {
namespace {

// Turns notes into samples and stacks them into finished sounds. Oscillator makes the raw wave,
// the note version of Render shapes it with the envelope, and MixInto places the results in a
// growing buffer. The recipe version of Render runs this for each layer, filters it, then folds or
// cuts to length, normalises and fades. FrameCount repeats the same length arithmetic without
// samples, which lets the deferred clips state their size before they are rendered. No state is
// shared between calls, so equal input gives equal output.
constexpr double kTwoPi = 6.283185307179586;

size_t FramesFor(float seconds, int sample_rate) {
  if (!(seconds > 0.f) || sample_rate <= 0) return 0;
  // Rounding matters because floats fall just short: 0.08f at 44100 Hz is 3527.9999 frames, which
  // truncation would make 3527 instead of 3528.
  return size_t(std::lround(double(seconds) * sample_rate));
}

// Band-limiting correction for a step of height 2 at phase 0 (polynomial BLEP): smooths the
// sample on either side of the jump.
double Blep(double phase, double dt) {
  // Just after the jump the correction runs from -1 at phase 0 up to 0 at phase dt. Just before
  // it, the other branch runs from 0 up to 1. Added to a step from -1 to 1, both sides meet at 0.
  if (phase < dt) {
    double t = phase / dt;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - dt) {
    double t = (phase - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Works for negative input too: -0.25 becomes 0.75.
double Wrap01(double x) { return x - std::floor(x); }

// Both ends of a sweep move together, keeping its interval: 500 to 1200 Hz raised by 12 semitones
// is 1000 to 2400 Hz. An unset end stays unset.
Note Transposed(const Note& note, float semitones) {
  Note n = note;
  n.frequency = Transpose(note.frequency, semitones);
  if (note.frequency_end > 0.f) n.frequency_end = Transpose(note.frequency_end, semitones);
  return n;
}

// With both lists filled, every arpeggio note is a whole chord built on the transposed root.
Buffer RenderShape(const Layer& layer, int sample_rate) {
  auto one = [&](const Note& n) {
    return layer.chord.empty() ? Render(n, sample_rate) : Chord(n, layer.chord, sample_rate);
  };
  if (layer.arpeggio.empty()) return one(layer.note);
  Buffer out{{}, sample_rate};
  for (size_t i = 0; i < layer.arpeggio.size(); ++i)
    MixInto(out, one(Transposed(layer.note, layer.arpeggio[i])), float(i) * layer.step);
  return out;
}

}  // namespace

float Envelope::At(float t, float length) const {
  // A note is silent outside its length, so a sample that rounding puts at or past the end gives
  // 0.
  if (t < 0.f || t >= length) return 0.f;
  float level = sustain;
  if (attack > 0.f && t < attack) {
    level = t / attack;
  } else {
    float into_decay = t - std::max(attack, 0.f);
    // With attack 0.005, decay 0.05 and sustain 0.7, t = 0.03 is halfway through the decay and
    // gives 0.85.
    if (decay > 0.f && into_decay < decay) level = 1.f + (sustain - 1.f) * (into_decay / decay);
  }
  // The release ramp multiplies whatever the rest is doing, so a note shorter than its
  // envelope still sounds.
  if (release > 0.f) level *= std::min(1.f, (length - t) / release);
  return level;
}

float Transpose(float hz, float semitones) { return hz * std::exp2(semitones / 12.f); }

Buffer Oscillator(const Note& note, int sample_rate) {
  Buffer out{std::vector<float>(FramesFor(note.duration, sample_rate)), sample_rate};
  // Leaving here also keeps the divisions by n and by the sample rate below away from zero.
  if (out.samples.empty()) return out;
  const double f0 = note.frequency;
  const double f1 = note.frequency_end > 0.f ? note.frequency_end : note.frequency;
  // Halfway from 200 to 800 Hz an exponential sweep is at 400 and a linear one at 500. The ratio
  // needs both ends above 0.
  const bool exponential = note.sweep == Sweep::kExponential && f0 > 0.0 && f1 > 0.0;
  // A duty of 0 or 1 would leave a flat line without edges.
  const double duty = std::clamp(double(note.duty), 0.01, 0.99);
  const double n = double(out.samples.size());
  // The xorshift below maps 0 to 0 for ever, so a seed of 0 is replaced.
  uint32_t noise = note.seed ? note.seed : 1u;
  double phase = 0.0;
  // The sweep advances by a constant step (linear) or ratio (exponential) per sample.
  const double step = exponential ? std::pow(f1 / f0, 1.0 / n) : (f1 - f0) / n;
  double swept = f0;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    double f = swept;
    swept = exponential ? swept * step : swept + step;
    if (note.vibrato_hz > 0.f && note.vibrato_semitones != 0.f) {
      const double t = double(i) / sample_rate;
      // Vibrato bends only this sample's frequency, not `swept`, so the wobble does not build up
      // in the sweep.
      f *= std::exp2(note.vibrato_semitones * std::sin(kTwoPi * note.vibrato_hz * t) / 12.0);
    }
    // The edge smoothing divides by dt and reaches dt to either side of a jump. The lower bound
    // prevents a division by zero, and 0.5 keeps the two sides from overlapping.
    const double dt = std::clamp(std::abs(f) / sample_rate, 1e-9, 0.5);
    double v = 0.0;
    switch (note.wave) {
      case Wave::kSine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::kSquare:
        // The wave jumps up at phase 0 and down at phase `duty`. The second correction is shifted
        // so that its own 0 falls on the drop: with duty 0.25, phase 0.25 wraps to 0.
        v = (phase < duty ? 1.0 : -1.0) + Blep(phase, dt) - Blep(Wrap01(phase + 1.0 - duty), dt);
        break;
      case Wave::kTriangle:
        // Starts at 0 rising, like the sine.
        v = phase < 0.25 ? 4.0 * phase : (phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0);
        break;
      case Wave::kSaw: {
        // Half a period on, so it too starts at 0 rising.
        const double p = Wrap01(phase + 0.5);
        // The saw falls from 1 to -1 when p wraps, hence the minus sign.
        v = 2.0 * p - 1.0 - Blep(p, dt);
        break;
      }
      case Wave::kNoise:
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // The top 24 bits are scaled to the range from -1 up to, but not including, 1.
        v = double(noise >> 8) / double(1u << 23) - 1.0;
        break;
    }
    out.samples[i] = float(v);
    // Adding up phase, not computing it from time, keeps the wave unbroken while the frequency
    // changes.
    phase = Wrap01(phase + f / sample_rate);
  }
  return out;
}

Buffer Render(const Note& note, int sample_rate) {
  Buffer out = Oscillator(note, sample_rate);
  const float length = note.duration;
  for (size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] *= note.gain * note.envelope.At(float(i) / float(sample_rate), length);
  return out;
}

Buffer Chord(const Note& root, const std::vector<float>& semitones, int sample_rate) {
  if (semitones.empty()) return Render(root, sample_rate);
  Buffer out{{}, sample_rate};
  // Three notes get a gain of 1/3 each, so their sum cannot exceed the level of one note at full
  // gain.
  const float each = 1.f / float(semitones.size());
  for (float s : semitones) MixInto(out, Render(Transposed(root, s), sample_rate), 0.f, each);
  return out;
}

// Unlike Chord, overlapping notes are added at full gain, so the sum may pass 1.
Buffer Arpeggio(const Note& root, const std::vector<float>& semitones, float step,
                int sample_rate) {
  if (semitones.empty()) return Render(root, sample_rate);
  Buffer out{{}, sample_rate};
  for (size_t i = 0; i < semitones.size(); ++i)
    MixInto(out, Render(Transposed(root, semitones[i]), sample_rate), float(i) * step);
  return out;
}

Buffer Silence(float seconds, int sample_rate) {
  return Buffer{std::vector<float>(FramesFor(seconds, sample_rate)), sample_rate};
}

void ApplyEnvelope(Buffer& buffer, const Envelope& envelope) {
  const float length = buffer.duration();
  for (size_t i = 0; i < buffer.samples.size(); ++i)
    buffer.samples[i] *= envelope.At(float(i) / float(buffer.sample_rate), length);
}

void LowPass(Buffer& buffer, float cutoff_hz) {
  if (!(cutoff_hz > 0.f)) return;
  // The share of the gap closed per sample. At 1000 Hz and a rate of 44100 it is about 0.133, so a
  // step from 0 to 1 reads 0.133, then 0.248.
  const float alpha = 1.f - std::exp(float(-kTwoPi) * cutoff_hz / float(buffer.sample_rate));
  float y = 0.f;
  for (float& x : buffer.samples) {
    y += alpha * (x - y);
    x = y;
  }
}

void HighPass(Buffer& buffer, float cutoff_hz) {
  if (!(cutoff_hz > 0.f)) return;
  const float alpha = 1.f - std::exp(float(-kTwoPi) * cutoff_hz / float(buffer.sample_rate));
  float low = 0.f;
  for (float& x : buffer.samples) {
    low += alpha * (x - low);
    // What the low-pass follows is taken away: a step starts at about 0.867 with the same figures
    // and decays towards 0.
    x -= low;
  }
}

void MixInto(Buffer& dst, const Buffer& src, float at, float gain) {
  if (src.samples.empty()) return;
  // An empty destination takes the source's rate, so only buffers with samples can clash.
  if (dst.samples.empty() && dst.sample_rate != src.sample_rate) dst.sample_rate = src.sample_rate;
  if (dst.sample_rate != src.sample_rate) {
    Log::Error("synth: cannot mix " + std::to_string(src.sample_rate) + " Hz into " +
               std::to_string(dst.sample_rate) + " Hz");
    return;
  }
  const size_t offset = FramesFor(std::max(at, 0.f), dst.sample_rate);
  // Mixing 50 frames at offset 80 into 100 grows the buffer to 130; a gap before the offset is
  // filled with silence.
  if (dst.samples.size() < offset + src.samples.size())
    dst.samples.resize(offset + src.samples.size(), 0.f);
  for (size_t i = 0; i < src.samples.size(); ++i) dst.samples[offset + i] += gain * src.samples[i];
}

Buffer Concat(const std::vector<Buffer>& parts) {
  Buffer out;
  if (!parts.empty()) out.sample_rate = parts.front().sample_rate;
  for (const Buffer& part : parts) {
    if (part.sample_rate != out.sample_rate) {
      Log::Error("synth: cannot join " + std::to_string(part.sample_rate) + " Hz to " +
                 std::to_string(out.sample_rate) + " Hz");
      // The first part sets the rate. A part with another rate is left out and the rest are still
      // joined.
      continue;
    }
    out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
  }
  return out;
}

float Peak(const Buffer& buffer) {
  float peak = 0.f;
  for (float x : buffer.samples) peak = std::max(peak, std::abs(x));
  return peak;
}

void Normalize(Buffer& buffer, float peak) {
  const float now = Peak(buffer);
  if (now <= 0.f) return;
  // Quiet sounds are raised as well as loud ones lowered: a peak of 0.5 aimed at 0.89 is scaled by
  // 1.78.
  const float scale = std::clamp(peak, 0.f, 1.f) / now;
  for (float& x : buffer.samples) x *= scale;
}

void FadeEdges(Buffer& buffer, float fade_in, float fade_out) {
  const size_t n = buffer.samples.size();
  const size_t in = std::min(n, FramesFor(fade_in, buffer.sample_rate));
  const size_t out = std::min(n, FramesFor(fade_out, buffer.sample_rate));
  for (size_t i = 0; i < in; ++i) buffer.samples[i] *= float(i) / float(in);
  // Counts back from the end, so the last sample becomes 0. Fades longer than the buffer are cut
  // to it, and where the two overlap both apply.
  for (size_t i = 0; i < out; ++i) buffer.samples[n - 1 - i] *= float(i) / float(out);
}

Buffer Render(const Recipe& recipe) {
  Buffer out{{}, recipe.sample_rate};
  for (const Layer& layer : recipe.layers) {
    // Rendered and filtered once, then mixed in for each repeat. Filter tails past the end of the
    // shape are not kept.
    Buffer shape = RenderShape(layer, recipe.sample_rate);
    LowPass(shape, layer.low_pass_hz);
    HighPass(shape, layer.high_pass_hz);
    for (int r = 0; r < std::max(layer.repeats, 1); ++r)
      MixInto(out, shape, layer.start + float(r) * layer.every, layer.gain);
  }
  const size_t length =
      recipe.length > 0.f ? FramesFor(recipe.length, recipe.sample_rate) : out.samples.size();
  if (recipe.loop && length > 0) {
    // With a length of 1000 frames, sample 1200 is added to sample 200. The modulo handles tails
    // longer than one whole loop. This must come before the resize, which cuts the tail off.
    for (size_t i = length; i < out.samples.size(); ++i) out.samples[i % length] += out.samples[i];
  }
  out.samples.resize(length, 0.f);
  // Comes after the fold, since the wrapped tail can raise the peak.
  Normalize(out, recipe.peak);
  if (!recipe.loop) FadeEdges(out, recipe.fade_in, recipe.fade_out);
  return out;
}

// Mirrors the sizes Render reaches: a layer's shape is as long as its note, arpeggio notes and
// repeats start where MixInto puts them, and an empty shape adds nothing.
size_t FrameCount(const Recipe& recipe) {
  const int rate = recipe.sample_rate;
  if (recipe.length > 0.f) return FramesFor(recipe.length, rate);
  size_t total = 0;
  for (const Layer& layer : recipe.layers) {
    const size_t note = FramesFor(layer.note.duration, rate);
    size_t shape = note;
    if (!layer.arpeggio.empty()) {
      shape = 0;
      if (note > 0)
        for (size_t i = 0; i < layer.arpeggio.size(); ++i)
          shape = std::max(shape, FramesFor(std::max(float(i) * layer.step, 0.f), rate) + note);
    }
    if (shape == 0) continue;
    for (int r = 0; r < std::max(layer.repeats, 1); ++r) {
      const float at = layer.start + float(r) * layer.every;
      // A 0.1 s note repeated 3 times every 0.25 s at 44100 Hz last starts at frame 22050 and ends
      // at 26460.
      total = std::max(total, FramesFor(std::max(at, 0.f), rate) + shape);
    }
  }
  return total;
}

std::shared_ptr<AudioClip> ToClip(const Buffer& buffer, std::string name) {
  auto clip = std::make_shared<AudioClip>(buffer.samples, 1, buffer.sample_rate);
  clip->name = std::move(name);
  return clip;
}

std::shared_ptr<AudioClip> BuildClip(const Recipe& recipe) {
  return ToClip(Render(recipe), recipe.name);
}

std::shared_ptr<AudioClip> DeferredClip(Recipe recipe) {
  // Size, rate and name are read out first because the recipe is moved into the lambda below.
  const int64_t frames = int64_t(FrameCount(recipe));
  const int rate = recipe.sample_rate;
  std::string name = recipe.name;
  auto clip = AudioClip::Deferred(
      frames, 1, rate, [recipe = std::move(recipe)] { return std::move(Render(recipe).samples); });
  clip->name = std::move(name);
  return clip;
}

std::vector<std::shared_ptr<AudioClip>> DeferredClips(int count,
                                                      const std::function<Recipe(int)>& recipe,
                                                      const std::function<Buffer(int)>& render) {
  std::vector<std::shared_ptr<AudioClip>> made;
  for (int i = 0; i < count; ++i) {
    const Recipe r = recipe(i);
    // The lambda runs after this function has returned, so it holds its own copies of `render` and
    // `i`. The size is fixed now, so render(i) has to produce as many frames as recipe(i) implies.
    auto clip = AudioClip::Deferred(int64_t(FrameCount(r)), 1, r.sample_rate,
                                    [render, i] { return std::move(render(i).samples); });
    clip->name = r.name;
    made.push_back(std::move(clip));
  }
  return made;
}

float ShortTermLoudness(const Buffer& b, float window_seconds) {
  const size_t n = b.samples.size();
  const size_t w = std::min(n, size_t(window_seconds * float(b.sample_rate)));
  if (w == 0) return 0.f;
  // One pass over running sums.
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sum += double(b.samples[i]) * b.samples[i];
    // Drops the square that has just left the window, so `sum` covers the last w samples and the
    // cost does not grow with the window.
    if (i >= w) sum -= double(b.samples[i - w]) * b.samples[i - w];
    if (i + 1 >= w) best = std::max(best, sum);
  }
  return float(std::sqrt(std::max(best, 0.0) / double(w)));
}

void LevelTo(Buffer& b, float target, float peak_limit) {
  const float loudness = ShortTermLoudness(b);
  const float peak = Peak(b);
  if (loudness <= 0.f || peak <= 0.f) return;
  // With loudness 0.1, peak 0.5, target 0.3 and limit 0.9 the choices are 3 and 1.8. The smaller
  // wins and the sound ends at loudness 0.18.
  const float scale = std::min(target / loudness, peak_limit / peak);
  for (float& x : b.samples) x *= scale;
}

}  // namespace eng::synth
