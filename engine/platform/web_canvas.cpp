// WebCanvas: WebGL2 context, canvas sizing and page events through Emscripten's html5 API.
#include "engine/platform/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/core/screen.h"

namespace eng {
namespace {

// Runs a WebGL2 canvas in the browser: it creates the context, keeps the drawing buffer matched to
// the element's size on the page, and turns DOM events into InputState pushes and hook calls. Open
// must come before Listen, which registers callbacks on the selector that Open stored. Each
// callback recovers the WebCanvas from its user pointer and forwards to a method. Touch, mouse and
// key handlers track what is held, and SetPauseFlags uses that record through ReleaseAll to end
// every press when the page becomes paused.
constexpr double kMouseAfterTouchMs = 1000.0;

// clang-format off
EM_JS(void, beachblend_canvas_rect, (const char* selector, double* out), {
  var c = document.querySelector(UTF8ToString(selector));
  var r = c ? c.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
  var i = out >> 3;
  HEAPF64[i] = r.left;
  HEAPF64[i + 1] = r.top;
  HEAPF64[i + 2] = r.width;
  HEAPF64[i + 3] = r.height;
});
// clang-format on

WebCanvas* Self(void* user) { return static_cast<WebCanvas*>(user); }

// The user pointer is the `this` given to Listen, so the WebCanvas must stay alive at the same
// address while the callbacks are registered. The returned value tells Emscripten whether to
// prevent the browser's default action.
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
  return Self(user)->OnTouch(type, e);
}
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
  return Self(user)->OnMouse(type, e);
}
EM_BOOL WheelCallback(int, const EmscriptenWheelEvent* e, void* user) {
  return Self(user)->OnWheel(e);
}
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) {
  return Self(user)->OnKey(type, e);
}
EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Self(user)->OnVisibility(e->hidden);
  return EM_FALSE;
}
// Blur and focus share this callback; the event type tells them apart.
EM_BOOL FocusCallback(int type, const EmscriptenFocusEvent*, void* user) {
  Self(user)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}
EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* user) {
  Self(user)->SyncSize();
  return EM_FALSE;
}
const char* UnloadCallback(int, const void*, void* user) {
  Self(user)->OnUnload();
  return nullptr;  // no "leave this page?" prompt
}

}  // namespace

bool WebCanvas::Open(const std::string& selector, std::string* error) {
  selector_ = selector;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  // Phones draw at 2-3 device pixels per CSS pixel, where edges are already fine; multisampling
  // there would cost several times the pixel work for little the eye sees.
  attrs.antialias = emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
  // The browser may discard the buffer after showing it, so a frame cannot build on the pixels of
  // the previous one.
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.enableExtensionsByDefault = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector_.c_str(), &attrs);
  // Emscripten reports failure as zero or a negative value, so testing for zero alone would miss
  // errors.
  if (context <= 0) {
    *error = "this browser could not create a WebGL2 context";
    return false;
  }
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    *error = "the WebGL2 context could not be made current";
    return false;
  }
  // Gives the buffer and Screen their real sizes before the caller draws anything.
  SyncSize();
  return true;
}

// Input and hooks are stored before any registration, so the first event already finds them. The
// InputState is not owned and must outlive the listening.
void WebCanvas::Listen(InputState* input, WebCanvasHooks hooks) {
  input_ = input;
  hooks_ = std::move(hooks);
  const char* c = selector_.c_str();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_touchstart_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_touchmove_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_touchend_callback(c, this, EM_FALSE, TouchCallback);
  emscripten_set_touchcancel_callback(c, this, EM_FALSE, TouchCallback);
  // Down on the canvas only; moves and the release anywhere, so a drag may leave the canvas.
  emscripten_set_mousedown_callback(c, this, EM_FALSE, MouseCallback);
  emscripten_set_mousemove_callback(window, this, EM_FALSE, MouseCallback);
  emscripten_set_mouseup_callback(window, this, EM_FALSE, MouseCallback);
  emscripten_set_wheel_callback(c, this, EM_FALSE, WheelCallback);
  emscripten_set_keydown_callback(window, this, EM_FALSE, KeyCallback);
  emscripten_set_keyup_callback(window, this, EM_FALSE, KeyCallback);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityCallback);
  emscripten_set_blur_callback(window, this, EM_FALSE, FocusCallback);
  emscripten_set_focus_callback(window, this, EM_FALSE, FocusCallback);
  emscripten_set_resize_callback(window, this, EM_FALSE, ResizeCallback);
  emscripten_set_beforeunload_callback(this, UnloadCallback);
}

// Measures the element again and brings the buffer, the metrics used for pointer positions and
// Screen into line with it. It runs from Open and on window resize.
void WebCanvas::SyncSize() {
  double rect[4];
  beachblend_canvas_rect(selector_.c_str(), rect);
  // Read afresh each time, because page zoom or a move to another monitor can change it.
  pixel_ratio_ = web::EffectivePixelRatio(emscripten_get_device_pixel_ratio());
  web::CanvasMetrics m;
  m.left = rect[0];
  m.top = rect[1];
  // A collapsed or undisplayed canvas measures 0; 1.0 keeps the metrics positive.
  m.css_width = rect[2] > 0 ? rect[2] : 1.0;
  m.css_height = rect[3] > 0 ? rect[3] : 1.0;
  m.buffer_width = web::BufferSide(m.css_width, pixel_ratio_);
  m.buffer_height = web::BufferSide(m.css_height, pixel_ratio_);
  const bool resized =
      m.buffer_width != metrics_.buffer_width || m.buffer_height != metrics_.buffer_height;
  // Stored even when the buffer size is unchanged, since the canvas may have moved and pointer
  // positions depend on left and top.
  metrics_ = m;
  // Setting a canvas's size clears it, even to the same value, so this is done only on a real
  // change.
  if (resized)
    emscripten_set_canvas_element_size(selector_.c_str(), m.buffer_width, m.buffer_height);
  Screen::SetSize(m.buffer_width, m.buffer_height, float(pixel_ratio_));
}

// Reads and clears the flag, so several releases between two calls are reported as one.
bool WebCanvas::TakePointerReleased() {
  const bool r = released_;
  released_ = false;
  return r;
}

bool WebCanvas::OnTouch(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
  // Recorded even without an input target, because OnMouse relies on it to recognise mouse events
  // that follow a touch.
  last_touch_ms_ = emscripten_get_now();
  if (!input_) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change in this event; handling those would push
    // false moves or releases.
    if (!t.isChanged) continue;
    // Keeps the low 30 bits, so the id is a non-negative int: 0x40000005 becomes 5.
    const int id = int(t.identifier & 0x3fffffff);
    const Vec2 p = metrics_.ToPixels(double(t.clientX), double(t.clientY));
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& k) { return k.id == id; });
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (it != touches_.end()) break;
        touches_.push_back({id, p});
        input_->PushPointer(PointerKind::kDown, p.x, p.y, id);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (it == touches_.end()) break;
        it->position = p;
        input_->PushPointer(PointerKind::kMove, p.x, p.y, id);
        break;
      // A cancelled touch also ends as a release, or the pointer would stay down.
      default:  // end and cancel
        if (it == touches_.end()) break;
        touches_.erase(it);
        // Uses p and id, because the erase has invalidated the iterator.
        input_->PushPointer(PointerKind::kUp, p.x, p.y, id);
        released_ = true;
        break;
    }
  }
  // Called once per event, after its releases are pushed. A cancel is left out, as the user did
  // not complete that touch.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND && hooks_.on_gesture) hooks_.on_gesture();
  return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

bool WebCanvas::OnMouse(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
  // Browsers can follow a tap with imitation mouse events, which would count it twice. After a
  // touch at 5000 ms, a mouse event at 5300 is ignored and one at 6000 is accepted.
  if (!input_ || emscripten_get_now() - last_touch_ms_ < kMouseAfterTouchMs) return EM_FALSE;
  mouse_position_ = metrics_.ToPixels(double(e->clientX), double(e->clientY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0 || mouse_held_) return EM_FALSE;
      mouse_held_ = true;
      input_->PushPointer(PointerKind::kDown, mouse_position_.x, mouse_position_.y,
                          kMousePointerId);
      return EM_TRUE;  // no text selection or drag of the canvas
    case EMSCRIPTEN_EVENT_MOUSEUP:
      // The listener is on the window, so releases of presses that began outside the canvas arrive
      // here too; mouse_held_ filters them out.
      if (e->button != 0 || !mouse_held_) return EM_FALSE;
      mouse_held_ = false;
      input_->PushPointer(PointerKind::kUp, mouse_position_.x, mouse_position_.y, kMousePointerId);
      released_ = true;
      if (hooks_.on_gesture) hooks_.on_gesture();
      return EM_FALSE;
    default:
      input_->PushPointer(PointerKind::kMove, mouse_position_.x, mouse_position_.y,
                          kMousePointerId);
      return EM_FALSE;
  }
}

// WheelNotches needs the delta mode because browsers report wheel travel in pixels, lines or
// pages.
bool WebCanvas::OnWheel(const void* event) {
  const auto* e = static_cast<const EmscriptenWheelEvent*>(event);
  if (!input_) return EM_FALSE;
  const float notches = web::WheelNotches(e->deltaY, e->deltaMode);
  if (notches != 0.f) input_->PushWheel(notches);
  return EM_TRUE;  // the page itself never scrolls
}

bool WebCanvas::OnKey(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenKeyboardEvent*>(event);
  const std::optional<Key> key = web::KeyFromDomCode(e->code);
  // Runs before the key is looked up, so keys the game does not use, and repeats, also count as
  // gestures.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && hooks_.on_gesture) hooks_.on_gesture();
  if (!key || !input_) return EM_FALSE;
  bool& held = keys_held_[size_t(*key)];
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Pushes only real changes. The repeat test matters after ReleaseAll: the key is still
  // physically down but held is false, and its next auto-repeat must not start a new press.
  if (down != held && !(down && e->repeat)) {
    held = down;
    input_->PushKey(*key, down);
  }
  // Arrows and space would scroll the page.
  return *key == Key::kSpace || *key == Key::kLeft || *key == Key::kRight || *key == Key::kUp ||
         *key == Key::kDown;
}

// This and OnFocus each replace one flag and pass the other through unchanged, so the two causes
// are tracked independently.
void WebCanvas::OnVisibility(bool hidden) { SetPauseFlags(hidden, blurred_); }
void WebCanvas::OnFocus(bool focused) { SetPauseFlags(hidden_, !focused); }

void WebCanvas::OnUnload() {
  if (hooks_.on_unload) hooks_.on_unload();
}

void WebCanvas::SetPauseFlags(bool hidden, bool blurred) {
  const bool was = paused();
  hidden_ = hidden;
  blurred_ = blurred;
  // A flag can change without changing the paused state; the hook hears only of real transitions.
  if (paused() == was) return;
  // Held input is let go before the hook runs, so the pause handler finds nothing pressed.
  if (paused()) ReleaseAll();
  if (hooks_.on_pause) hooks_.on_pause(paused());
}

// Sends the releases the page may never deliver while it is away. Since the records are cleared
// too, a late touchend or keyup finds no match and is not pushed twice.
void WebCanvas::ReleaseAll() {
  if (!input_) return;
  for (const Touch& t : touches_)
    input_->PushPointer(PointerKind::kUp, t.position.x, t.position.y, t.id);
  // Forced releases count for TakePointerReleased just as real ones do.
  if (!touches_.empty()) released_ = true;
  touches_.clear();
  if (mouse_held_) {
    mouse_held_ = false;
    released_ = true;
    // No event is at hand, so the press ends at the last known mouse position.
    input_->PushPointer(PointerKind::kUp, mouse_position_.x, mouse_position_.y, kMousePointerId);
  }
  for (size_t i = 0; i < size_t(Key::kCount); ++i) {
    if (!keys_held_[i]) continue;
    keys_held_[i] = false;
    input_->PushKey(Key(i), false);
  }
}

}  // namespace eng
