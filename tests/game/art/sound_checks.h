// Measures of a rendered clip for the sound tests, worked out here by brute force rather than
// with the code that levels the sounds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sound_checks {

inline float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

inline double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Loudest 50 ms stretch (the whole clip when shorter), over 5 ms steps.
inline double Loudness(const eng::AudioClip& clip) {
  const auto& s = clip.samples();
  const size_t w = std::min(s.size(), size_t(0.05 * clip.sample_rate()));
  const size_t hop = std::max<size_t>(1, size_t(0.005 * clip.sample_rate()));
  double best = 0.0;
  for (size_t at = 0; at + w <= s.size(); at += hop) best = std::max(best, Rms(s, at, at + w));
  return best;
}

}  // namespace sound_checks
