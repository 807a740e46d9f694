// AudioSource: one voice at a time on the current audio backend.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace eng {

// Plays one clip at a time through a voice of the current backend. Play and OnEnable both start it
// through StartVoice, which remembers the voice, the backend generation and the values sent. The
// voice is used later only while that generation still matches, and Update passes on changed
// values.
void AudioSource::Play() {
  if (!is_active_and_enabled()) {
    Log::Warning("AudioSource on " + (game_object() ? game_object()->name() : std::string("?")) +
                 ": cannot play while inactive or disabled");
    return;
  }
  StartVoice();
}

void AudioSource::StartVoice() {
  Stop();
  if (!clip) return;
  sent_volume_ = volume;
  sent_loop_ = loop;
  voice_ = Audio::Play(clip, VoiceParams{volume, loop});
  // Read after Play, since that call may itself install a backend and raise the generation.
  generation_ = Audio::generation();
}

void AudioSource::Stop() {
  if (voice_ && generation_ == Audio::generation()) Audio::backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::is_playing() const {
  return voice_ && generation_ == Audio::generation() && Audio::backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (play_on_awake) StartVoice();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!voice_ || (volume == sent_volume_ && loop == sent_loop_)) return;
  // The backend that held this voice is gone, so the id is dropped; the new values go out with the
  // next StartVoice.
  if (generation_ != Audio::generation()) {
    voice_ = 0;
    return;
  }
  AudioBackend& backend = Audio::backend();
  if (volume != sent_volume_) backend.SetVolume(voice_, volume);
  if (loop != sent_loop_) backend.SetLooping(voice_, loop);
  sent_volume_ = volume;
  sent_loop_ = loop;
}

}  // namespace eng
