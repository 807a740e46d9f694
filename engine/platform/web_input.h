// The browser's input conventions turned into ours: page coordinates to drawing-buffer pixels
// (origin bottom-left), the canvas's buffer size for its CSS size, DOM key codes, wheel deltas.
// Plain functions with no browser calls, so the desktop tests check them too.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace eng::web {

// Where the canvas sits on the page (CSS pixels) and the size of its drawing buffer.
struct CanvasMetrics {
  double left = 0.0;
  double top = 0.0;
  double css_width = 1.0;
  double css_height = 1.0;
  int buffer_width = 1;
  int buffer_height = 1;

  // A point in the page's client coordinates (CSS pixels from the top-left of the viewport).
  Vec2 ToPixels(double client_x, double client_y) const {
    const double sx = buffer_width / std::max(css_width, 1e-6);
    const double sy = buffer_height / std::max(css_height, 1e-6);
    return {float((client_x - left) * sx), float(buffer_height - (client_y - top) * sy)};
  }
};

// CSS size times devicePixelRatio, at least one pixel each way. The ratio is capped: a 4x screen
// drawn at 3x looks the same and costs far less.
constexpr double kMaxPixelRatio = 3.0;
inline double EffectivePixelRatio(double device_pixel_ratio) {
  if (!(device_pixel_ratio > 0.0)) return 1.0;
  return std::min(device_pixel_ratio, kMaxPixelRatio);
}
inline int BufferSide(double css, double pixel_ratio) {
  return std::max(1, int(std::lround(css * pixel_ratio)));
}

// KeyboardEvent.code ("KeyQ", "Digit1", "ArrowLeft", ...): the key's place, not its letter, so
// the preview keys stay put on any layout.
inline std::optional<Key> KeyFromDomCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return Key(int(Key::kA) + (code[3] - 'A'));
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return Key(int(Key::k0) + (code[5] - '0'));
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight},  {"ArrowUp", Key::kUp},
      {"ArrowDown", Key::kDown}, {"Space", Key::kSpace},       {"Escape", Key::kEscape},
      {"Enter", Key::kEnter},    {"NumpadEnter", Key::kEnter},
  };
  for (const Named& n : kNamed)
    if (n.code == code) return n.key;
  return std::nullopt;
}

// WheelEvent.deltaY in its deltaMode (0 pixels, 1 lines, 2 pages) to notches, positive away
// from the user as on the desktop. Browsers report about 100 pixels or 3 lines per notch.
inline float WheelNotches(double delta_y, unsigned long delta_mode) {
  double notches;
  switch (delta_mode) {
    case 1:
      notches = delta_y / 3.0;
      break;
    case 2:
      notches = delta_y;
      break;
    default:
      notches = delta_y / 100.0;
      break;
  }
  return float(-notches);
}

}  // namespace eng::web
