// The Audio facade: backend choice at start-up, the stand-in null backend, master volume and
// pause kept across backends.
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/backend_factory.h"
#include "engine/core/boundary.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Keeps one process-wide audio backend and forwards the static calls to it. A backend takes charge
// through Install, which hands it the stored volume and pause and raises the generation, so voice
// ids issued earlier can be recognised as stale. Calls made before Init create a null backend on
// demand.
struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  bool initialized = false;
  uint64_t generation = 1;
  float master_volume = 1.f;
  bool paused = false;
};

AudioState& State() {
  static AudioState state;
  return state;
}

// Puts `backend` in charge with the kept master volume and pause.
void Install(std::unique_ptr<AudioBackend> backend, bool initialized) {
  AudioState& s = State();
  s.backend.reset();  // one OpenAL context at a time
  s.backend = std::move(backend);
  s.backend->SetMasterVolume(s.master_volume);
  s.backend->SetPaused(s.paused);
  s.initialized = initialized;
  ++s.generation;
}

}  // namespace

const char* AudioBackendKindName(AudioBackendKind kind) {
  switch (kind) {
    case AudioBackendKind::kNull:
      return "null";
    case AudioBackendKind::kDevice:
      return "device";
    case AudioBackendKind::kLoopback:
      return "loopback";
  }
  return "?";
}

AudioBackendKind Audio::Init(const AudioOptions& options) {
  // The old backend goes before a new one is opened, so the two never overlap. The attempts then
  // run in order, and a factory that returns null passes the turn to the next.
  State().backend.reset();
  std::unique_ptr<AudioBackend> backend;
  if (options.try_device) backend = audio_internal::OpenAlDevice(options);
  if (!backend && options.try_loopback) backend = audio_internal::OpenAlLoopback(options);
  if (!backend) backend = audio_internal::MakeNullBackend(options);
  Log::Info("Audio: " + backend->description());
  Install(std::move(backend), true);
  return State().backend->kind();
}

void Audio::Shutdown() {
  AudioState& s = State();
  if (!s.initialized && s.backend) return;
  Install(audio_internal::MakeNullBackend(AudioOptions{}), false);
}

bool Audio::initialized() { return State().initialized; }

AudioBackend& Audio::backend() {
  AudioState& s = State();
  if (!s.backend) Install(audio_internal::MakeNullBackend(AudioOptions{}), false);
  return *s.backend;
}

uint64_t Audio::generation() {
  backend();
  return State().generation;
}

VoiceId Audio::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  // Taken before the move below leaves `clip` empty.
  const AudioClip* started = clip.get();
  VoiceId voice = backend().Play(std::move(clip), params);
  if (voice && on_sound_started)
    Guarded("Audio.on_sound_started", [&] { on_sound_started(*started); });
  return voice;
}

void Audio::SetPaused(bool paused) {
  // Stored first, so a backend created by the next line already starts with it.
  State().paused = paused;
  backend().SetPaused(paused);
}

bool Audio::paused() { return State().paused; }

void Audio::SetMasterVolume(float volume) {
  State().master_volume = std::clamp(volume, 0.f, 1.f);
  backend().SetMasterVolume(State().master_volume);
}

float Audio::master_volume() { return State().master_volume; }

void Audio::Update(float dt) { backend().Advance(dt); }

}  // namespace eng
