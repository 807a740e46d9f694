// AudioClip validation and deferred samples.
#include "engine/audio/audio_clip.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

// Checks clip formats and fills in deferred clips. Both ways of building a clip leave it empty
// when GoodFormat refuses; a deferred one keeps its maker until samples() first calls Make. This
// counter rises in the constructor for non-empty samples, and in Make even when the maker fails.
int g_made = 0;

bool GoodFormat(size_t values, int channels, int sample_rate) {
  if ((channels == 1 || channels == 2) && sample_rate > 0 && values % size_t(channels) == 0)
    return true;
  Log::Error("AudioClip: bad format (" + std::to_string(channels) + " channels, " +
             std::to_string(sample_rate) + " Hz, " + std::to_string(values) +
             " samples); the clip is empty");
  return false;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int channels, int sample_rate) {
  if (!GoodFormat(samples.size(), channels, sample_rate)) return;
  if (!samples.empty()) ++g_made;
  samples_ = std::move(samples);
  frames_ = int64_t(samples_.size()) / channels;
  channels_ = channels;
  sample_rate_ = sample_rate;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(int64_t frames, int channels, int sample_rate,
                                               std::function<std::vector<float>()> make) {
  auto clip = std::make_shared<AudioClip>();
  // A channel count below 1 counts as 1 in this product only, so a negative one does not become a
  // huge size_t; GoodFormat still refuses it.
  if (frames <= 0 || !make ||
      !GoodFormat(size_t(frames) * size_t(channels > 0 ? channels : 1), channels, sample_rate))
    return clip;
  clip->make_ = std::move(make);
  clip->frames_ = frames;
  clip->channels_ = channels;
  clip->sample_rate_ = sample_rate;
  return clip;
}

int AudioClip::made_count() { return g_made; }

void AudioClip::Make() const {
  auto make = std::move(make_);
  // Cleared before the call, so a maker that throws or asks for samples() itself is not run again.
  make_ = nullptr;
  ++g_made;
  std::vector<float> made;
  try {
    made = make();
  } catch (const std::exception& e) {
    Log::Error("AudioClip '" + name + "': making the samples failed: " + e.what());
    made.clear();
  }
  // A caught exception leaves no values, so it also ends in the mismatch branch: 100 stereo frames
  // want 200 values and get 200 zeros.
  const size_t want = size_t(frames_) * size_t(channels_);
  if (made.size() != want) {
    Log::Error("AudioClip '" + name + "': made " + std::to_string(made.size()) +
               " samples, not the " + std::to_string(want) + " it was sized for");
    made.assign(want, 0.f);
  }
  samples_ = std::move(made);
}

}  // namespace eng
