// AudioSource: a component that plays one clip at a time (the game's sound players hold a list
// of them, one per sound index). Sounds are 2D: where the object stands does not matter.
//
//  - Play() starts the clip from its beginning, cutting the sound short if it was playing.
//    On a source whose object is inactive, or that is disabled, it logs a warning and does
//    nothing; without a clip it does nothing.
//  - Stop() ends the sound; on a stopped source it does nothing.
//  - is_playing() from Play until Stop or the end of a clip that does not loop. It stays true
//    while the whole audio is paused (Audio::SetPaused).
//  - play_on_awake plays on every activation (OnEnable); deactivating, disabling or destroying
//    the source stops its sound. Off by default, so a list of sources stays quiet until played.
//  - loop and volume may change while playing; the change reaches the sound at the source's next
//    Update (Play takes the values at once).
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.f;  // [0, 1]
  bool play_on_awake = false;

  void Play();
  void Stop();
  bool is_playing() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StartVoice();

  VoiceId voice_ = 0;
  uint64_t generation_ = 0;  // of the audio backend that holds voice_
  float sent_volume_ = 1.f;
  bool sent_loop_ = false;
};

}  // namespace eng
