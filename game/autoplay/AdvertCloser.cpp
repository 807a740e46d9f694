// AdvertCloser: the bots' tap on an advert's close button.
#include "game/autoplay/AdvertCloser.h"

#include "engine/services/ad_overlay.h"
#include "engine/world/world.h"

namespace {
constexpr int kReadFrames = 20;   // a third of a second before the first tap
constexpr int kRetryFrames = 30;  // the tap reaches the page's advert a frame or two late
}  // namespace

std::optional<eng::Vec2> AdvertCloser::Due(eng::World& world) {
  const eng::AdOverlay& overlay = world.ad_overlay();
  if (!overlay.close_visible()) {
    frames_ = 0;
    return std::nullopt;
  }
  ++frames_;
  if (frames_ < kReadFrames || (frames_ - kReadFrames) % kRetryFrames != 0) return std::nullopt;
  return overlay.close_rect().center();
}
