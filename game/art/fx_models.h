// Short effects, each ending itself through FxLifetime:
//
// "Art/Fx/Blood", "Art/Fx/Blood2": two juice splashes for a lost figure, spawned on the road:
//   child "Drops" a particle burst, child "Splat" a flat splat on the road; the whole pops in,
//   fades and is gone after kSplashSeconds.
// "Art/Fx/Pickup": a sparkle burst with a flat ring that widens and fades.
// "Art/Emoji/0".."Art/Emoji/5": round emoji faces facing -z (towards the runner's camera):
//   laughing, angry, cool, love, wow, crying; each pops in, rises and fades.
// Fading needs transparent materials: every faded renderer here has them.
#pragma once

namespace art {

inline constexpr float kSplashSeconds = 1.6f;
inline constexpr float kPickupSeconds = 0.6f;
inline constexpr float kEmojiSeconds = 1.5f;
inline constexpr int kEmojiCount = 6;

// Also registers the FxLifetime type, so copies of these effects keep their settings.
void RegisterFxModels();

}  // namespace art
