// The runner scene's 28 sounds, registered as "Sounds/Runner/<i>" and each synthesised the first
// time it is played through a device (a silent backend only needs their lengths),
// one per RunnerSound index (game/services/SoundManager.h). Six are loops (the crowd music, the
// fight beds, the blender motor and the two held pours); their sources must play with loop set, see
// RunnerSoundLoops. Every sound is levelled to one short-term loudness (beds a little under the
// one-shots) with headroom below full scale. Deterministic: the same samples on every run and
// platform.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace art {

constexpr int kRunnerSoundCount = 28;

// "Sounds/Runner/<index>".
std::string RunnerSoundPath(int index);
// True for the indices whose clip is a seamless loop.
bool RunnerSoundLoops(int index);
// A freshly rendered clip for one index; an index out of range gives an empty clip.
std::shared_ptr<eng::AudioClip> BuildRunnerSound(int index);
// The process's 28 clips, by index: deferred (AudioClip::Deferred), made once and kept, so every
// world plays the same clips and renders each at most once.
const std::vector<std::shared_ptr<eng::AudioClip>>& RunnerClips();

}  // namespace art

// Registers the 28 clips of RunnerClips(); calling it again registers the same ones.
void RegisterRunnerSounds();
