// EGL surfaceless context, offscreen framebuffer, read-back and PNG output.
#include "engine/platform/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

#include "engine/gpu/gl/gl_api.h"

// The one place the PNG writer is compiled; its own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

// Gives a process without a window an OpenGL ES 3 context through EGL, with renderbuffers to draw
// into, and turns the drawn image into RGBA bytes or a PNG. Create obtains the display, the
// context and the GL functions in that order, then MakeTargets builds the framebuffers; after a
// failure, the destructor of the partly filled object releases what it already holds. With
// multisampling, drawing goes to one framebuffer and ReadPixels resolves it into a second.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    // Only whole words count, as one extension name may be the beginning of another. Testing p ==
    // list first keeps p[-1] from reading before the string.
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[n] == ' ' || p[n] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

std::string EglErrorText(const char* what) {
  char buf[96];
  // eglGetError reports on the thread's latest EGL call and resets the error, so this must run
  // before any other EGL call.
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
  return buf;
}

// Surfaceless Mesa first: it needs no X or Wayland display and no device node.
EGLDisplay OpenDisplay() {
  // Without a display this asks for client extensions; an EGL that cannot answer returns null,
  // which HasExtension takes as not present.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display) {
      EGLDisplay d = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
      // A surfaceless display that fails to initialise falls through to the default display below.
      if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

void* HeadlessGl::GetProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

std::unique_ptr<HeadlessGl> HeadlessGl::Create(int width, int height, std::string* error,
                                               int samples, bool alpha) {
  // Lets every failure below write *error without testing for null.
  std::string scratch;
  if (!error) error = &scratch;
  if (width <= 0 || height <= 0) {
    *error = "bad framebuffer size";
    return nullptr;
  }
  // The last argument 0 keeps a value the environment already has. Both must be set before
  // OpenDisplay, since Mesa reads them while its driver starts.
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  setenv("LP_NUM_THREADS", "2", 0);

  std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    *error = "no EGL display (neither surfaceless nor default)";
    return nullptr;
  }
  // Stored at once, as are the context and surface later, so that an early return frees them
  // through the destructor.
  gl->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = EglErrorText("eglBindAPI(OpenGL ES)");
    return nullptr;
  }

  // Pbuffer support is requested because the fallback surface below uses this same config. Depth
  // and multisampling are left out, since the renderbuffers from MakeTargets supply them.
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES3_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_ALPHA_SIZE,
                                   8,
                                   EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count needs its own test.
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count == 0) {
    *error = "no EGL config for an OpenGL ES 3 context";
    return nullptr;
  }
  const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                    EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attribs);
  if (context == EGL_NO_CONTEXT) {
    *error = EglErrorText("eglCreateContext(OpenGL ES 3.0)");
    return nullptr;
  }
  gl->context_ = context;

  const char* display_ext = eglQueryString(display, EGL_EXTENSIONS);
  EGLSurface surface = EGL_NO_SURFACE;
  // Without this extension a context needs a surface to become current. One pixel is enough,
  // because drawing goes to draw_fbo_.
  if (!HasExtension(display_ext, "EGL_KHR_surfaceless_context")) {
    const EGLint pbuffer_attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbuffer_attribs);
    if (surface == EGL_NO_SURFACE) {
      *error = EglErrorText("eglCreatePbufferSurface");
      return nullptr;
    }
    gl->surface_ = surface;
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    *error = EglErrorText("eglMakeCurrent");
    return nullptr;
  }
  if (!gl::Load(&HeadlessGl::GetProcAddress)) {
    *error = "the GL context lacks functions the renderer needs (see the log)";
    return nullptr;
  }
  auto text = [](GLenum what) {
    const GLubyte* s = gl::GetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  gl->renderer_name_ = text(GL_RENDERER);
  gl->version_name_ = text(GL_VERSION);

  GLint max_samples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // Asking for 8 samples where the driver allows 4 gives 4; asking for 1 or fewer gives 0, which
  // means no multisampling and no resolve targets.
  gl->samples_ = samples > 1 ? (samples < max_samples ? samples : int(max_samples)) : 0;
  if (gl->samples_ < 2) gl->samples_ = 0;
  gl->width_ = width;
  gl->height_ = height;
  gl->alpha_ = alpha;
  // MakeTargets reads the size, sample count and alpha flag, so they are set before this call.
  if (!gl->MakeTargets(error)) return nullptr;
  return gl;
}

HeadlessGl::~HeadlessGl() {
  if (display_ && context_) {
    // The framebuffers and renderbuffers belong to this context, so it has to be current when they
    // are deleted.
    eglMakeCurrent(display_, static_cast<EGLSurface>(surface_), static_cast<EGLSurface>(surface_),
                   static_cast<EGLContext>(context_));
    FreeTargets();
  }
  if (display_) {
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display_, static_cast<EGLContext>(context_));
    // The display stays initialised until the process ends: terminating it unloads the driver,
    // and Mesa's driver start-up allocations would then show up as leaks.
  }
  eglReleaseThread();
}

bool HeadlessGl::MakeTargets(std::string* error) {
  // Colour and depth both get their storage here, because a framebuffer is incomplete when its
  // attachments differ in sample count.
  auto storage = [this](GLuint rb, GLenum format) {
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples_ > 0)
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width_, height_);
    else
      gl::RenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
  };
  gl::GenRenderbuffers(1, &color_rb_);
  gl::GenRenderbuffers(1, &depth_rb_);
  GLenum color_format = alpha_ ? GL_RGBA8 : GL_RGB8;
  storage(color_rb_, color_format);
  storage(depth_rb_, GL_DEPTH24_STENCIL8);
  gl::GenFramebuffers(1, &draw_fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_rb_);
  bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Pixels cannot be read straight from a multisampled framebuffer, so a single-sampled one
  // receives the resolved image. It has the same colour format, as the resolving blit requires,
  // and no depth, as only colour is copied.
  if (complete && samples_ > 0) {
    gl::GenRenderbuffers(1, &resolve_rb_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, resolve_rb_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, color_format, width_, height_);
    gl::GenFramebuffers(1, &resolve_fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_rb_);
    complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) {
    // Resize passes null here.
    if (error) *error = "the offscreen framebuffer is incomplete";
    FreeTargets();
    return false;
  }
  // With multisampling the resolve framebuffer is still bound at this point, and drawing must go
  // to draw_fbo_.
  gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  gl::Viewport(0, 0, width_, height_);
  return gl::CheckErrors("HeadlessGl framebuffer set-up");
}

void HeadlessGl::FreeTargets() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  GLuint fbos[] = {draw_fbo_, resolve_fbo_};
  GLuint rbs[] = {color_rb_, depth_rb_, resolve_rb_};
  // GL ignores the name 0, so targets that were not created need no test. Zeroing the names
  // afterwards makes a second call harmless, as when the destructor follows a failed MakeTargets.
  gl::DeleteFramebuffers(2, fbos);
  gl::DeleteRenderbuffers(3, rbs);
  draw_fbo_ = resolve_fbo_ = color_rb_ = depth_rb_ = resolve_rb_ = 0;
}

bool HeadlessGl::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // An unchanged size keeps the targets and their pixels; any other size discards both.
  if (width == width_ && height == height_) return true;
  Bind();
  FreeTargets();
  width_ = width;
  height_ = height;
  return MakeTargets(nullptr);
}

void HeadlessGl::Bind() {
  eglMakeCurrent(display_, static_cast<EGLSurface>(surface_), static_cast<EGLSurface>(surface_),
                 static_cast<EGLContext>(context_));
  gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
}

bool HeadlessGl::ReadPixels(std::vector<uint8_t>* rgba_top_first) {
  Bind();
  GLuint read_from = draw_fbo_;
  if (samples_ > 0) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    // A resolving blit needs identical source and destination rectangles, so it cannot scale or
    // flip; the flip happens on the CPU below.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    read_from = resolve_fbo_;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, read_from);
  // Rows must be packed without padding: with an alignment of 8, a width of 3 would take 16 bytes
  // a row instead of the 12 computed here.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  size_t row = size_t(width_) * 4;
  std::vector<uint8_t> bottom_first(row * size_t(height_));
  // Four channels are read even when the target is GL_RGB8; alpha then comes back as 255.
  gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
  // Restores the draw target, so that later drawing does not land in the resolve framebuffer.
  gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  // On an error the caller's vector is left untouched.
  if (!gl::CheckErrors("HeadlessGl::ReadPixels")) return false;
  rgba_top_first->resize(bottom_first.size());
  // GL returns the bottom row first. With a height of 4, output row 0 comes from row 3 and output
  // row 3 from row 0.
  for (int y = 0; y < height_; ++y)
    std::memcpy(rgba_top_first->data() + size_t(y) * row,
                bottom_first.data() + size_t(height_ - 1 - y) * row, row);
  return true;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgba_top_first) {
  // The writer gets only a pointer, so the size must match exactly: a 2 by 3 image needs 24 bytes.
  // Multiplying as size_t avoids overflowing int.
  if (width <= 0 || height <= 0 || rgba_top_first.size() != size_t(width) * size_t(height) * 4)
    return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba_top_first.data(), width * 4) != 0;
}

}  // namespace eng
