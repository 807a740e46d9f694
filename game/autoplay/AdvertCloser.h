// AdvertCloser: where the bots tap a full-screen advert's close button. On a page nothing closes
// an advert but a player's tap, so a bot that waited for it would sit under the card for ever.
//
//   if (auto at = closer_.Due(world)) { /* press and release at *at */ }
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace eng {
class World;
}

class AdvertCloser {
 public:
  // The close button's centre (screen pixels) on the step the bot should press it: a moment after
  // it shows, as a person reads the card, and again while a tap did not take. Nothing otherwise.
  std::optional<eng::Vec2> Due(eng::World& world);

 private:
  int frames_ = 0;  // steps the close button has been on screen
};
