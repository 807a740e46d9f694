// Audio sources heard through OpenAL's loopback device (mixed into memory, no speaker needed),
// the silent null backend, clips made on first play, and audio sources in scene data.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// The loopback renders at the clips' own rate, so its output can be compared with their samples
// one by one.
constexpr int kRate = 44100;

std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f) {
  synth::Buffer b = synth::Oscillator({.frequency = hz, .duration = seconds});
  // At the default amplitude a sine has an RMS of 0.5 / √2, about 0.354; the checks for "above
  // 0.3" rest on this.
  for (float& x : b.samples) x *= amplitude;
  // The name carries the whole hertz, so a 440 Hz clip is "Sine440", which the observer test looks
  // for.
  return synth::ToClip(b, "Sine" + std::to_string(int(hz)));
}

// Noise never repeats, so a block of it shows where in the clip playback stands.
std::shared_ptr<AudioClip> NoiseClip(float seconds, uint32_t seed = 3) {
  synth::Buffer b =
      synth::Oscillator({.wave = synth::Wave::kNoise, .duration = seconds, .seed = seed});
  for (float& x : b.samples) x *= 0.5f;
  return synth::ToClip(b, "Noise");
}

double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  // The default `to` means the end of the buffer. An empty range gives 0 instead of dividing by
  // zero.
  to = std::min(to, s.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Normalised correlation of `out` with the clip's samples from frame `at` on.
double Correlation(const std::vector<float>& out, const AudioClip& clip, size_t at) {
  // Close to 1 when both have the same shape, whatever their gain, and close to 0 for unrelated
  // noise. Silence on either side gives 0, which keeps the division defined.
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (size_t i = 0; i < out.size() && at + i < clip.samples().size(); ++i) {
    const double a = out[i], b = clip.samples()[at + i];
    ab += a * b;
    aa += a * a;
    bb += b * b;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double MaxDifference(const std::vector<float>& out, const std::vector<float>& expected) {
  double worst = 0.0;
  // Only the stretch that both have is compared.
  for (size_t i = 0; i < out.size() && i < expected.size(); ++i)
    worst = std::max(worst, double(std::abs(out[i] - expected[i])));
  return worst;
}

std::vector<float> ClipStart(const AudioClip& clip, size_t frames) {
  // Counts frames as samples, which holds for the mono clips used here, and stops at the clip's
  // end when more is asked for.
  return {clip.samples().begin(), clip.samples().begin() + std::min(frames, clip.samples().size())};
}

// Audio is global state, opened before each test and put back afterwards. With pumping off, sound
// moves on only when a test calls Hear, so world frames cost no playback time and each rendered
// block starts exactly where the last one ended.
struct AudioLoopback : ::testing::Test {
  void SetUp() override { Open(32); }
  // Also called from test bodies to replace the running backend. GTEST_SKIP returns from this
  // function alone, so a caller in a test body has to ask IsSkipped itself.
  void Open(int max_voices) {
    AudioOptions options;
    options.try_device = false;
    options.pump_loopback = false;
    options.loopback_sample_rate = kRate;
    options.loopback_channels = 1;
    options.max_voices = max_voices;
    if (Audio::Init(options) != AudioBackendKind::kLoopback)
      GTEST_SKIP() << "OpenAL cannot open a loopback device here";
  }
  void TearDown() override {
    Audio::Shutdown();
    // Pause, master volume and the observer are static and would carry over into the next test.
    Audio::SetPaused(false);
    Audio::SetMasterVolume(1.f);
    Audio::on_sound_started = nullptr;
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = scene->CreateObject("Sound")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  static std::vector<float> Hear(float seconds) {
    // Rounds because seconds * kRate in floats may fall just short of a whole number: 512 / kRate
    // must come back as 512 frames, not 511.
    return Audio::RenderLoopback(int(std::lround(seconds * kRate)));
  }

  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(AudioLoopback, PlayingSourceSoundsItsClip) {
  auto clip = SineClip(440.f, 0.5f);
  AudioSource* source = Source(clip);
  EXPECT_FALSE(source->is_playing());
  source->Play();
  EXPECT_TRUE(source->is_playing());
  std::vector<float> out = Hear(0.05f);
  EXPECT_GT(Rms(out), 0.3);
  // The first rendered frame is the clip's first sample, with no delay or fade before it.
  EXPECT_LT(MaxDifference(out, ClipStart(*clip, out.size())), 1e-3);
}

// A clip made on first use: a device needs its samples when it first plays it.
std::shared_ptr<AudioClip> DeferredSine(float hz, float seconds) {
  auto made = SineClip(hz, seconds);
  // The callback keeps the finished clip alive and hands out its samples; only the deferred clip's
  // own copy waits for first use.
  return AudioClip::Deferred(made->frames(), 1, made->sample_rate(),
                             [made] { return made->samples(); });
}

TEST_F(AudioLoopback, DeferredClipIsMadeWhenFirstPlayedAndSoundsItsSamples) {
  auto clip = DeferredSine(440.f, 0.5f);
  AudioSource* source = Source(clip);
  EXPECT_FALSE(clip->samples_made());
  source->Play();
  // Play itself makes the samples, before anything has been rendered.
  EXPECT_TRUE(clip->samples_made());
  std::vector<float> out = Hear(0.05f);
  EXPECT_GT(Rms(out), 0.3);
  EXPECT_LT(MaxDifference(out, ClipStart(*SineClip(440.f, 0.5f), out.size())), 1e-3);
}

TEST_F(AudioLoopback, StopSilencesAndIsHarmlessOnAStoppedSource) {
  AudioSource* source = Source(SineClip(440.f, 0.5f));
  AudioSource* never_played = Source(SineClip(300.f, 0.5f));
  source->Play();
  Hear(0.05f);
  source->Stop();
  EXPECT_FALSE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);

  LogCapture log;
  // A second Stop, and one on a source that never played, must do nothing and log nothing.
  source->Stop();
  never_played->Stop();
  EXPECT_EQ(log.Count(LogLevel::kWarning) + log.Count(LogLevel::kError), 0);
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
}

TEST_F(AudioLoopback, PlayAgainStartsFromTheBeginning) {
  auto clip = NoiseClip(0.5f);
  AudioSource* source = Source(clip);
  source->Play();
  // Moves playback 0.1 s in, so a restart can be told from going on.
  Hear(0.1f);
  source->Play();
  EXPECT_TRUE(source->is_playing());
  std::vector<float> out = Hear(512.f / kRate);
  EXPECT_GT(Correlation(out, *clip, 0), 0.99);
  // Frame 4410 is where the sound would have continued had Play not gone back to the start.
  EXPECT_LT(std::abs(Correlation(out, *clip, size_t(0.1f * kRate))), 0.2);
}

TEST_F(AudioLoopback, LoopDecidesWhatHappensAtTheClipsEnd) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    // 0.05 s of 440 Hz is 22 whole cycles, so the loop joins without a step.
    AudioSource* source = Source(SineClip(440.f, 0.05f), loop);
    source->Play();
    std::vector<float> out = Hear(0.2f);
    const size_t past_end = size_t(0.1f * kRate);
    // Comparing with `loop` tests both ways at once: sound past the end for a loop, none
    // otherwise. Listening from 0.1 s leaves the clip's end well behind.
    EXPECT_EQ(Rms(out, past_end) > 0.3, loop);
    EXPECT_EQ(source->is_playing(), loop);
    source->Stop();
  }
}

TEST_F(AudioLoopback, VolumeScalesTheSoundAndZeroIsSilent) {
  auto clip = SineClip(440.f, 0.5f);
  // 2205 frames are the same 0.05 s that Hear renders below, so the ratio of the two RMS values is
  // the gain itself.
  const double full = Rms(ClipStart(*clip, 2205));
  for (float volume : {0.f, 0.5f, 1.f}) {
    SCOPED_TRACE(volume);
    AudioSource* source = Source(clip);
    // Set before Play, so the sound starts at this gain and needs no time to settle.
    source->volume = volume;
    source->Play();
    EXPECT_NEAR(Rms(Hear(0.05f)) / full, volume, 0.01);
    source->Stop();
  }
}

TEST_F(AudioLoopback, VolumeChangedWhilePlayingTakesEffectNextFrame) {
  AudioSource* source = Source(SineClip(440.f, 1.f));
  world.Frame(1.f / 60);  // started, so it gets its Update
  source->Play();
  EXPECT_GT(Rms(Hear(0.05f)), 0.3);
  source->volume = 0.f;
  // A changed field reaches the playing voice in the source's Update, so a frame has to run first.
  world.Frame(1.f / 60);
  Hear(0.01f);  // the mixer glides to a new gain rather than jumping
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
  // Volume 0 silences the voice without ending it.
  EXPECT_TRUE(source->is_playing());
}

TEST_F(AudioLoopback, MasterVolumeScalesEverySound) {
  auto clip = SineClip(440.f, 1.f);
  const double full = Rms(ClipStart(*clip, 2205));
  Source(clip)->Play();
  // Ending on 1 after 0 shows that a silent master leaves the sound running. The three rounds use
  // about 0.18 s of the 1 s clip.
  for (float master : {0.25f, 0.f, 1.f}) {
    SCOPED_TRACE(master);
    // No world frame follows: the master volume acts on playing voices without the sources'
    // Update.
    Audio::SetMasterVolume(master);
    Hear(0.01f);  // the gain glides over one mix
    EXPECT_NEAR(Rms(Hear(0.05f)) / full, master, 0.01);
  }
}

TEST_F(AudioLoopback, PauseHoldsSoundsWhereTheyAreAndResumeGoesOn) {
  auto clip = NoiseClip(0.5f);
  AudioSource* source = Source(clip);
  source->Play();
  Hear(0.1f);
  Audio::SetPaused(true);
  // A paused source still counts as playing.
  EXPECT_TRUE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.1f)), 1e-4);
  Audio::SetPaused(false);
  std::vector<float> out = Hear(512.f / kRate);
  // The 0.1 s rendered during the pause must not move the clip on; otherwise playback would stand
  // at 0.2 s and the noise would not match.
  EXPECT_GT(Correlation(out, *clip, size_t(0.1f * kRate)), 0.95);
}

TEST_F(AudioLoopback, SoundStartedDuringAPauseWaitsForTheResume) {
  auto clip = NoiseClip(0.5f);
  Audio::SetPaused(true);
  AudioSource* source = Source(clip);
  source->Play();
  EXPECT_TRUE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
  Audio::SetPaused(false);
  // Matching from frame 0 shows that the pause swallowed none of the clip's start.
  EXPECT_GT(Correlation(Hear(512.f / kRate), *clip, 0), 0.99);
}

TEST_F(AudioLoopback, SourcesSoundTogetherAndShareOneBufferPerClip) {
  // At 0.3 each, the two sines add up to at most 0.6, so the mix stays clear of clipping.
  auto low = SineClip(440.f, 0.5f, 0.3f);
  auto high = SineClip(660.f, 0.5f, 0.3f);
  Source(low)->Play();
  Source(high)->Play();
  AudioSource* again = Source(low);
  // Muted, so this third voice shows up in the counts but not in the expected sum.
  again->volume = 0.f;
  again->Play();
  std::vector<float> out = Hear(0.05f);
  std::vector<float> expected = ClipStart(*low, out.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] += high->samples()[i];
  EXPECT_LT(MaxDifference(out, expected), 1e-3);
  AudioStats stats = Audio::backend().stats();
  EXPECT_EQ(stats.voices_playing, 3);
  // Three voices, two clips: both sources of `low` play from one buffer.
  EXPECT_EQ(stats.buffers, 2);
}

TEST_F(AudioLoopback, DeadClipsGiveTheirBufferBack) {
  AudioSource* source = Source(SineClip(440.f, 0.5f));
  source->Play();
  // Stopped first, so no voice is using the buffer when its clip goes.
  source->Stop();
  source->clip = SineClip(660.f, 0.5f);  // the first clip dies here
  source->Play();
  EXPECT_EQ(Audio::backend().stats().buffers, 1);
}

TEST_F(AudioLoopback, FullPoolTakesTheOldestSound) {
  // Replaces the 32 voices from SetUp with two, so a third sound has to take one over.
  Open(2);
  // Without this the test would run on after a skip inside Open.
  if (IsSkipped()) return;
  auto a = SineClip(300.f, 1.f, 0.3f), b = SineClip(440.f, 1.f, 0.3f),
       c = SineClip(660.f, 1.f, 0.3f);
  AudioSource* first = Source(a);
  AudioSource* second = Source(b);
  AudioSource* third = Source(c);
  first->Play();
  second->Play();
  third->Play();
  // The source that lost its voice reports itself stopped, though nobody called Stop on it.
  EXPECT_FALSE(first->is_playing());
  EXPECT_TRUE(second->is_playing());
  EXPECT_TRUE(third->is_playing());
  first->Stop();  // its voice now belongs to the third: stopping the stale one leaves it alone
  EXPECT_TRUE(third->is_playing());
  std::vector<float> out = Hear(0.05f);
  std::vector<float> expected = ClipStart(*b, out.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] += c->samples()[i];
  // The sum of the second and third alone: the first adds nothing.
  EXPECT_LT(MaxDifference(out, expected), 1e-3);
}

TEST_F(AudioLoopback, ActivationPlaysOnAwakeAndDeactivationStops) {
  GameObject* holder = scene->CreateObject("Ambience");
  // Made inactive before the component is added, so play_on_awake cannot fire before the clip is
  // set.
  holder->SetActive(false);
  auto* source = holder->AddComponent<AudioSource>();
  source->clip = SineClip(440.f, 1.f);
  source->play_on_awake = true;
  {
    LogCapture log;
    source->Play();  // inactive: refused
    EXPECT_EQ(log.Count(LogLevel::kWarning, "inactive"), 1);
  }
  EXPECT_FALSE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);

  // Activation starts the sound without a call to Play. The refused Play above left nothing
  // waiting.
  holder->SetActive(true);
  EXPECT_TRUE(source->is_playing());
  EXPECT_GT(Rms(Hear(0.05f)), 0.3);
  holder->SetActive(false);
  EXPECT_FALSE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
}

TEST_F(AudioLoopback, DestroyedSourceFallsSilent) {
  AudioSource* source = Source(SineClip(440.f, 1.f));
  source->Play();
  Destroy(source->game_object());
  // The silence is checked after a frame, by which time the object's destruction has taken effect.
  world.Frame(1.f / 60);
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
}

TEST_F(AudioLoopback, HeldSoundStartsOnceAndStopsAfterTheLastTrigger) {
  // A sound held by re-armed timed calls: triggers every 0.1 s for 1 s, hold time 0.2 s.
  AudioSource* source = Source(SineClip(440.f, 3.f));
  int starts = 0;
  Audio::on_sound_started = [&](const AudioClip&) { ++starts; };
  // Plays only when no stop is pending; otherwise it cancels the pending stop and arms a new one.
  // The sound thus starts once and ends 0.2 s after the last trigger.
  auto trigger = [source] {
    if (source->IsInvoking("StopHeld"))
      source->CancelInvoke("StopHeld");
    else
      source->Play();
    source->Invoke("StopHeld", 0.2f, [source] { source->Stop(); });
  };
  // A multiple of 6, so a trigger does fall on this frame: ten in all, from frame 0 to 54.
  constexpr int kLastTrigger = 54;
  for (int frame = 0; frame <= kLastTrigger + 16; ++frame) {
    if (frame % 6 == 0 && frame <= kLastTrigger) trigger();
    world.Frame(1.f / 60);
    // Eleven steps, about 0.18 s, have passed since the last trigger, still short of the 0.2 s
    // hold. The loop runs on to about 0.28 s, when the stop has fired. The 3 s clip cannot end by
    // itself in that time.
    if (frame == kLastTrigger + 10) {
      EXPECT_TRUE(source->is_playing());
    }
  }
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(source->is_playing());
  EXPECT_LT(Rms(Hear(0.05f)), 1e-4);
}

TEST_F(AudioLoopback, ObserverSeesEachSoundStartAndCannotBreakIt) {
  std::vector<std::string> started;
  Audio::on_sound_started = [&](const AudioClip& clip) { started.push_back(clip.name); };
  AudioSource* source = Source(SineClip(440.f, 0.5f));
  source->Play();
  // Restarting a source that is already playing counts as another start.
  source->Play();
  Source(nullptr)->Play();  // no clip: nothing starts
  EXPECT_EQ(started, (std::vector<std::string>{"Sine440", "Sine440"}));

  Audio::on_sound_started = [](const AudioClip&) { throw std::runtime_error("observer broke"); };
  LogCapture log;
  // The exception is logged as an error and stays out of Play; the sound goes on.
  source->Play();
  EXPECT_EQ(log.Count(LogLevel::kError, "observer broke"), 1);
  EXPECT_TRUE(source->is_playing());
}

TEST_F(AudioLoopback, ShutdownEndsSoundsAndLeavesSilenceInCharge) {
  AudioSource* source = Source(SineClip(440.f, 1.f));
  source->Play();
  Audio::Shutdown();
  // A sound ends with the backend it played on.
  EXPECT_FALSE(source->is_playing());
  EXPECT_EQ(Audio::kind(), AudioBackendKind::kNull);
  EXPECT_FALSE(Audio::initialized());
  source->Play();  // on the null backend now
  EXPECT_TRUE(source->is_playing());
  Audio::Shutdown();  // again: harmless
  Open(32);
  // The sound started on the null backend does not carry over to the new one, even though the
  // source still remembers having played.
  EXPECT_FALSE(source->is_playing());
  source->Play();
  EXPECT_GT(Rms(Hear(0.05f)), 0.3);
}

TEST(AudioInit, SaysWhichBackendInOneInfoLine) {
  struct Case {
    bool try_loopback;
    const char* line;
  };
  for (const Case& c : {Case{false, "Audio: null backend"}, Case{true, "Audio: OpenAL loopback"}}) {
    SCOPED_TRACE(c.line);
    AudioOptions options;
    options.try_device = false;
    options.try_loopback = c.try_loopback;
    LogCapture log;
    AudioBackendKind kind = Audio::Init(options);
    // The loopback case passes over a machine that cannot open one; the null case always runs.
    if (c.try_loopback && kind != AudioBackendKind::kLoopback) continue;  // no loopback here
    // One line with the common prefix and one with the full text: the same line, with no second
    // announcement.
    EXPECT_EQ(log.Count(LogLevel::kInfo, "Audio: "), 1);
    EXPECT_EQ(log.Count(LogLevel::kInfo, c.line), 1);
    EXPECT_TRUE(Audio::initialized());
    Audio::Shutdown();
  }
}

TEST(AudioPumped, LoopbackSoundsEndInFrameTime) {
  AudioOptions options;
  // Pumping stays at its default here, so Audio::Update moves the sound on, without any Hear.
  options.try_device = false;
  if (Audio::Init(options) != AudioBackendKind::kLoopback) GTEST_SKIP() << "no loopback device";
  World world;
  auto* source = world.scenes().CreateEmpty()->CreateObject("S")->AddComponent<AudioSource>();
  source->clip = SineClip(440.f, 0.5f);
  source->Play();
  for (int frame = 0; frame < 24; ++frame) Audio::Update(1.f / 60);  // 0.4 s
  EXPECT_TRUE(source->is_playing());
  // 36 frames make 0.6 s, past the 0.5 s clip.
  for (int frame = 0; frame < 12; ++frame) Audio::Update(1.f / 60);
  EXPECT_FALSE(source->is_playing());
  Audio::Shutdown();
}

TEST(AudioNull, SoundsRunTheirCourseInAdvancedTime) {
  AudioOptions silent;
  silent.try_device = false;
  silent.try_loopback = false;
  ASSERT_EQ(Audio::Init(silent), AudioBackendKind::kNull);
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto* once = scene->CreateObject("Once")->AddComponent<AudioSource>();
  auto* looped = scene->CreateObject("Loop")->AddComponent<AudioSource>();
  // With no device a deferred clip's length is all that is needed, so it is never made.
  once->clip = DeferredSine(440.f, 0.5f);
  looped->clip = SineClip(440.f, 0.5f);
  looped->loop = true;
  once->Play();
  looped->Play();
  // The null backend keeps time by these steps alone.
  Audio::Update(0.3f);
  EXPECT_TRUE(once->is_playing());
  Audio::SetPaused(true);
  // Counted, this would bring the total to 0.6 s and end the 0.5 s clip.
  Audio::Update(0.3f);  // paused time does not count
  EXPECT_TRUE(once->is_playing());
  Audio::SetPaused(false);
  Audio::Update(0.3f);
  // 0.3 + 0.3 s of unpaused time is past the clip's length.
  EXPECT_FALSE(once->is_playing());
  // Several times the clip's length, which a loop must outlast.
  Audio::Update(2.f);
  EXPECT_TRUE(looped->is_playing());
  looped->Stop();
  EXPECT_FALSE(looped->is_playing());
  EXPECT_FALSE(once->clip->samples_made());
  Audio::Shutdown();
}

TEST(AudioNull, SoundsPlayWithoutAnyInit) {
  // Drops whatever backend an earlier test left, so Play really meets audio that was never opened.
  Audio::Shutdown();
  World world;
  auto* source = world.scenes().CreateEmpty()->CreateObject("S")->AddComponent<AudioSource>();
  source->clip = SineClip(440.f, 0.5f);
  source->Play();
  EXPECT_EQ(Audio::kind(), AudioBackendKind::kNull);
  EXPECT_TRUE(source->is_playing());
}

// Needs the component type registered for loading, but no audio backend. Assets are cleared after
// each test because the registry is global.
struct AudioSceneData : ::testing::Test {
  static void SetUpTestSuite() { RegisterAudioTypes(); }
  void TearDown() override { AssetRegistry::Clear(); }
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(AudioSceneData, FieldsAreReadAndCopied) {
  auto pop = SineClip(500.f, 0.1f);
  AssetRegistry::Register("Sounds/Pop", pop);
  // The player is inactive, so play_on_awake starts nothing while the scene loads.
  constexpr const char* kScene = R"({"objects": [{"name": "Player", "active": false,
      "components": [{"type": "AudioSource", "clip": "Sounds/Pop", "loop": true,
                      "volume": 0.4, "play_on_awake": true}]}]})";
  ASSERT_TRUE(LoadSceneJson(kScene, "sounds.json", *scene));
  // Checking the copy covers both steps: a field lost in loading or in copying would fail here.
  auto* copy = Instantiate(scene->Find("Player"))->GetComponent<AudioSource>();
  ASSERT_NE(copy, nullptr);
  // The same clip object, not a duplicate of it.
  EXPECT_EQ(copy->clip, pop);
  EXPECT_TRUE(copy->loop);
  EXPECT_FLOAT_EQ(copy->volume, 0.4f);
  EXPECT_TRUE(copy->play_on_awake);

  LogCapture log;
  // An unknown asset fails the load, and the log names both the field and the missing asset.
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"name": "P", "components": [
      {"type": "AudioSource", "clip": "Sounds/Missing"}]}]})",
                             "bad.json", *scene));
  EXPECT_TRUE(log.Contains("AudioSource.clip"));
  EXPECT_TRUE(log.Contains("Sounds/Missing"));
}

}  // namespace
}  // namespace eng
