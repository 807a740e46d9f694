// WebCanvas: the page's canvas as the game's screen (browser build only).
//
//  - A WebGL2 context, current once Open returns; the drawing buffer is kept at the canvas's CSS
//    size times devicePixelRatio (SyncSize after a resize), and eng::Screen follows it.
//  - Touch and mouse become the pointer in buffer pixels, origin bottom-left. Touch handlers
//    cancel the browser's default, so no mouse events are made up from touches; mouse events
//    within a second of a touch are dropped all the same (some browsers still send them).
//  - A touch that ends, a mouse button released and a key pressed count as user gestures: the
//    page may start sound only inside one (a touch that starts is not one).
//  - A hidden page or a window without focus pauses; everything held is let go then.
// One canvas per page: the callbacks are registered once and refer to this object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/web_input.h"

namespace eng {

struct WebCanvasHooks {
  std::function<void(bool paused)> on_pause;
  std::function<void()> on_gesture;
  std::function<void()> on_unload;  // the page is going away
};

class WebCanvas {
 public:
  static constexpr int kMousePointerId = -1;

  WebCanvas() = default;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // `selector` is a CSS selector such as "#canvas". False with a reason when the page has no
  // WebGL2.
  bool Open(const std::string& selector, std::string* error);
  void Listen(InputState* input, WebCanvasHooks hooks);

  // Re-reads the canvas's place and CSS size and resizes the buffer if needed. Cheap when
  // nothing changed; called after resize events and once per frame.
  void SyncSize();
  const web::CanvasMetrics& metrics() const { return metrics_; }
  int width() const { return metrics_.buffer_width; }
  int height() const { return metrics_.buffer_height; }
  double pixel_ratio() const { return pixel_ratio_; }

  bool paused() const { return hidden_ || blurred_; }
  // True once after the pointer was released (a UI click can only happen in such a frame).
  bool TakePointerReleased();

  // Callback plumbing; public only so the C callbacks can reach it.
  bool OnTouch(int type, const void* event);
  bool OnMouse(int type, const void* event);
  bool OnWheel(const void* event);
  bool OnKey(int type, const void* event);
  void OnVisibility(bool hidden);
  void OnFocus(bool focused);
  void OnUnload();

 private:
  void SetPauseFlags(bool hidden, bool blurred);
  void ReleaseAll();

  std::string selector_;
  web::CanvasMetrics metrics_;
  double pixel_ratio_ = 1.0;
  InputState* input_ = nullptr;
  WebCanvasHooks hooks_;
  struct Touch {
    int id;
    Vec2 position;
  };
  std::vector<Touch> touches_;
  bool mouse_held_ = false;
  Vec2 mouse_position_{0.f};
  double last_touch_ms_ = -1e9;
  bool keys_held_[size_t(Key::kCount)] = {};
  bool hidden_ = false;
  bool blurred_ = false;
  bool released_ = false;
};

}  // namespace eng
