// SoundManager2: café sounds by slot.
#include "game/cafe/SoundManager2.h"

#include <string>

#include "engine/core/log.h"
#include "game/cafe/cafe_links.h"

std::function<void(int, bool)> SoundManager2::OnPlaySound;

void SoundManager2::Play(BeachSound sound, bool play) {
  if (observer) observer(int(sound), play);
  // A sound is feedback, never part of the work that asks for it: nobody listening is no fault.
  if (!OnPlaySound) return;
  OnPlaySound(int(sound), play);
}

void SoundManager2::Start() {
  OnPlaySound = [self = eng::Handle<SoundManager2>(this)](int i, bool play) {
    // A player from an unloaded scene is gone; its sounds went with it.
    if (self) self->PlaySound(i, play);
  };
  // The crowd, barista and tables raise their slots through the café's own hook.
  CafeSoundHook = [](int i, bool play) { Play(BeachSound(i), play); };
  volumes_.Apply(Sesler);
  Play(kStartSound, true);
}

void SoundManager2::PlaySound(int i, bool play) {
  volumes_.Apply(Sesler);
  eng::AudioSource* source = (i >= 0 && i < int(Sesler.size())) ? Sesler[size_t(i)].get() : nullptr;
  if (!source) {
    eng::Log::Error("Seslerin Bu indexi Bos :" + std::to_string(i));
    return;
  }
  if (play)
    source->Play();
  else
    source->Stop();
}
