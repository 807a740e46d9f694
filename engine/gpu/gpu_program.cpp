// GLSL program building.
#include "engine/gpu/gpu_program.h"

#include <cstring>
#include <vector>

namespace eng::gpu {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    gl::GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    gl::GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero, so 1 means an empty log.
  if (length <= 1) return "(no log)";
  std::vector<char> text(static_cast<size_t>(length));
  if (program)
    gl::GetProgramInfoLog(object, length, nullptr, text.data());
  else
    gl::GetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

// Returns 0 with the compiler's message in *log, having deleted the shader; on success the caller
// owns the shader and *log is untouched.
GLuint Compile(GLenum stage, std::string_view body, GlslTarget target, std::string* log) {
  // The #version line has to come first in GLSL, so any #define a caller puts in front of the body
  // lands after it.
  const char* header = target == GlslTarget::kEs300
                           ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           : "#version 330 core\n";
  std::string source = std::string(header) + std::string(body);
  const char* text = source.c_str();
  GLuint shader = gl::CreateShader(stage);
  gl::ShaderSource(shader, 1, &text, nullptr);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *log = InfoLog(shader, false);
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlslTarget DetectGlslTarget() {
  const GLubyte* version = gl::GetString(GL_VERSION);
  const char* v = reinterpret_cast<const char*>(version);
  // A null version string, as GetString gives on an error, counts as desktop GL.
  return v && std::strncmp(v, "OpenGL ES", 9) == 0 ? GlslTarget::kEs300 : GlslTarget::kCore330;
}

bool Program::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                    GlslTarget target, std::string* error) {
  // Building again frees the earlier program first, so after a failed Build id() is 0, not the old
  // program.
  Destroy();
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, target, &log);
  if (!vs) {
    *error = std::string(name) + ": vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, target, &log);
  if (!fs) {
    // The vertex shader compiled but has no program yet to be freed with, so it is deleted by
    // hand.
    gl::DeleteShader(vs);
    *error = std::string(name) + ": fragment shader: " + log;
    return false;
  }
  id_ = gl::CreateProgram();
  gl::AttachShader(id_, vs);
  gl::AttachShader(id_, fs);
  gl::LinkProgram(id_);
  gl::DeleteShader(vs);  // freed with the program
  gl::DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    *error = std::string(name) + ": link: " + InfoLog(id_, true);
    Destroy();
    return false;
  }
  return true;
}

void Program::Destroy() {
  // Zeroing the name afterwards makes a second Destroy do nothing.
  if (id_) gl::DeleteProgram(id_);
  id_ = 0;
}

}  // namespace eng::gpu
