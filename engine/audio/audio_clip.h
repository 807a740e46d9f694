// AudioClip: a sound as PCM float samples (mono or interleaved stereo) at a sample rate. Clips
// are immutable once made, so a backend may upload one once and share it between every source
// that plays it. The synthesiser (synth.h) builds them; the asset registry names them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/asset.h"

namespace eng {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  // `samples` holds frames * channels values, channels interleaved. Only 1 or 2 channels, a
  // positive rate and whole frames are accepted; anything else logs an error and gives an empty
  // clip (which plays nothing).
  AudioClip(std::vector<float> samples, int channels, int sample_rate);

  const std::vector<float>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int64_t frames() const { return channels_ > 0 ? int64_t(samples_.size()) / channels_ : 0; }
  // Seconds.
  float length() const { return sample_rate_ > 0 ? float(frames()) / float(sample_rate_) : 0.f; }
  bool empty() const { return samples_.empty(); }

 private:
  std::vector<float> samples_;
  int channels_ = 1;
  int sample_rate_ = 44100;
};

}  // namespace eng
