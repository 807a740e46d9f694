// The café scene's seven sounds, registered as "Sounds/Cafe/<slot>" and synthesised the first
// time each is played through a device, one per café sound slot: 0 a cup on the tray or a table
// (clink), 1 money collected at a table (coins), 2 a store-menu button (tick), 3 a cup sold from
// a shelf (pop), 4 the camera's near/far toggle (whoosh), 5 coins reaching the money counter
// (clinks), 6 the beach ambience at the start (waves and gulls, a seamless loop: its source must
// play with loop set). Levelled like the runner's sounds; deterministic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace art {

constexpr int kCafeSoundCount = 7;
constexpr int kCafeAmbienceSlot = 6;

// "Sounds/Cafe/<slot>".
std::string CafeSoundPath(int slot);
// True for the slot whose clip is a seamless loop (the ambience).
bool CafeSoundLoops(int slot);
// A freshly rendered clip for one slot; a slot out of range gives an empty clip.
std::shared_ptr<eng::AudioClip> BuildCafeSound(int slot);
// The process's seven clips, by slot: deferred, made once and kept.
const std::vector<std::shared_ptr<eng::AudioClip>>& CafeClips();

}  // namespace art

// Registers the seven clips of CafeClips(); calling it again registers the same ones.
void RegisterCafeSounds();
