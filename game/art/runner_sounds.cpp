// The runner's sound designs as synthesiser recipes, and their levelling.
#include "game/art/runner_sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/resources/asset.h"
#include "game/services/SoundManager.h"

namespace art {
namespace {

// Turns a sound index into a clip by mixing short synthesised layers. One function per sound lists
// its layers, RecipeFor picks that function by RunnerSound value, and RunnerRecipe adds the name
// and peak. RenderRunnerSound renders the recipe and levels it, either at once through
// BuildRunnerSound or on demand through the deferred clips that RunnerClips keeps.
// RegisterRunnerSounds puts those kept clips into the asset registry. A looping sound is declared
// in two places that must agree: its recipe is built with Loop, and RunnerSoundLoops answers true
// for its index.
static_assert(kRunnerSoundCount == int(RunnerSound::kWelcome) + 1, "one clip per table entry");

using eng::synth::Buffer;
using eng::synth::Envelope;
using eng::synth::Layer;
using eng::synth::Recipe;
using eng::synth::Sweep;
using eng::synth::Wave;

// Headroom every clip keeps below full scale.
constexpr float kPeak = 0.89f;
// Loudest 50 ms RMS of a finished clip. Beds sit under the one-shots so that cues cut through.
constexpr float kShotLoudness = 0.24f;
constexpr float kBedLoudness = 0.16f;

// Envelope values are attack, decay, sustain level and release; the level is a fraction, the other
// three are seconds.
constexpr Envelope kPluck{0.004f, 0.08f, 0.3f, 0.12f};
constexpr Envelope kBell{0.003f, 0.12f, 0.3f, 0.25f};
constexpr Envelope kSoft{0.02f, 0.05f, 0.8f, 0.08f};
constexpr Envelope kHit{0.002f, 0.03f, 0.25f, 0.05f};

// Note pitches used below.
constexpr float kC3 = 130.81f, kA2 = 110.f, kF2 = 87.31f, kG2 = 98.f;
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.5f;
constexpr float kE6 = 1318.5f, kB5 = 987.77f;

// A layer written in one line: L(wave, hz, seconds).At(0.1).To(800).Gain(0.5)...
struct L {
  Layer layer;
  L(Wave wave, float hz, float seconds, Envelope envelope = kPluck) {
    layer.note.wave = wave;
    layer.note.frequency = hz;
    layer.note.duration = seconds;
    layer.note.envelope = envelope;
  }
  // The comma operator runs the assignment first and then yields *this, so the setter chains in a
  // single expression.
  L& At(float s) { return layer.start = s, *this; }
  L& To(float hz) { return layer.note.frequency_end = hz, *this; }
  L& Linear() { return layer.note.sweep = Sweep::kLinear, *this; }
  L& Gain(float g) { return layer.gain = g, *this; }
  L& Lp(float hz) { return layer.low_pass_hz = hz, *this; }
  L& Hp(float hz) { return layer.high_pass_hz = hz, *this; }
  L& Chord(std::vector<float> s) { return layer.chord = std::move(s), *this; }
  // Offsets are semitones above the layer's pitch, played in turn `step` seconds apart; Chord
  // takes the same kind of offsets but sounds them together.
  L& Arp(std::vector<float> s, float step) {
    layer.arpeggio = std::move(s);
    layer.step = step;
    return *this;
  }
  // `n` counts the first hit too: Repeat(8, 0.2) starting at 0.1 s puts the last hit at 1.5 s,
  // still inside a 1.6 s loop.
  L& Repeat(int n, float every) {
    layer.repeats = n;
    layer.every = every;
    return *this;
  }
  L& Seed(uint32_t s) { return layer.note.seed = s, *this; }
  L& Duty(float d) { return layer.note.duty = d, *this; }
  L& Vibrato(float hz, float semitones) {
    layer.note.vibrato_hz = hz;
    layer.note.vibrato_semitones = semitones;
    return *this;
  }
  // The implicit conversion copies the finished layer out, which lets a chain stand directly in a
  // vector<Layer> list or a push_back although its temporary dies with the statement.
  operator Layer() const { return layer; }
};

// A sustained layer for a loop of `loop` seconds: it runs `fade` past the end, so once wrapped its
// release crossfades with its own attack. A tone must fit whole cycles into the loop for the two
// to line up (checked by the caller's choice of pitch).
L Bed(Wave wave, float hz, float loop, float fade) {
  // With a loop of 0.5 s and a fade of 0.12 s the note lasts 0.62 s: it fades in over 0 to 0.12
  // and out over 0.5 to 0.62, and that tail lands on the fade-in when wrapped. Full sustain in
  // between keeps the level even.
  return L(wave, hz, loop + fade, Envelope{fade, 0.f, 1.f, fade});
}

// Leaves `loop` and `length` at Recipe's defaults; Loop below is the variant that sets both.
Recipe Shot(std::vector<Layer> layers) {
  Recipe r;
  r.layers = std::move(layers);
  return r;
}

// `seconds` is the exact period. Layers may run past it, and their tails wrap round to the start
// of the loop.
Recipe Loop(float seconds, std::vector<Layer> layers) {
  Recipe r;
  r.loop = true;
  r.length = seconds;
  r.layers = std::move(layers);
  return r;
}

Recipe FruitGrows() {  // 0: bright rising arpeggio
  // Both layers use the same offsets and step, so the sine stays an octave above the square on
  // every note: C6, E6, G6, C7 underneath. Change one list and the other has to follow.
  return Shot({L(Wave::kSquare, kC6, 0.11f, kPluck).Duty(0.25f).Arp({0, 4, 7, 12}, 0.055f).Lp(5000),
               L(Wave::kSine, kC6 * 2.f, 0.14f, kBell).Arp({0, 4, 7, 12}, 0.055f).Gain(0.4f)});
}

Recipe SeedGateShrinks() {  // 1: descending two-note "wah"
  // The second saw starts at 0.17 s, just as the first one's 0.17 s note ends, while the quiet
  // triangle slides underneath both to tie them together.
  return Shot({L(Wave::kSaw, 392.f, 0.17f, kSoft).To(370.f).Lp(1400).Vibrato(6.f, 0.15f),
               L(Wave::kSaw, 293.66f, 0.24f, kSoft).To(262.f).At(0.17f).Lp(1000).Vibrato(6.f, 0.2f),
               L(Wave::kTriangle, 196.f, 0.4f, kSoft).To(131.f).Gain(0.4f)});
}

Recipe CreamSwoosh() {  // 2: soft airy swoosh, held
  const float loop = 0.5f, fade = 0.12f;
  // Noise layers take 0 Hz as their pitch and get their colour from the filters. The seeds differ
  // so that the two beds are not the same noise filtered twice.
  return Loop(loop, {Bed(Wave::kNoise, 0.f, loop, fade).Hp(900).Lp(4500).Seed(21),
                     Bed(Wave::kNoise, 0.f, loop, fade).Lp(1300).Seed(22).Gain(0.5f)});
}

Recipe FightDrums() {  // 3: tense low drum loop, 150 bpm eighths
  // At 150 bpm a beat is 0.4 s and an eighth 0.2 s, so 1.6 s holds four beats, or eight eighths.
  const float loop = 1.6f;
  const Envelope tom{0.002f, 0.08f, 0.3f, 0.12f};
  std::vector<Layer> l;
  // The two tom lists together fill seven of the eight eighths; only 0.2 s stays empty, which
  // gives the pattern its limp after the first hit.
  for (float t : {0.f, 0.6f, 0.8f, 1.2f})
    l.push_back(L(Wave::kSine, 125.f, 0.26f, tom).To(62.f).At(t));
  // The hit at 1.4 s lasts 0.3 s and so runs 0.1 s past the loop's end, ringing on under the next
  // downbeat.
  for (float t : {0.4f, 1.0f, 1.4f})
    l.push_back(L(Wave::kSine, 92.f, 0.3f, tom).To(46.f).At(t).Gain(0.9f));
  // Starting at 0.1 s shifts these ticks half an eighth, so they fall between the toms and not on
  // top of them.
  l.push_back(L(Wave::kNoise, 0.f, 0.03f, kHit).Hp(2500).Repeat(8, 0.2f).At(0.1f).Gain(0.18f));
  // A low minor-second drone; both pitches fit whole cycles into 1.6 s.
  l.push_back(Bed(Wave::kSaw, 55.f, loop, 0.2f).Lp(300).Gain(0.18f));
  // 58.125 Hz is tuned for the loop: 58.125 * 1.6 = 93 whole cycles, beside 55 * 1.6 = 88 for the
  // lower note. A pitch that leaves a fraction of a cycle would cross-fade out of phase at the
  // seam.
  l.push_back(Bed(Wave::kSaw, 58.125f, loop, 0.2f).Lp(300).Gain(0.14f));
  return Loop(loop, std::move(l));
}

Recipe JuicySquish() {  // 4: hits, fruit into the blender
  // The 28 Hz vibrato is quick enough to be heard as a wet wobble on the falling tone. The other
  // layers enter at 0, 0.01 and 0.06 s, so the impact comes first and the splatter after.
  return Shot({L(Wave::kSine, 320.f, 0.2f, kHit).To(80.f).Vibrato(28.f, 1.5f),
               L(Wave::kNoise, 0.f, 0.1f, kHit).Lp(1400).Hp(150).Seed(4).Gain(0.8f),
               L(Wave::kSine, 700.f, 0.05f, kHit).To(250.f).At(0.01f).Gain(0.5f),
               L(Wave::kNoise, 0.f, 0.14f, kHit).Lp(700).At(0.06f).Seed(44).Gain(0.5f)});
}

Recipe CrowdLost() {  // 5: sad descending tones
  // Four notes fall by semitones, E4, D#4, D4, C#4, and the last slides on down to B3. The
  // low-pass drops from 1600 to 1200 Hz along the way, so the line also grows duller.
  const Envelope sad{0.02f, 0.04f, 0.75f, 0.05f};
  return Shot(
      {L(Wave::kSaw, 329.63f, 0.12f, sad).Lp(1600).Vibrato(5.f, 0.2f),
       L(Wave::kSaw, 311.13f, 0.12f, sad).Lp(1500).Vibrato(5.f, 0.2f).At(0.13f),
       L(Wave::kSaw, 293.66f, 0.12f, sad).Lp(1400).Vibrato(5.f, 0.2f).At(0.26f),
       L(Wave::kSaw, 277.18f, 0.2f, sad).To(246.94f).Lp(1200).Vibrato(5.f, 0.35f).At(0.38f)});
}

Recipe CoinClinks() {  // 6: coins gathering
  std::vector<Layer> l;
  const float times[] = {0.f, 0.09f, 0.17f, 0.26f};
  const float pitch[] = {0.f, 3.f, 1.f, 5.f};
  for (int i = 0; i < 4; ++i) {
    // Offsets are semitones: 3 lifts 2349 Hz to about 2793 Hz. Their uneven order keeps the coins
    // from sounding like a scale.
    const float hz = eng::synth::Transpose(2349.f, pitch[i]);
    l.push_back(L(Wave::kSine, hz, 0.16f, kBell).At(times[i]).Gain(0.8f));
    // 2.76 is not a whole multiple, so the overtone does not blend into the note as a harmonic
    // would and the hit sounds metallic.
    l.push_back(L(Wave::kSine, hz * 2.76f, 0.07f, kHit).At(times[i]).Gain(0.3f));
  }
  return Shot(std::move(l));
}

Recipe FightScuffle() {  // 7: muffled scuffle loop
  const float loop = 2.f;
  std::vector<Layer> l;
  l.push_back(Bed(Wave::kNoise, 0.f, loop, 0.3f).Lp(450).Seed(70).Gain(0.6f));
  // Bursts at fixed, uneven times: a shuffle of feet and bodies, never a steady pulse.
  const float times[] = {0.05f, 0.21f, 0.33f, 0.58f, 0.71f, 0.9f,
                         1.07f, 1.26f, 1.38f, 1.6f,  1.77f, 1.9f};
  // Paired with `times` by index; both arrays need twelve entries to match the loop below.
  const float gains[] = {0.7f, 0.4f,  0.6f, 0.8f,  0.35f, 0.6f,
                         0.5f, 0.75f, 0.4f, 0.65f, 0.5f,  0.45f};
  for (int i = 0; i < 12; ++i) {
    // Lengths cycle through 0.06 to 0.09 s and the seeds run from 71 to 82, clear of the bed's 70,
    // so no two bursts are identical. The last starts at 1.9 s and lasts 0.09 s, ending just
    // inside the loop.
    l.push_back(L(Wave::kNoise, 0.f, 0.06f + 0.01f * float(i % 4), kHit)
                    .Lp(900)
                    .Seed(71 + uint32_t(i))
                    .At(times[i])
                    .Gain(gains[i]));
    // Every third burst, at 0.05, 0.58, 1.07 and 1.6 s, gets a low thud for body weight.
    if (i % 3 == 0)
      l.push_back(L(Wave::kSine, 110.f, 0.09f, kHit).To(60.f).At(times[i]).Gain(0.5f));
  }
  return Loop(loop, std::move(l));
}

Recipe SoftClick() {  // 8: (unused) soft click
  return Shot({L(Wave::kSine, 1100.f, 0.03f, kHit).To(700.f),
               L(Wave::kNoise, 0.f, 0.01f, kHit).Lp(3000).Seed(8).Gain(0.3f)});
}

Recipe SeedGateGrows() {  // 9: rising "bloop"
  // The first glide climbs two octaves, 220 to 880 Hz, and the second joins at 0.1 s before it has
  // finished, so the two merge into one rise. The triangle doubles the first glide to add some
  // overtones.
  return Shot({L(Wave::kSine, 220.f, 0.16f, kPluck).To(880.f),
               L(Wave::kSine, 440.f, 0.14f, kPluck).To(1320.f).At(0.1f).Gain(0.6f),
               L(Wave::kTriangle, 220.f, 0.16f, kPluck).To(880.f).Gain(0.25f).Lp(2000)});
}

Recipe PopA() {  // 10: fruit piece picked up
  return Shot({L(Wave::kSine, 420.f, 0.08f, kHit).To(1250.f),
               L(Wave::kNoise, 0.f, 0.008f, kHit).Hp(2000).Seed(10).Gain(0.4f)});
}

Recipe PopB() {  // 15: the other pickup pop, higher and with a sparkle
  // The bell note enters at 0.035 s, while the 0.06 s chirp is still rising, and outlasts it as
  // the sparkle.
  return Shot({L(Wave::kTriangle, 760.f, 0.06f, kHit).To(1900.f),
               L(Wave::kSine, 2093.f, 0.12f, kBell).At(0.035f).Gain(0.45f)});
}

Recipe CrowdMusic() {  // 11: the crowd's running music, 120 bpm, two bars
  // At 120 bpm a beat is 0.5 s, so the 4 s loop holds eight beats or sixteen eighths. The parts
  // below are placed in these units; a new tempo needs `loop`, `beat` and `eighth` changed
  // together.
  const float loop = 4.f, beat = 0.5f, eighth = 0.25f;
  std::vector<Layer> l;
  const Envelope kick{0.002f, 0.06f, 0.2f, 0.07f};
  // Kick on 0, 1, 2 and 3 s; the noise hit after it starts one beat later and so answers on 0.5,
  // 1.5, 2.5 and 3.5 s.
  l.push_back(L(Wave::kSine, 140.f, 0.14f, kick).To(50.f).Repeat(4, 2 * beat).Gain(0.8f));
  l.push_back(L(Wave::kNoise, 0.f, 0.09f, kHit)
                  .Lp(5000)
                  .Hp(1200)
                  .Seed(111)
                  .At(beat)
                  .Repeat(4, 2 * beat)
                  .Gain(0.28f));
  // Starts one eighth in and repeats per beat, which puts the hats on the off-beats from 0.25 to
  // 3.75 s.
  l.push_back(
      L(Wave::kNoise, 0.f, 0.04f, kHit).Hp(6000).Seed(112).At(eighth).Repeat(8, beat).Gain(0.16f));
  // Bars of C, Am, F, G: bass on the beat, a soft chord on the off-beat.
  const float roots[] = {kC3, kA2, kF2, kG2};
  // Semitones above the root, in the same order as `roots`. The second is minor, hence 3 where the
  // others have 4.
  const std::vector<float> triads[] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
  for (int chord = 0; chord < 4; ++chord) {
    const float at = float(chord) * 2 * beat;
    l.push_back(
        L(Wave::kTriangle, roots[chord], 0.3f, kPluck).At(at).Repeat(2, beat).Lp(900).Gain(0.7f));
    // Four times the root is two octaves up, so over the C3 bass the chord is built on C5. It
    // sounds an eighth after the bass note, twice per chord.
    l.push_back(L(Wave::kTriangle, roots[chord] * 4.f, 0.16f, kPluck)
                    .Chord(triads[chord])
                    .At(at + eighth)
                    .Repeat(2, beat)
                    .Lp(2500)
                    .Gain(0.35f));
  }
  // A marimba-like pentatonic tune in eighths; -1 rests.
  const int tune[] = {4, 7, 9, 7, 4, -1, 0, 2, 9, -1, 12, 9, 7, 4, 2, -1};
  for (int i = 0; i < 16; ++i) {
    // Rests must be skipped before Transpose, which would otherwise turn -1 into a real note a
    // semitone below C5.
    if (tune[i] < 0) continue;
    const float hz = eng::synth::Transpose(kC5, float(tune[i]));
    l.push_back(L(Wave::kSine, hz, 0.22f, kPluck).At(float(i) * eighth).Gain(0.5f));
    // A brief tone two octaves up at the same moment gives the note its struck, wooden attack.
    l.push_back(L(Wave::kSine, hz * 4.f, 0.04f, kHit).At(float(i) * eighth).Gain(0.08f));
  }
  return Loop(loop, std::move(l));
}

Recipe BlenderWhirr() {  // 12: motor whirr loop; every tone fits whole cycles into 1 s
  const float loop = 1.f, fade = 0.1f;
  // 110 and 111 Hz drift in and out of step once per second, exactly one loop, so the motor's
  // throb repeats without a jump. Keep the frequencies whole numbers while the loop is 1 s long.
  return Loop(loop, {Bed(Wave::kSaw, 110.f, loop, fade).Lp(900),
                     Bed(Wave::kSaw, 111.f, loop, fade).Lp(900).Gain(0.7f),
                     Bed(Wave::kSquare, 220.f, loop, fade).Duty(0.3f).Lp(1200).Gain(0.25f),
                     Bed(Wave::kNoise, 0.f, loop, fade).Lp(2500).Hp(400).Seed(12).Gain(0.35f)});
}

Recipe CupGlug() {  // 13: liquid glug
  std::vector<Layer> l;
  const float times[] = {0.f, 0.13f, 0.25f};
  const float lows[] = {170.f, 150.f, 190.f};
  for (int i = 0; i < 3; ++i) {
    // Pitch rises to 2.1 times its start, for example 170 to 357 Hz, like an air bubble closing.
    // The middle glug is lowest and the last highest, so the three do not sound like copies.
    l.push_back(L(Wave::kSine, lows[i], 0.1f, kPluck).To(lows[i] * 2.1f).At(times[i]));
    l.push_back(
        L(Wave::kNoise, 0.f, 0.05f, kHit).Lp(600).Seed(130 + uint32_t(i)).At(times[i]).Gain(0.3f));
  }
  return Shot(std::move(l));
}

Recipe Boom() {  // 14: bright burst, finish fanfare
  const Envelope brass{0.012f, 0.08f, 0.6f, 0.15f};
  // The arpeggio plays C5, E5 and G5 at 0.04, 0.10 and 0.16 s and leads into the full chord at 0.2
  // s, where the high bell also enters. The falling sine and the noise beneath them are the blast
  // itself.
  return Shot({L(Wave::kSine, 90.f, 0.3f, kHit).To(38.f),
               L(Wave::kNoise, 0.f, 0.28f, kHit).Lp(2200).Seed(14).Gain(0.6f),
               L(Wave::kSaw, kC5, 0.12f, brass).Arp({0, 4, 7}, 0.06f).Lp(3200).At(0.04f).Gain(0.5f),
               L(Wave::kSaw, kC5, 0.36f, brass).Chord({0, 4, 7, 12}).Lp(3500).At(0.2f).Gain(0.7f),
               L(Wave::kSine, kC6 * 2.f, 0.3f, kBell).At(0.2f).Gain(0.2f)});
}

Recipe JuicePour() {  // 16: pouring, held
  const float loop = 0.6f;
  std::vector<Layer> l;
  l.push_back(Bed(Wave::kNoise, 0.f, loop, 0.12f).Lp(1200).Hp(200).Seed(160).Gain(0.7f));
  const float times[] = {0.04f, 0.15f, 0.23f, 0.36f, 0.44f, 0.53f};
  // The start pitch cycles through three values and the end pitch through two, so the six bubbles
  // get six different glides. The last one ends at 0.57 s, inside the 0.6 s loop.
  for (int i = 0; i < 6; ++i)
    l.push_back(L(Wave::kSine, 480.f + 60.f * float(i % 3), 0.04f, kHit)
                    .To(900.f + 80.f * float(i % 2))
                    .At(times[i])
                    .Gain(0.35f));
  return Loop(loop, std::move(l));
}

Recipe ChimeA() {  // 17: decoration gate, rising sparkle
  return Shot({L(Wave::kSine, kE6, 0.3f, kBell).Arp({0, 3, 7, 12}, 0.05f),
               L(Wave::kTriangle, kE6 * 2.f, 0.12f, kHit).Arp({0, 3, 7, 12}, 0.05f).Gain(0.2f)});
}

Recipe ChimeB() {  // 18: decoration gate, falling bell pair
  // The offsets run from 7 down to 0: first about 2637 Hz, then 1760 Hz. The overtone layer shares
  // list and step so that it falls with the note.
  return Shot({L(Wave::kSine, 1760.f, 0.35f, kBell).Arp({7, 0}, 0.09f),
               L(Wave::kSine, 1760.f * 2.76f, 0.12f, kHit).Arp({7, 0}, 0.09f).Gain(0.25f)});
}

Recipe Clink() {  // 19: road cup collected, board tips
  return Shot({L(Wave::kSine, 2480.f, 0.18f, kBell), L(Wave::kSine, 3710.f, 0.1f, kHit).Gain(0.5f),
               L(Wave::kNoise, 0.f, 0.006f, kHit).Hp(4000).Seed(19).Gain(0.3f)});
}

Recipe CrystalRing() {  // 20: glass gate
  const Envelope ring{0.003f, 0.1f, 0.45f, 0.35f};
  // Overtones sit slightly above exact multiples, which sounds like glass and not like a plain
  // harmonic tone. The higher ones are shorter and quieter, so the ring mellows as it dies away.
  return Shot({L(Wave::kSine, 1661.f, 0.55f, ring).Vibrato(5.f, 0.04f),
               L(Wave::kSine, 1661.f * 2.01f, 0.4f, ring).Gain(0.4f),
               L(Wave::kSine, 1661.f * 3.03f, 0.25f, ring).Gain(0.2f)});
}

Recipe Crunch() {  // 21: cup squashed
  std::vector<Layer> l;
  l.push_back(L(Wave::kSine, 120.f, 0.1f, kHit).To(55.f).Gain(0.7f));
  const float times[] = {0.f, 0.03f, 0.055f, 0.09f, 0.12f, 0.16f};
  // Gains fall from 1 to 0.4 over the six cracks. The formula goes below zero from i = 9, so a
  // much longer list needs a gentler slope.
  for (int i = 0; i < 6; ++i)
    l.push_back(L(Wave::kNoise, 0.f, 0.025f + 0.005f * float(i % 3), kHit)
                    .Hp(500)
                    .Lp(3500)
                    .Seed(210 + uint32_t(i))
                    .At(times[i])
                    .Gain(1.f - 0.12f * float(i)));
  return Shot(std::move(l));
}

Recipe Cheer() {  // 22: finish line cheer
  const Envelope swell{0.12f, 0.1f, 0.8f, 0.25f};
  std::vector<Layer> l;
  l.push_back(L(Wave::kNoise, 0.f, 0.55f, swell).Hp(500).Lp(3000).Seed(22));
  const float voices[] = {290.f, 355.f, 430.f, 520.f};
  // Voices start 0.02 s apart with vibrato rates from 5.5 to 8.5 Hz, so they waver independently
  // like several people. They rise by a factor of 1.12, about two semitones.
  for (int i = 0; i < 4; ++i)
    l.push_back(L(Wave::kSaw, voices[i], 0.5f, swell)
                    .To(voices[i] * 1.12f)
                    .Vibrato(5.5f + float(i), 0.3f)
                    .Lp(1500)
                    .At(0.02f * float(i))
                    .Gain(0.25f));
  l.push_back(L(Wave::kSine, 2000.f, 0.25f, kSoft).To(2700.f).At(0.15f).Gain(0.2f));
  return Shot(std::move(l));
}

Recipe ShopWhoosh() {  // 23: shop opens / closes
  const Envelope rise{0.12f, 0.02f, 0.9f, 0.14f};
  // The attack takes 0.12 s, so the air swells instead of striking. The brighter layer enters at
  // 0.06 s and ends at 0.28 s, within the 0.3 s of the darker one.
  return Shot({L(Wave::kNoise, 0.f, 0.3f, rise).Hp(300).Lp(1400).Seed(23),
               L(Wave::kNoise, 0.f, 0.22f, rise).Hp(1500).Lp(5000).Seed(24).At(0.06f).Gain(0.5f)});
}

Recipe Tick() {  // 24: shop tab
  return Shot({L(Wave::kSine, 2600.f, 0.015f, kHit),
               L(Wave::kNoise, 0.f, 0.008f, kHit).Hp(3000).Seed(240).Gain(0.4f)});
}

Recipe CashChime() {  // 25: item bought
  // 1.3348 is five semitones, taking E6 up to about 1760 Hz, and 2.6697 is the octave above that.
  // The noise click comes first, as the drawer before the bells.
  return Shot({L(Wave::kNoise, 0.f, 0.05f, kHit).Hp(2500).Seed(25).Gain(0.4f),
               L(Wave::kSine, kE6, 0.1f, kBell).At(0.03f),
               L(Wave::kSine, kE6 * 1.3348f, 0.4f, kBell).At(0.1f),
               L(Wave::kTriangle, kE6 * 2.6697f, 0.2f, kHit).At(0.1f).Gain(0.2f)});
}

Recipe SoftConfirm() {  // 26: owned item chosen
  return Shot({L(Wave::kSine, kC5, 0.1f, kSoft), L(Wave::kSine, kG5, 0.16f, kSoft).At(0.07f),
               L(Wave::kTriangle, kG5, 0.16f, kSoft).At(0.07f).Gain(0.2f).Lp(2000)});
}

Recipe Welcome() {  // 27: scene starts, short jingle on a mallet
  std::vector<Layer> l;
  const float notes[] = {392.f, kC5, kE5, kG5};
  // The notes climb 0.085 s apart, the last at 0.255 s, and the held chord follows at 0.27 s
  // almost on top of it.
  for (int i = 0; i < 4; ++i) {
    const float at = 0.085f * float(i);
    l.push_back(L(Wave::kSine, notes[i], 0.16f, kPluck).At(at));
    l.push_back(L(Wave::kSine, notes[i] * 4.f, 0.03f, kHit).At(at).Gain(0.1f));
  }
  l.push_back(L(Wave::kTriangle, kC5, 0.3f, kBell).Chord({0, 4, 7, 12}).At(0.27f).Lp(3000));
  l.push_back(L(Wave::kSine, kB5, 0.2f, kBell).At(0.34f).Gain(0.3f));
  return Shot(std::move(l));
}

Recipe RecipeFor(RunnerSound sound) {
  // There is no default case, so a compiler that checks enum switches can point out a sound added
  // without a recipe.
  switch (sound) {
    case RunnerSound::kFruitGrows:
      return FruitGrows();
    case RunnerSound::kSeedGateShrinks:
      return SeedGateShrinks();
    case RunnerSound::kCreamSwoosh:
      return CreamSwoosh();
    case RunnerSound::kFightDrums:
      return FightDrums();
    case RunnerSound::kJuicySquish:
      return JuicySquish();
    case RunnerSound::kCrowdLost:
      return CrowdLost();
    case RunnerSound::kCoinClinks:
      return CoinClinks();
    case RunnerSound::kFightScuffle:
      return FightScuffle();
    case RunnerSound::kSoftClick:
      return SoftClick();
    case RunnerSound::kSeedGateGrows:
      return SeedGateGrows();
    case RunnerSound::kPickupPop:
      return PopA();
    case RunnerSound::kCrowdMusic:
      return CrowdMusic();
    case RunnerSound::kBlenderWhirr:
      return BlenderWhirr();
    case RunnerSound::kCupGlug:
      return CupGlug();
    case RunnerSound::kBoom:
      return Boom();
    case RunnerSound::kPickupPopHigh:
      return PopB();
    case RunnerSound::kJuicePour:
      return JuicePour();
    case RunnerSound::kDecorationChimeUp:
      return ChimeA();
    case RunnerSound::kDecorationChimeDown:
      return ChimeB();
    case RunnerSound::kCupCollected:
      return Clink();
    case RunnerSound::kGlassGate:
      return CrystalRing();
    case RunnerSound::kCupCrunch:
      return Crunch();
    case RunnerSound::kFinishCheer:
      return Cheer();
    case RunnerSound::kShopWhoosh:
      return ShopWhoosh();
    case RunnerSound::kShopTab:
      return Tick();
    case RunnerSound::kItemBought:
      return CashChime();
    case RunnerSound::kItemChosen:
      return SoftConfirm();
    case RunnerSound::kWelcome:
      return Welcome();
  }
  // Reached only by a value that is none of the listed sounds; it gives a recipe without layers.
  return {};
}

}  // namespace

std::string RunnerSoundPath(int index) { return "Sounds/Runner/" + std::to_string(index); }

// Also decides the loudness target in RenderRunnerSound, so a loop left out here would be levelled
// as a one-shot as well as played once.
bool RunnerSoundLoops(int index) {
  switch (RunnerSound(index)) {
    case RunnerSound::kCreamSwoosh:
    case RunnerSound::kFightDrums:
    case RunnerSound::kFightScuffle:
    case RunnerSound::kCrowdMusic:
    case RunnerSound::kBlenderWhirr:
    case RunnerSound::kJuicePour:
      return true;
    default:
      return false;
  }
}

namespace {

// Does no range check; BuildRunnerSound tests the index first, and the deferred clips are made for
// kRunnerSoundCount entries.
Recipe RunnerRecipe(int index) {
  Recipe recipe = RecipeFor(RunnerSound(index));
  recipe.name = RunnerSoundPath(index);
  recipe.peak = kPeak;
  return recipe;
}

Buffer RenderRunnerSound(int index) {
  Buffer b = eng::synth::Render(RunnerRecipe(index));
  // Levelling has to follow rendering, because it measures the finished mix. Layer gains in the
  // recipes therefore set only the balance within a sound, not its final loudness.
  eng::synth::LevelTo(b, RunnerSoundLoops(index) ? kBedLoudness : kShotLoudness, kPeak);
  return b;
}

}  // namespace

std::shared_ptr<eng::AudioClip> BuildRunnerSound(int index) {
  // An out-of-range index yields a valid pointer to an empty clip, so callers need no null check.
  if (index < 0 || index >= kRunnerSoundCount) return std::make_shared<eng::AudioClip>();
  return eng::synth::ToClip(RenderRunnerSound(index), RunnerSoundPath(index));
}

const std::vector<std::shared_ptr<eng::AudioClip>>& RunnerClips() {
  // A function-local static is built once, on the first call, even with several threads.
  // RunnerRecipe describes a clip cheaply, and RenderRunnerSound does the costly work when its
  // samples are needed.
  static const std::vector<std::shared_ptr<eng::AudioClip>> clips =
      eng::synth::DeferredClips(kRunnerSoundCount, RunnerRecipe, RenderRunnerSound);
  return clips;
}

}  // namespace art

void RegisterRunnerSounds() {
  const auto& clips = art::RunnerClips();
  // The registry receives the same shared pointers that RunnerClips holds, so looking up a path
  // and indexing the list reach one clip object.
  for (int i = 0; i < art::kRunnerSoundCount; ++i)
    eng::AssetRegistry::Register(art::RunnerSoundPath(i), clips[size_t(i)]);
}
