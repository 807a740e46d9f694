// The OpenAL backend: openal-soft on the desktop, Emscripten's OpenAL (over Web Audio) in the
// browser; the same code for both. With no sound device, openal-soft's loopback device mixes
// into memory instead (RenderLoopback), which the browser's OpenAL does not have.
//
// Every sound is 2D: sources sit on the listener with no distance fall-off. Each clip is uploaded
// once into one buffer shared by all the voices playing it; the buffer of a clip that has died
// is released at the next upload.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/audio/backend_factory.h"
#include "engine/core/log.h"

namespace eng::audio_internal {
namespace {

// Extension values, written out because the browser's OpenAL headers lack alext.h.
constexpr ALenum kFormatMonoFloat32 = 0x10010;    // AL_EXT_float32
constexpr ALenum kFormatStereoFloat32 = 0x10011;  // AL_EXT_float32

using RenderSamplesFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

#ifndef __EMSCRIPTEN__
// ALC_SOFT_loopback.
constexpr ALCint kFormatChannels = 0x1990;
constexpr ALCint kFormatType = 0x1991;
constexpr ALCenum kShortType = 0x1402;
constexpr ALCenum kFloatType = 0x1406;
constexpr ALCenum kMonoChannels = 0x1500;
constexpr ALCenum kStereoChannels = 0x1501;

using LoopbackOpenFn = ALCdevice* (*)(const ALCchar*);
using RenderFormatSupportedFn = ALCboolean (*)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
#endif

// The loopback mixes at most this much per Advance, so one long stall costs no more.
constexpr float kMaxPumpSeconds = 0.25f;

// 40963 becomes "0xa003", the form in which OpenAL headers list their error codes. 16 bytes hold
// even eight digits with the prefix and the terminator.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", unsigned(value));
  return text;
}

// What the loopback device was opened with. A real device gets the defaults and a null `render`,
// so code that uses these fields checks kind_ first.
struct LoopbackFormat {
  int sample_rate = 44100;
  int channels = 1;
  bool float_samples = true;
  RenderSamplesFn render = nullptr;
};

class OpenAlBackend : public AudioBackend {
 public:
  // Takes a device with a current context.
  OpenAlBackend(AudioBackendKind kind, ALCdevice* device, ALCcontext* context,
                const AudioOptions& options, LoopbackFormat loopback)
      : kind_(kind),
        device_(device),
        context_(context),
        loopback_(loopback),
        max_voices_(std::max(options.max_voices, 1)),
        pump_(options.pump_loopback) {
    // Extension queries answer for the current context, which is why the constructor needs one.
    // The result picks the upload format in BufferFor.
    float32_ = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
    alDistanceModel(AL_NONE);
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    device_name_ = name ? name : "";
  }

  ~OpenAlBackend() override {
    // The AL calls below act on the current context, so this backend's own must be current before
    // its sources and buffers are deleted.
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      // OpenAL refuses to delete a buffer that is still attached to a source, so all sources let
      // go before the buffers are deleted.
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    for (auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
    // A context should not be current when it is destroyed, and a device cannot be closed while it
    // still has contexts. Hence the order: unset, destroy, close.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  AudioBackendKind kind() const override { return kind_; }

  std::string description() const override {
    if (kind_ == AudioBackendKind::kDevice) return "OpenAL device \"" + device_name_ + "\"";
    return "OpenAL loopback, " + std::to_string(loopback_.sample_rate) + " Hz " +
           (loopback_.channels == 1 ? "mono" : "stereo") + " (no sound device)";
  }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override {
    if (!clip || clip->empty()) return 0;
    // The buffer comes before the voice, so a clip that fails to upload does not cost another
    // sound its voice.
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    const int slot = PickVoice();
    if (slot < 0) return 0;
    Voice& v = voices_[size_t(slot)];
    // OpenAL rejects a new buffer on a playing or paused source, and PickVoice may return one that
    // is still sounding.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    alSourcei(v.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, std::clamp(params.volume, 0.f, 1.f));
    // From here on, ids of the sound that had this slot before no longer match in Find.
    ++v.generation;
    // This drops the slot's previous clip, which must not happen before its buffer is detached
    // above: a clip without owners marks its buffer as free to delete.
    v.clip = std::move(clip);
    v.loop = params.loop;
    v.started = ++plays_;
    // A sound started during a pause gets its voice and id now but stays silent. SetPaused(false)
    // finds the flag and starts it.
    v.held = paused_;
    if (!paused_) alSourcePlay(v.source);
    return MakeVoiceId(size_t(slot), v.generation);
  }

  void Stop(VoiceId id) override {
    if (Voice* v = Find(id)) Release(*v);
  }

  bool IsPlaying(VoiceId id) const override {
    const Voice* v = Find(id);
    // A held voice counts as playing although its source is paused or not yet started, so a pause
    // does not look like the end of a sound.
    return v && (v->held || SourceState(v->source) == AL_PLAYING);
  }

  void SetVolume(VoiceId id, float volume) override {
    if (Voice* v = Find(id)) alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.f, 1.f));
  }

  void SetLooping(VoiceId id, bool loop) override {
    if (Voice* v = Find(id)) {
      alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
      v->loop = loop;
    }
  }

  void StopAll() override {
    for (Voice& v : voices_)
      if (v.clip) Release(v);
  }

  void SetMasterVolume(float volume) override {
    alListenerf(AL_GAIN, std::clamp(volume, 0.f, 1.f));
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    for (Voice& v : voices_) {
      if (!v.clip) continue;
      // Only sources that are really playing are held. A one-shot that ended before the pause
      // stays unmarked, or the resume would play it again from the start.
      if (paused && SourceState(v.source) == AL_PLAYING) {
        alSourcePause(v.source);
        v.held = true;
      } else if (!paused && v.held) {
        alSourcePlay(v.source);  // a paused voice goes on; one started in the pause begins
        v.held = false;
      }
    }
  }

  void Advance(float seconds) override {
    // A real device keeps its own time. The loopback moves on only when samples are asked for, so
    // without this its one-shots would not end unless RenderLoopback is called.
    if (kind_ != AudioBackendKind::kLoopback || !pump_ || !(seconds > 0.f)) return;
    // The fraction of a frame is carried to the next call so that time does not drift. At 44100 Hz
    // a step of 1/64 s is 689.0625 frames: 689 are mixed, and the carry adds one extra frame every
    // 16 steps. A stall of 2 s counts as 0.25 s, or 11025 frames.
    pump_carry_ += double(std::min(seconds, kMaxPumpSeconds)) * loopback_.sample_rate;
    const int frames = int(pump_carry_);
    pump_carry_ -= frames;
    if (frames <= 0) return;
    scratch_.resize(size_t(frames) * size_t(loopback_.channels) * 2);  // room for either type
    // The mixed samples are thrown away; the call matters only because it moves the sources
    // forward.
    loopback_.render(device_, scratch_.data(), frames);
  }

  std::vector<float> RenderLoopback(int frames) override {
    // Frames taken here advance the voices just as Advance does, so a caller who wants every
    // sample in order turns the pumping off through the options.
    if (kind_ != AudioBackendKind::kLoopback || frames <= 0) return {};
    const size_t count = size_t(frames) * size_t(loopback_.channels);
    std::vector<float> out(count);
    if (loopback_.float_samples) {
      loopback_.render(device_, out.data(), frames);
    } else {
      std::vector<int16_t> shorts(count);
      loopback_.render(device_, shorts.data(), frames);
      // Dividing by 32768 maps the lowest short, -32768, to exactly -1, and 16384 to 0.5.
      for (size_t i = 0; i < count; ++i) out[i] = float(shorts[i]) / 32768.f;
    }
    return out;
  }

  int output_channels() const override {
    // The 2 for a real device is a fixed answer; the device is not asked.
    return kind_ == AudioBackendKind::kLoopback ? loopback_.channels : 2;
  }
  int output_sample_rate() const override {
    if (kind_ == AudioBackendKind::kLoopback) return loopback_.sample_rate;
    // Stays 0 if the query fails to write a rate.
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    return rate;
  }

  AudioStats stats() const override {
    AudioStats s;
    for (const Voice& v : voices_)
      s.voices_playing += v.clip && (v.held || SourceState(v.source) == AL_PLAYING);
    // Includes buffers of clips that have died but have not yet been swept by an upload.
    s.buffers = int(buffers_.size());
    return s;
  }

 private:
  // One OpenAL source and the sound it last played. Sources are reused and live until the
  // destructor; a finished one-shot keeps its clip until the slot is reused or released.
  struct Voice {
    ALuint source = 0;
    uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;  // null: free; kept while the buffer is attached
    bool loop = false;
    bool held = false;  // waiting for the end of a pause
    uint64_t started = 0;
  };
  // The weak pointer lets the clip die while cached, and shows whether the address used as the key
  // still belongs to the same clip.
  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  static ALint SourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  // An id is good only while its slot holds a clip and the generation matches. A finished one-shot
  // that nobody has replaced is still found, so callers that care also ask for the source's state.
  const Voice* Find(VoiceId id) const {
    const int64_t slot = VoiceSlot(id);
    if (slot < 0 || slot >= int64_t(voices_.size())) return nullptr;
    const Voice& v = voices_[size_t(slot)];
    return v.clip && v.generation == VoiceGeneration(id) ? &v : nullptr;
  }
  Voice* Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const OpenAlBackend*>(this)->Find(id));
  }

  // Leaves the generation alone: the empty clip already makes Find fail, and the next Play raises
  // the count. Detaching the buffer comes before dropping the clip, which keeps a dead clip's
  // buffer deletable.
  void Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    v.held = false;
  }

  bool Finished(const Voice& v) const {
    // A held voice may have a source that is not running, so it is ruled out before the state is
    // asked; otherwise sounds waiting for the end of a pause would lose their slots.
    return !v.clip || (!v.held && SourceState(v.source) == AL_STOPPED);
  }

  // A free or finished voice, a new one while the pool may grow, else the oldest sound
  // (one-shots before loops). -1 only when not even one source could be made.
  int PickVoice() {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (Finished(voices_[i])) return int(i);
    if (int(voices_.size()) < max_voices_) {
      // OpenAL keeps the first error until it is read. Clearing it here makes the check below
      // speak for alGenSources alone.
      alGetError();
      ALuint source = 0;
      alGenSources(1, &source);
      if (alGetError() == AL_NO_ERROR) {
        // A relative source at the origin moves with the listener, and a rolloff of 0 removes
        // fall-off. These settings stay with the source through all its reuses.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        voices_.emplace_back().source = source;
        return int(voices_.size() - 1);
      }
      // Lowering the limit to what was reached stops later calls from asking, and warning, again.
      // If not one source was made it becomes 0, and PickVoice keeps returning -1.
      max_voices_ = int(voices_.size());  // the implementation's limit
      Log::Warning("Audio: OpenAL gives no more than " + std::to_string(max_voices_) + " voices");
    }
    if (voices_.empty()) return -1;
    size_t best = 0;
    for (size_t i = 1; i < voices_.size(); ++i) {
      const Voice& a = voices_[i];
      const Voice& b = voices_[best];
      // Among a loop started 1st and one-shots started 5th and 3rd, the first one-shot replaces
      // the loop as best, then the 3rd beats the 5th because it is older.
      if (a.loop != b.loop ? !a.loop : a.started < b.started) best = i;
    }
    return int(best);
  }

  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      // The address alone is not proof: a new clip may be allocated where a dead one was. The dead
      // clip's weak pointer then locks to null and the comparison fails.
      if (it->second.clip.lock() == clip) return it->second.buffer;
      alDeleteBuffers(1, &it->second.buffer);  // a dead clip's, at the same address
      buffers_.erase(it);
    }
    ReleaseDeadBuffers();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const bool stereo = clip->channels() == 2;
    if (float32_) {
      alBufferData(buffer, stereo ? kFormatStereoFloat32 : kFormatMonoFloat32,
                   clip->samples().data(), ALsizei(clip->samples().size() * sizeof(float)),
                   clip->sample_rate());
    } else {
      // Without float support the samples become 16-bit: 1 gives 32767, 0.5 gives 16383. The clamp
      // keeps louder samples from leaving the range of int16_t. The vector may go afterwards, as
      // alBufferData copies the data.
      std::vector<int16_t> shorts(clip->samples().size());
      for (size_t i = 0; i < shorts.size(); ++i)
        shorts[i] = int16_t(std::clamp(clip->samples()[i], -1.f, 1.f) * 32767.f);
      alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, shorts.data(),
                   ALsizei(shorts.size() * sizeof(int16_t)), clip->sample_rate());
    }
    // One check covers both the generation and the upload. A failed clip is not cached, so its
    // next Play tries again.
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      Log::Error("Audio: clip \"" + clip->name + "\" could not be loaded (OpenAL error " +
                 Hex(error) + ")");
      return 0;
    }
    buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
  }

  // A voice keeps its clip alive while its buffer is attached, so a dead clip's buffer is free.
  void ReleaseDeadBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        // Voices own their clips, so an expired one cannot be attached to a source here.
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  AudioBackendKind kind_;
  ALCdevice* device_;
  ALCcontext* context_;
  LoopbackFormat loopback_;
  int max_voices_;
  bool pump_;
  bool float32_ = false;
  bool paused_ = false;
  uint64_t plays_ = 0;
  double pump_carry_ = 0.0;
  std::string device_name_;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
  std::vector<float> scratch_;
};

// Makes a context on `device` current, or closes the device and gives null.
ALCcontext* StartContext(ALCdevice* device, const ALCint* attributes) {
  ALCcontext* context = alcCreateContext(device, attributes);
  // On failure the device is already closed on return, so callers just give up and must not close
  // it again.
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return context;
}

}  // namespace

std::unique_ptr<AudioBackend> OpenAlDevice(const AudioOptions& options) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = StartContext(device, nullptr);
  if (!context) return nullptr;
  // The backend takes over the device and context and closes both in its destructor.
  return std::make_unique<OpenAlBackend>(AudioBackendKind::kDevice, device, context, options,
                                         LoopbackFormat{});
}

std::unique_ptr<AudioBackend> OpenAlLoopback(const AudioOptions& options) {
#ifdef __EMSCRIPTEN__
  (void)options;
  return nullptr;
#else
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  // The loopback functions belong to an extension, so they are looked up by name at run time and
  // not linked against. All three are needed.
  auto open =
      reinterpret_cast<LoopbackOpenFn>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<RenderFormatSupportedFn>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<RenderSamplesFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;

  LoopbackFormat format;
  // A rate of 0 or less falls back to 44100, and any channel count but 2 becomes mono.
  format.sample_rate = options.loopback_sample_rate > 0 ? options.loopback_sample_rate : 44100;
  format.channels = options.loopback_channels == 2 ? 2 : 1;
  format.render = render;
  const ALCenum channels = format.channels == 2 ? kStereoChannels : kMonoChannels;
  ALCenum type = kFloatType;
  // Float is tried first since RenderLoopback can then return the mix unconverted. Shorts are the
  // fallback, and float_samples must follow the type given to the context, because the render call
  // writes that type into an untyped pointer.
  if (supported(device, format.sample_rate, channels, kFloatType) != ALC_TRUE) {
    type = kShortType;
    format.float_samples = false;
    if (supported(device, format.sample_rate, channels, kShortType) != ALC_TRUE) {
      alcCloseDevice(device);
      return nullptr;
    }
  }
  // Pairs of key and value, ended by a single 0. A loopback context needs its channels, type and
  // rate stated here, and they must match `format`.
  const ALCint attributes[] = {kFormatChannels,
                               ALCint(channels),
                               kFormatType,
                               ALCint(type),
                               ALC_FREQUENCY,
                               format.sample_rate,
                               0};
  ALCcontext* context = StartContext(device, attributes);
  if (!context) return nullptr;
  return std::make_unique<OpenAlBackend>(AudioBackendKind::kLoopback, device, context, options,
                                         format);
#endif
}

}  // namespace eng::audio_internal
