// SdlWindow and SdlWindowState.
#include "engine/platform/sdl_window.h"

namespace eng {
namespace {

// Opens an SDL window with a GL context, reports its sizes and presents its frames; separately, it
// reduces window events to pause, resize, expose and close changes. Open discards any earlier
// window, tries the two context kinds through TryContext, then sets the swap interval and reads
// the version, both of which need the new context current. SdlWindowState shares no data with
// SdlWindow and works from events alone.
constexpr int kGlVersion = 0x1F02;  // GL_VERSION, without pulling in a GL header

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::Close() {
  // The context goes before the window it was made for. Clearing both pointers makes a second
  // Close harmless, as when the destructor follows an explicit call.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::TryContext(bool gles, std::string* why) {
  // Attributes are global to SDL and persist, so the second attempt must not inherit those of the
  // first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // On success SDL also makes the context current on this thread.
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *why = SDL_GetError();
    return false;
  }
  gles_ = gles;
  return true;
}

bool SdlWindow::Open(const SdlWindowOptions& options, std::string* error) {
  Close();
  // Both context kinds need a window created for OpenGL; the attributes decide which we get.
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    *error = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  std::string es_why, core_why;
  // The core profile is tried only after ES fails, and the error text carries both reasons.
  if (!TryContext(true, &es_why) && !TryContext(false, &core_why)) {
    *error = "no OpenGL ES 3.0 context (" + es_why + ") and no OpenGL 3.3 core context (" +
             core_why + ")";
    Close();
    return false;
  }
  // Late swap tearing (-1) first: a frame that just misses the display is shown at once.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* version = get_string ? get_string(kGlVersion) : nullptr;
  gl_version_ = version ? reinterpret_cast<const char*>(version) : "unknown";
  return true;
}

SdlViewport SdlWindow::viewport() const {
  SdlViewport v;
  // Without a window the defaults of 1 remain, which makes pixel_ratio 1.
  if (!window_) return v;
  SDL_GetWindowSize(window_, &v.window_width, &v.window_height);
  SDL_GL_GetDrawableSize(window_, &v.drawable_width, &v.drawable_height);
  // Window sides are repaired first because the drawable sides fall back to them: a window width
  // of 540 with a drawable width of 0 gives 540 for both, a ratio of 1.
  if (v.window_width <= 0) v.window_width = 1;
  if (v.window_height <= 0) v.window_height = 1;
  if (v.drawable_width <= 0) v.drawable_width = v.window_width;
  if (v.drawable_height <= 0) v.drawable_height = v.window_height;
  return v;
}

float SdlWindow::pixel_ratio() const {
  const SdlViewport v = viewport();
  return float(v.drawable_width) / float(v.window_width);
}

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

SdlWindowState::Change SdlWindowState::Handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return Change::kClosed;
  if (event.type != SDL_WINDOWEVENT) return Change::kNone;
  // Taken before the flags change, so the end of the function can tell a real transition from a
  // second cause.
  const bool was_paused = paused();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return Change::kClosed;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Change::kResized;
    case SDL_WINDOWEVENT_EXPOSED:
      return Change::kExposed;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // Maximising a minimised window also brings it back.
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden_ = false;
      break;
    default:
      return Change::kNone;
  }
  // Overlapping causes report once: losing focus gives kPaused, minimising after that gives kNone,
  // restoring gives kNone, and regaining focus gives kResumed.
  if (paused() == was_paused) return Change::kNone;
  return paused() ? Change::kPaused : Change::kResumed;
}

}  // namespace eng
