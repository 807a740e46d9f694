// Input: raw pointer, key and wheel events pushed by the platform layer (or a ScriptedInput),
// folded once per frame into the state game code reads through the static `Input` facade.
//
// Conventions:
//  - Pointer positions are screen pixels with the origin at the bottom-left corner and y up.
//    Platforms whose windows count from the top-left flip y before pushing.
//  - The primary pointer is the first touch that goes down while none is held, or the left mouse
//    button. Events of other touches are ignored until the primary one lifts.
//  - held is true on the down frame too. A down and an up inside one frame count as a down that
//    frame (held too) and an up the next, so a quick tap is always seen. A second down in the
//    same frame after such an up merges with the first press.
//  - Keys fold the same way. Repeated downs of a held key (auto-repeat) are ignored.
//  - wheel() is the sum of this frame's wheel events in notches, positive away from the user.
//  - UI never blocks raw input: a touch on a button is still a pointer down here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class ScriptedInput;

// clang-format off
enum class Key : uint8_t {
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kLeft, kRight, kUp, kDown, kSpace, kEscape, kEnter,
  kCount
};
// clang-format on

// "a".."z", "0".."9", "left", "right", "up", "down", "space", "escape", "enter" (any case).
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class PointerKind : uint8_t { kDown, kMove, kUp };

// One raw event as pushed, before folding.
struct InputEvent {
  enum class Type : uint8_t { kPointer, kKey, kWheel } type = Type::kPointer;
  PointerKind pointer_kind = PointerKind::kMove;
  int pointer_id = 0;
  Key key = Key::kA;
  bool key_down = false;
  Vec2 value{0.f};  // pointer position, or the wheel in y
};

class InputState {
 public:
  InputState();
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // Raw events, queued until the next BeginFrame. Safe to call at any time on the main thread.
  void PushPointer(PointerKind kind, float x, float y, int pointer_id = 0);
  void PushKey(Key key, bool down);
  void PushWheel(float dy);

  // Replays a script from now on: its times count from the last BeginFrame (0 before the first
  // frame), and each event is pushed at the first BeginFrame whose time has reached it. Replaces
  // any script attached before.
  void Attach(ScriptedInput script);
  bool script_finished() const;

  // Folds the queue into this frame's state. The world calls it first thing every frame.
  void BeginFrame(double now);

  // Sees, and may replace, the raw events about to be folded into a frame (script events
  // included): a recorder keeps them, a replay swaps in its own. Called once per BeginFrame,
  // also with no events.
  std::function<void(std::vector<InputEvent>& events)> before_fold;

  // Called once a frame, after BeginFrame, by whoever may own the pointer (the advert overlay,
  // which reads it first). With `hold` the pointer is hidden (no down, held or up) from every
  // later reader this frame. A press seen while held stays hidden until it ends, even once hold
  // is off, so a reader never sees a held or an up without its down. Position and keys are left
  // alone.
  void HoldPointer(bool hold);

  bool pointer_down() const { return pointer_.down; }
  bool pointer_held() const { return pointer_.held; }
  bool pointer_up() const { return pointer_.up; }
  Vec2 pointer_position() const { return position_; }
  // Where the current (or last) press went down.
  Vec2 pointer_press_position() const { return press_position_; }

  bool GetKey(Key key) const { return keys_[size_t(key)].held; }
  bool GetKeyDown(Key key) const { return keys_[size_t(key)].down; }
  bool GetKeyUp(Key key) const { return keys_[size_t(key)].up; }
  float wheel() const { return wheel_; }

 private:
  using Event = InputEvent;
  // One button's folded state; `pressed` is the raw state after the events seen so far.
  struct ButtonState {
    bool pressed = false;
    bool down = false;
    bool held = false;
    bool up = false;
    bool up_next_frame = false;
    void BeginFrame();
    void Press();
    void Release();
    void EndFrame() { held = pressed || down; }
  };
  void PushScriptEvents(double now);
  void Apply(const Event& e);

  std::vector<Event> queue_;
  ButtonState pointer_;
  std::optional<int> primary_id_;
  bool pointer_held_back_ = false;  // the current press began under HoldPointer
  Vec2 position_{0.f};
  Vec2 press_position_{0.f};
  std::array<ButtonState, size_t(Key::kCount)> keys_{};
  float wheel_ = 0.f;
  double last_now_ = 0.0;
  struct Script;
  std::unique_ptr<Script> script_;
};

// The current world's input, for game code.
class Input {
 public:
  static bool pointer_down();
  static bool pointer_held();
  static bool pointer_up();
  static Vec2 pointer_position();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static float wheel();
};

}  // namespace eng
