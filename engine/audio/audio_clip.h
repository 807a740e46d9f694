// AudioClip: a sound as PCM float samples (mono or interleaved stereo) at a sample rate. Clips
// are immutable once made, so a backend may upload one once and share it between every source
// that plays it. The synthesiser (synth.h) builds them; the asset registry names them.
//
// A clip may be deferred: its format and length are known at once and its samples are made the
// first time they are asked for (a backend uploading it to a device). The silent backend needs
// only the length, so a headless run never makes the samples of the sounds it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  // `make` gives frames * channels values when first needed; the same format rules apply, and a
  // different count or a throw is an error that leaves the clip silent at its length.
  static std::shared_ptr<AudioClip> Deferred(int64_t frames, int channels, int sample_rate,
                                             std::function<std::vector<float>()> make);

  const std::vector<float>& samples() const {
    if (make_) Make();
    return samples_;
  }
  // False while a deferred clip's samples wait to be made.
  bool samples_made() const { return !make_; }
  // Clips that got their samples so far in this process (made at once or deferred).
  static int made_count();
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return sample_rate_ > 0 ? float(frames_) / float(sample_rate_) : 0.f; }
  bool empty() const { return frames_ == 0; }

 private:
  void Make() const;

  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> make_;
  int64_t frames_ = 0;
  int channels_ = 1;
  int sample_rate_ = 44100;
};

}  // namespace eng
