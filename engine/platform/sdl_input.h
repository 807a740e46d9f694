// SdlInput: turns SDL's mouse, touch, key and wheel events into InputState events.
//
//  - Positions become drawable pixels with the origin at the bottom-left, whatever the window's
//    scale: mouse events come in window coordinates, touch events normalised to the window.
//  - The mouse is one pointer (kMousePointerId), its left button the press; other buttons are
//    ignored. Each finger gets its own pointer id for as long as it is down, so InputState can
//    keep the first one as primary.
//  - A touch counts once: mouse events SDL makes up from touches (which == SDL_TOUCH_MOUSEID) and
//    touches it makes up from the mouse (touchId == SDL_MOUSE_TOUCHID) are dropped.
//  - Keys outside eng::Key and auto-repeats are dropped; the wheel is in notches, positive away
//    from the user.
// No window is needed: tests feed it synthetic SDL_Event structs.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace eng {

// The window in SDL's coordinates and its drawable in pixels (larger on high-DPI screens).
struct SdlViewport {
  int window_width = 1;
  int window_height = 1;
  int drawable_width = 1;
  int drawable_height = 1;
};

std::optional<Key> KeyFromSdl(SDL_Keycode key);

class SdlInput {
 public:
  static constexpr int kMousePointerId = -1;

  void set_viewport(const SdlViewport& v) { viewport_ = v; }
  const SdlViewport& viewport() const { return viewport_; }

  // Pushes what the event means into `input`; false for events that are not input.
  bool Handle(const SDL_Event& event, InputState& input);

  // Lets go of everything held (the window lost focus): the press ends where it was, so nothing
  // stays held while the game is away and the next press starts afresh.
  void ReleaseAll(InputState& input);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
    Vec2 position;
  };
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromNormalised(float x, float y) const;
  Finger* FindFinger(SDL_TouchID touch, SDL_FingerID finger);

  SdlViewport viewport_;
  bool mouse_held_ = false;
  Vec2 mouse_position_{0.f};
  std::vector<Finger> fingers_;
  int next_finger_id_ = 1;
  std::array<bool, size_t(Key::kCount)> keys_held_{};
};

}  // namespace eng
