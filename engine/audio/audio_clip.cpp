// AudioClip validation.
#include "engine/audio/audio_clip.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

AudioClip::AudioClip(std::vector<float> samples, int channels, int sample_rate) {
  if ((channels != 1 && channels != 2) || sample_rate <= 0 || samples.size() % channels != 0) {
    Log::Error("AudioClip: bad format (" + std::to_string(channels) + " channels, " +
               std::to_string(sample_rate) + " Hz, " + std::to_string(samples.size()) +
               " samples); the clip is empty");
    return;
  }
  samples_ = std::move(samples);
  channels_ = channels;
  sample_rate_ = sample_rate;
}

}  // namespace eng
