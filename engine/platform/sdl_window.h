// SdlWindow: the desktop window and its GL context; SdlWindowState: whether the game should be
// running, from the window's events.
//
// The context is OpenGL ES 3.0 when the driver offers it, else desktop OpenGL 3.3 core; the
// renderer's shaders run on both (it swaps the #version line), so is_gles() is all it needs to
// know. The window is resizable and asks for a high-DPI drawable: viewport() reports both sizes,
// and the screen size the game sees is the drawable's, in pixels.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/platform/sdl_input.h"

namespace eng {

struct SdlWindowOptions {
  std::string title = "beachblend";
  int width = 540;  // in the window system's units (points on a scaled screen)
  int height = 960;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Needs SDL's video subsystem started. On failure returns false with a reason in *error.
  bool Open(const SdlWindowOptions& options, std::string* error);
  void Close();

  SdlViewport viewport() const;
  // Drawable pixels per window unit (1 on ordinary screens).
  float pixel_ratio() const;
  bool is_gles() const { return gles_; }
  // False when the driver would not sync to the display; the caller then paces frames itself.
  bool vsync() const { return vsync_; }
  // "OpenGL ES 3.0 Mesa ..." or "3.3 (Core Profile) Mesa ...", for the start-up line.
  const std::string& gl_version() const { return gl_version_; }
  SDL_Window* window() const { return window_; }
  uint32_t window_id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

  void Swap();

 private:
  bool TryContext(bool gles, std::string* why);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
  std::string gl_version_;
};

// Paused while the window is minimised, hidden or without focus. A window starts focused: some
// window systems (a bare X server) never send a focus event at all.
class SdlWindowState {
 public:
  enum class Change { kNone, kPaused, kResumed, kResized, kExposed, kClosed };
  Change Handle(const SDL_Event& event);
  bool paused() const { return minimized_ || hidden_ || !focused_; }

 private:
  bool focused_ = true;
  bool minimized_ = false;
  bool hidden_ = false;
};

}  // namespace eng
