// AudioBackend: where sounds actually go. One interface over OpenAL (a sound device, or the
// loopback device that mixes into memory when there is none) and a silent null backend, so game
// code and tests never see which one runs. The Audio facade (audio.h) owns the live backend.
//
// Voices: Play puts a clip on one voice of a fixed pool and returns its VoiceId. An id names
// that one playback only: once the voice has finished, been stopped or been taken for another
// sound, the id is stale and every call with it is a harmless no-op (IsPlaying says false).
// When every voice is busy, Play takes the one that started longest ago, preferring voices that
// do not loop.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

enum class AudioBackendKind { kNull, kDevice, kLoopback };
const char* AudioBackendKindName(AudioBackendKind kind);

using VoiceId = uint64_t;  // 0: no voice

struct VoiceParams {
  float volume = 1.f;  // clamped to [0, 1]
  bool loop = false;
};

struct AudioStats {
  int voices_playing = 0;  // paused voices included
  int buffers = 0;         // clip uploads held by the backend
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual AudioBackendKind kind() const = 0;
  // One line for the log ("OpenAL device OpenAL Soft", ...).
  virtual std::string description() const = 0;

  // Starts `clip` from its beginning. 0 for an empty clip or when the backend cannot play.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // A voice held by SetPaused(true) still counts as playing.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLooping(VoiceId voice, bool loop) = 0;
  virtual void StopAll() = 0;

  // Scales every voice; clamped to [0, 1].
  virtual void SetMasterVolume(float volume) = 0;
  // Holds every voice where it is (focus loss) and lets them all go on again. Voices started
  // while paused wait, from their beginning, for the resume.
  virtual void SetPaused(bool paused) = 0;

  // Time that passed with no device to move the sound on: the null backend ends finished voices,
  // a pumped loopback mixes that much output and drops it. A device needs nothing.
  virtual void Advance(float seconds) = 0;

  // Loopback only: mixes the next `frames` frames and returns them, channels interleaved. Empty
  // on other backends.
  virtual std::vector<float> RenderLoopback(int frames) {
    (void)frames;
    return {};
  }
  virtual int output_channels() const { return 0; }
  virtual int output_sample_rate() const { return 0; }

  virtual AudioStats stats() const = 0;
};

}  // namespace eng
