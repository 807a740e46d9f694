// Audio: the process-wide sound facade. Init picks a backend once at start-up (a sound device,
// else OpenAL's loopback device so sounds still run their course with no speaker, else silence)
// and says which in one info line. Before Init and after Shutdown a silent null backend stands
// in, so headless game code and tests can play sounds without any setup.
//
// Per frame the app calls Update(dt) once: it moves sounds on where no device does (the null
// backend and a pumped loopback). Master volume and pause survive a Shutdown/Init.
//
// on_sound_started is an observer for tools and the browser smoke test: it runs on the main
// thread, inside the Play call that started the sound, behind the callback boundary. It must not
// start or stop sounds itself.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

struct AudioOptions {
  bool try_device = true;
  bool try_loopback = true;
  int loopback_sample_rate = 44100;
  int loopback_channels = 1;  // 1 or 2
  // With the loopback, Update mixes output in step with the frames and drops it, so sounds end
  // as they would on a device. Tests that pull samples with RenderLoopback turn this off.
  bool pump_loopback = true;
  int max_voices = 32;
};

class Audio {
 public:
  // Replaces any running backend. Returns the kind that opened.
  static AudioBackendKind Init(const AudioOptions& options = {});
  // Stops every sound and releases the device. Safe to call twice.
  static void Shutdown();
  static bool initialized();

  static AudioBackend& backend();
  static AudioBackendKind kind() { return backend().kind(); }
  // Changes with every Init and Shutdown: a VoiceId from another generation belongs to a backend
  // that is gone.
  static uint64_t generation();

  // Starts a clip on the current backend and tells on_sound_started. 0 when nothing started.
  static VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params = {});

  static void SetPaused(bool paused);
  static bool paused();
  static void SetMasterVolume(float volume);
  static float master_volume();

  static void Update(float dt);
  // Loopback only (see AudioBackend::RenderLoopback).
  static std::vector<float> RenderLoopback(int frames) { return backend().RenderLoopback(frames); }

  static inline std::function<void(const AudioClip& clip)> on_sound_started;
};

}  // namespace eng
