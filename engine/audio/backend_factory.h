// Inside the audio module only: how the facade makes its backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"

namespace eng::audio_internal {

// A VoiceId packs the voice's slot (plus one, so 0 stays "none") and the slot's play count.
inline VoiceId MakeVoiceId(size_t slot, uint32_t generation) {
  return (VoiceId(generation) << 32) | VoiceId(slot + 1);
}
// The slot of an id, or -1 for 0.
inline int64_t VoiceSlot(VoiceId id) { return int64_t(id & 0xffffffffu) - 1; }
inline uint32_t VoiceGeneration(VoiceId id) { return uint32_t(id >> 32); }

std::unique_ptr<AudioBackend> MakeNullBackend(const AudioOptions& options);
// Null when there is no device to open.
std::unique_ptr<AudioBackend> OpenAlDevice(const AudioOptions& options);
// Null when OpenAL has no loopback device (the browser's has none).
std::unique_ptr<AudioBackend> OpenAlLoopback(const AudioOptions& options);

}  // namespace eng::audio_internal
