// Headless GL: an OpenGL ES 3.0 context with no window and no display (EGL surfaceless on Mesa,
// or the default EGL display with a pbuffer where surfaceless is missing) and an offscreen
// framebuffer that the renderer draws into. Used by the screenshot tool, the GPU tests and the
// GPU benchmarks; on a machine without a GPU it runs on Mesa llvmpipe.
//
// Environment: MESA_GLES_VERSION_OVERRIDE (default 3.0, so the context offers what WebGL2 does)
// and LP_NUM_THREADS (llvmpipe's rasteriser threads, default 2) are set before EGL starts unless
// the caller set them already.
//
// Create makes the context current on the calling thread, loads eng::gl and binds the offscreen
// framebuffer; use the context from that thread only. One context at a time is the expected use;
// the EGL display is shared and stays initialised until the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HeadlessGl {
 public:
  // samples > 1 draws multisampled and resolves before reading (clamped to what GL offers).
  // alpha false gives an RGB target, as a window or canvas without alpha has.
  // Null with *error set when no context can be made.
  static std::unique_ptr<HeadlessGl> Create(int width, int height, std::string* error,
                                            int samples = 0, bool alpha = true);
  ~HeadlessGl();
  HeadlessGl(const HeadlessGl&) = delete;
  HeadlessGl& operator=(const HeadlessGl&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  // GL_RENDERER and GL_VERSION, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& renderer_name() const { return renderer_name_; }
  const std::string& version_name() const { return version_name_; }

  // Reallocates the framebuffer (contents lost); false on a bad size.
  bool Resize(int width, int height);
  // Makes the context current and binds the offscreen framebuffer as the draw target.
  void Bind();
  // Waits for drawing to finish and reads the framebuffer as RGBA bytes, top row first
  // (width * height * 4 bytes).
  bool ReadPixels(std::vector<uint8_t>* rgba_top_first);

  // eglGetProcAddress, in the shape eng::gl::Load takes.
  static void* GetProcAddress(const char* name);

 private:
  HeadlessGl() = default;
  bool MakeTargets(std::string* error);
  void FreeTargets();

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // a 1x1 pbuffer only where surfaceless contexts are missing
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool alpha_ = true;
  unsigned draw_fbo_ = 0;     // what the renderer draws into
  unsigned resolve_fbo_ = 0;  // single-sampled copy when draw_fbo_ is multisampled
  unsigned color_rb_ = 0;
  unsigned depth_rb_ = 0;
  unsigned resolve_rb_ = 0;
  std::string renderer_name_;
  std::string version_name_;
};

// Writes RGBA rows (top first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<uint8_t>& rgba_top_first);

}  // namespace eng
