// Scene data names of the audio components and their fields.
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/type_registry.h"

namespace eng {

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource")
      .Field(ENG_MEMBER(clip))
      .Field(ENG_MEMBER(loop))
      .Field(ENG_MEMBER(volume))
      .Field(ENG_MEMBER(play_on_awake))
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace eng
