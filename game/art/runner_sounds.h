// The runner scene's 28 sounds, synthesised at start-up and registered as "Sounds/Runner/<i>",
// one per RunnerSound index (game/services/SoundManager.h). Six are loops (the crowd music, the
// fight beds, the blender motor and the two held pours); their sources must play with loop set, see
// RunnerSoundLoops. Every sound is levelled to one short-term loudness (beds a little under the
// one-shots) with headroom below full scale. Deterministic: the same samples on every run and
// platform.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace art {

constexpr int kRunnerSoundCount = 28;

// "Sounds/Runner/<index>".
std::string RunnerSoundPath(int index);
// True for the indices whose clip is a seamless loop.
bool RunnerSoundLoops(int index);
// A freshly rendered clip for one index; an index out of range gives an empty clip.
std::shared_ptr<eng::AudioClip> BuildRunnerSound(int index);

}  // namespace art

// Renders and registers all 28 clips; calling it again replaces them with equal ones.
void RegisterRunnerSounds();
