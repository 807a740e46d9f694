// Internal to engine/gpu: compiling and linking GLSL programs. Sources are written in
// GLSL ES 3.00 without a #version line; the line is chosen for the context (ES 3.00 for GLES and
// WebGL2, 3.30 core for desktop GL), so one source serves both.
#pragma once

#include <string>
#include <string_view>

#include "engine/gpu/gl/gl_api.h"

namespace eng::gpu {

enum class GlslTarget { kEs300, kCore330 };

// From GL_VERSION: "OpenGL ES ..." (GLES, WebGL2) or desktop GL.
GlslTarget DetectGlslTarget();

class Program {
 public:
  Program() = default;
  ~Program() = default;  // GL objects go in Destroy, with the context current
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with *error naming the program and quoting the compiler's log.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
             GlslTarget target, std::string* error);
  void Destroy();
  GLuint id() const { return id_; }
  // -1 for a uniform the program does not use (setting it is then a no-op).
  GLint Uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace eng::gpu
