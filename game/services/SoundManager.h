// SoundManager: the runner scene's one sound player. Sounds are addressed by index into Sesler
// through the static OnPlaySound, so no gameplay component holds an audio reference. Three sounds
// that would stutter when triggered in quick succession (2, 16, 4) are held playing until their
// hold time passes without a new trigger.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/core/handle.h"

class SoundManager : public eng::Component {
 public:
  // Play (true) or stop (false) sound i on the sound player that started last. Raising it before
  // any player started throws std::bad_function_call, which the callback boundary logs.
  static std::function<void(int, bool)> OnPlaySound;
  // Raises OnPlaySound through the callback boundary: with no sound player yet, one error that
  // names `where`, and the caller goes on.
  static void Play(const char* where, int i, bool play);

  std::vector<eng::Handle<eng::AudioSource>> Sesler;

  void Start() override;
  void PlaySound(int i, bool play);

  static constexpr int kStartSound = 27;
};
