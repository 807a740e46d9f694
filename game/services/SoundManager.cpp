// SoundManager: plain and held sounds by index.
#include "game/services/SoundManager.h"

#include <string>

#include "engine/core/log.h"

std::function<void(int, bool)> SoundManager::OnPlaySound;

void SoundManager::Play(RunnerSound sound, bool play) {
  if (observer) observer(int(sound), play);
  // A sound is feedback, never part of the work that asks for it: nobody listening is no fault.
  if (!OnPlaySound) return;
  OnPlaySound(int(sound), play);
}

namespace {

struct HeldSound {
  RunnerSound sound;
  float hold_seconds;
  const char* invoke_name;
};

constexpr HeldSound kHeld[] = {
    {RunnerSound::kCreamSwoosh, 0.2f, "InvokeCream"},
    {RunnerSound::kJuicePour, 0.2f, "Invokejuice"},
    {RunnerSound::kJuicySquish, 0.6f, "InvokeDeadSounds"},
};

}  // namespace

void SoundManager::Start() {
  OnPlaySound = [self = eng::Handle<SoundManager>(this)](int i, bool play) {
    // A player from an unloaded scene is gone; its sounds went with it.
    if (self) self->PlaySound(i, play);
  };
  volumes_.Apply(Sesler);
  Play(kStartSound, true);
}

void SoundManager::PlaySound(int i, bool play) {
  volumes_.Apply(Sesler);
  eng::AudioSource* source = (i >= 0 && i < int(Sesler.size())) ? Sesler[size_t(i)].get() : nullptr;
  if (!source) {
    // Out-of-range indexes get the same line as empty entries instead of undefined behaviour.
    eng::Log::Error("Seslerin Bu indexi Bos :" + std::to_string(i));
    return;
  }
  if (!play) {
    source->Stop();
    return;
  }
  for (const HeldSound& held : kHeld) {
    if (int(held.sound) != i) continue;
    if (IsInvoking(held.invoke_name)) {
      CancelInvoke(held.invoke_name);
    } else {
      source->Play();
    }
    Invoke(held.invoke_name, held.hold_seconds, [h = Sesler[size_t(i)]] {
      if (eng::AudioSource* s = h.get()) s->Stop();
    });
    return;
  }
  source->Play();
}
