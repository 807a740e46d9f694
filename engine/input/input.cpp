// Input folding and the static facade.
#include "engine/input/input.h"

#include <cctype>
#include <string>

#include "engine/core/context.h"
#include "engine/input/scripted_input.h"

namespace eng {
namespace {

// Folds queued raw events into per-frame button, pointer and wheel state. The Push methods only
// append to a queue; BeginFrame adds the script events that are due, resets the one-frame flags,
// lets before_fold edit the queue, applies the events in order and then derives held. HoldPointer
// works on that result, masking the pointer flags for later readers. The static facade at the end
// forwards to the input of the current context.
constexpr std::string_view kKeyNames[] = {
    "a", "b", "c", "d",    "e",     "f",  "g",    "h",     "i",      "j",    "k",
    "l", "m", "n", "o",    "p",     "q",  "r",    "s",     "t",      "u",    "v",
    "w", "x", "y", "z",    "0",     "1",  "2",    "3",     "4",      "5",    "6",
    "7", "8", "9", "left", "right", "up", "down", "space", "escape", "enter"};
// Names are looked up by Key value, so their order must match the enum. This checks only the
// count: two swapped names would still compile.
static_assert(std::size(kKeyNames) == size_t(Key::kCount));

// Frame times are sums of float steps: a script time of 0.5 must be due on the 30th 1/60 frame.
constexpr double kDueSlack = 1e-6;

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == lower) return Key(i);
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  return key < Key::kCount ? kKeyNames[size_t(key)] : std::string_view("?");
}

struct InputState::Script {
  std::vector<ScriptedEvent> events;
  size_t next = 0;
  double start = 0.0;
};

InputState::InputState() = default;
InputState::~InputState() = default;

void InputState::PushPointer(PointerKind kind, float x, float y, int pointer_id) {
  Event e{Event::Type::kPointer};
  e.pointer_kind = kind;
  e.pointer_id = pointer_id;
  e.value = Vec2(x, y);
  queue_.push_back(e);
}

void InputState::PushKey(Key key, bool down) {
  // Apply indexes keys_ with this value unchecked, so kCount and beyond must not enter the queue.
  if (key >= Key::kCount) return;
  Event e{Event::Type::kKey};
  e.key = key;
  e.key_down = down;
  queue_.push_back(e);
}

void InputState::PushWheel(float dy) {
  Event e{Event::Type::kWheel};
  e.value = Vec2(0.f, dy);
  queue_.push_back(e);
}

void InputState::Attach(ScriptedInput script) {
  script_ = std::make_unique<Script>();
  script_->events = script.events();
  // Script times are relative to this: attached after a frame at 2.0, an event at 0.5 is due at
  // 2.5.
  script_->start = last_now_;
}

bool InputState::script_finished() const {
  return !script_ || script_->next >= script_->events.size();
}

void InputState::ButtonState::BeginFrame() {
  down = false;
  up = up_next_frame;
  up_next_frame = false;
}

void InputState::ButtonState::Press() {
  if (pressed) return;
  pressed = true;
  if (up_next_frame) {
    // Down, up and down again inside one frame: one continuous press.
    up_next_frame = false;
    return;
  }
  down = true;
}

void InputState::ButtonState::Release() {
  if (!pressed) return;
  pressed = false;
  // A tap inside frame 1 leaves down set and pressed false, so held is still true there;
  // BeginFrame of frame 2 then turns up_next_frame into up.
  if (down)
    up_next_frame = true;  // keep the down visible this frame, report the up next frame
  else
    up = true;
}

void InputState::PushScriptEvents(double now) {
  if (!script_) return;
  while (script_->next < script_->events.size()) {
    const ScriptedEvent& s = script_->events[script_->next];
    // Stopping at the first event not yet due relies on the script being sorted by time.
    if (script_->start + s.time > now + kDueSlack) break;
    switch (s.type) {
      case ScriptedEvent::Type::kPointer:
        PushPointer(s.pointer_kind, s.position.x, s.position.y);
        break;
      case ScriptedEvent::Type::kKey:
        PushKey(s.key, s.key_down);
        break;
      case ScriptedEvent::Type::kWheel:
        PushWheel(s.wheel);
        break;
    }
    ++script_->next;
  }
}

void InputState::Apply(const Event& e) {
  switch (e.type) {
    case Event::Type::kPointer: {
      const bool is_primary = primary_id_ && *primary_id_ == e.pointer_id;
      switch (e.pointer_kind) {
        case PointerKind::kDown:
          if (primary_id_) break;  // another touch while the primary one is held
          primary_id_ = e.pointer_id;
          position_ = press_position_ = e.value;
          pointer_.Press();
          break;
        case PointerKind::kMove:
          // Hover moves (no press at all) still track the mouse position.
          if (is_primary || !primary_id_) position_ = e.value;
          break;
        case PointerKind::kUp:
          if (!is_primary) break;
          primary_id_.reset();
          position_ = e.value;
          pointer_.Release();
          break;
      }
      break;
    }
    case Event::Type::kKey: {
      ButtonState& k = keys_[size_t(e.key)];
      if (e.key_down)
        k.Press();
      else
        k.Release();
      break;
    }
    case Event::Type::kWheel:
      wheel_ += e.value.y;
      break;
  }
}

void InputState::BeginFrame(double now) {
  // Must come before before_fold so the hook sees script events too; they land behind whatever the
  // platform has already queued.
  PushScriptEvents(now);
  last_now_ = now;
  pointer_.BeginFrame();
  for (ButtonState& k : keys_) k.BeginFrame();
  wheel_ = 0.f;
  if (before_fold) before_fold(queue_);
  for (const Event& e : queue_) Apply(e);
  queue_.clear();
  // held depends on pressed and down, so it can be derived only once the whole queue is applied.
  pointer_.EndFrame();
  for (ButtonState& k : keys_) k.EndFrame();
}

void InputState::HoldPointer(bool hold) {
  if (!hold) {
    if (!pointer_held_back_) return;
    if (pointer_.down) {
      // A new press: only the held-back one's up may still be in this frame.
      pointer_.up = false;
      pointer_held_back_ = false;
      return;
    }
  }
  // Stays set while the hidden press lasts or its up is still to come, as after a tap. In the
  // frame where the up arrives this turns false, yet the flags below are cleared once more, so
  // that up is hidden too.
  pointer_held_back_ = pointer_.pressed || pointer_.up_next_frame;
  pointer_.down = false;
  pointer_.held = false;
  pointer_.up = false;
}

bool Input::pointer_down() { return Ctx().input->pointer_down(); }
bool Input::pointer_held() { return Ctx().input->pointer_held(); }
bool Input::pointer_up() { return Ctx().input->pointer_up(); }
Vec2 Input::pointer_position() { return Ctx().input->pointer_position(); }
bool Input::GetKey(Key key) { return Ctx().input->GetKey(key); }
bool Input::GetKeyDown(Key key) { return Ctx().input->GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return Ctx().input->GetKeyUp(key); }
float Input::wheel() { return Ctx().input->wheel(); }

}  // namespace eng
