// SdlInput: SDL events to InputState.
#include "engine/platform/sdl_input.h"

#include <algorithm>

namespace eng {

// Turns SDL mouse, wheel, touch and key events into pushes on an InputState, keeping just enough
// state to drop repeats and to end presses later. Handle filters an event, converts its position
// with FromWindow or FromNormalised, compares it with what is already held, then records and
// pushes the change. ReleaseAll walks the same held state to send the releases still owed. Both
// conversions scale by the viewport, so it has to be current before events are handled.
std::optional<Key> KeyFromSdl(SDL_Keycode key) {
  // Works by offset, so Key must keep its letters, and likewise its digits, consecutive and in
  // order: SDLK_c is SDLK_a + 2 and becomes kA + 2.
  if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::kA) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::k0) + (key - SDLK_0));
  switch (key) {
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_ESCAPE:
      return Key::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    default:
      return std::nullopt;
  }
}

// Scales to pixels, then flips y. With a 540x960 window and a 1080x1920 drawable, (100, 200)
// becomes (200, 1920 - 400) = (200, 1520). The max keeps a zero-sized window from dividing by
// zero.
Vec2 SdlInput::FromWindow(float x, float y) const {
  const float sx = float(viewport_.drawable_width) / float(std::max(viewport_.window_width, 1));
  const float sy = float(viewport_.drawable_height) / float(std::max(viewport_.window_height, 1));
  return {x * sx, float(viewport_.drawable_height) - y * sy};
}

Vec2 SdlInput::FromNormalised(float x, float y) const {
  return {x * float(viewport_.drawable_width), (1.f - y) * float(viewport_.drawable_height)};
}

// The pointer leads into the vector, so it holds only until the next push_back or erase.
SdlInput::Finger* SdlInput::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
  for (Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return &f;
  return nullptr;
}

bool SdlInput::Handle(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // Dropped events still return true: they are input, only not input that matters here.
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return true;
      mouse_position_ = FromWindow(float(b.x), float(b.y));
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouse_held_) return true;  // a press or release we already have
      mouse_held_ = down;
      input.PushPointer(down ? PointerKind::kDown : PointerKind::kUp, mouse_position_.x,
                        mouse_position_.y, kMousePointerId);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return true;
      mouse_position_ = FromWindow(float(m.x), float(m.y));
      // Moves go out whether or not the button is held.
      input.PushPointer(PointerKind::kMove, mouse_position_.x, mouse_position_.y, kMousePointerId);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = event.wheel;
      if (w.which == SDL_TOUCH_MOUSEID) return true;
      // The precise delta keeps fractions of a notch from smooth wheels and touchpads; the
      // whole-number one is used when it is zero.
      float dy = w.preciseY != 0.f ? w.preciseY : float(w.y);
      if (w.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      if (dy != 0.f) input.PushWheel(dy);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vec2 p = FromNormalised(t.x, t.y);
      Finger* f = FindFinger(t.touchId, t.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        if (f) return true;  // a repeated down for a finger we track
        fingers_.push_back({t.touchId, t.fingerId, next_finger_id_, p});
        // Ids wrap to 1, so they stay positive and cannot collide with kMousePointerId, which is
        // -1.
        next_finger_id_ = next_finger_id_ == INT32_MAX ? 1 : next_finger_id_ + 1;
        input.PushPointer(PointerKind::kDown, p.x, p.y, fingers_.back().id);
      } else if (!f) {
        return true;  // went down before we were listening
      } else if (event.type == SDL_FINGERMOTION) {
        f->position = p;
        input.PushPointer(PointerKind::kMove, p.x, p.y, f->id);
      } else {
        input.PushPointer(PointerKind::kUp, p.x, p.y, f->id);
        // The subtraction turns the pointer back into an index. The push comes first because
        // erasing invalidates f.
        fingers_.erase(fingers_.begin() + (f - fingers_.data()));
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_KeyboardEvent& k = event.key;
      std::optional<Key> key = KeyFromSdl(k.keysym.sym);
      if (!key) return true;
      const bool down = event.type == SDL_KEYDOWN;
      bool& held = keys_held_[size_t(*key)];
      if (down && (k.repeat || held)) return true;
      // A release without a recorded press is dropped, such as the real key-up that follows
      // ReleaseAll.
      if (!down && !held) return true;
      held = down;
      input.PushKey(*key, down);
      return true;
    }
    default:
      return false;
  }
}

void SdlInput::ReleaseAll(InputState& input) {
  if (mouse_held_) {
    mouse_held_ = false;
    input.PushPointer(PointerKind::kUp, mouse_position_.x, mouse_position_.y, kMousePointerId);
  }
  // Fingers end at their last recorded position, since no event supplies a new one.
  for (const Finger& f : fingers_)
    input.PushPointer(PointerKind::kUp, f.position.x, f.position.y, f.id);
  fingers_.clear();
  for (size_t i = 0; i < keys_held_.size(); ++i) {
    if (!keys_held_[i]) continue;
    keys_held_[i] = false;
    input.PushKey(Key(i), false);
  }
}

}  // namespace eng
