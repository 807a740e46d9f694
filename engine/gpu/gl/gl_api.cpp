// Loading of the GL entry-point table and GL error reporting.
#include "engine/gpu/gl/gl_api.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace eng::gl {

#ifndef __EMSCRIPTEN__
// Each entry starts out null, so a GL call made before Load has filled the table goes through a
// null pointer.
#define ENG_GL_DEFINE(Name, NAME) PFNGL##NAME##PROC Name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE
#endif

namespace {
// A Load that finds a function missing turns this back to false; one given a null get_proc leaves
// it as it was.
bool g_loaded = false;
}  // namespace

bool Load(GetProcFn get_proc) {
#ifdef __EMSCRIPTEN__
  (void)get_proc;
  g_loaded = true;
  return true;
#else
  if (!get_proc) {
    Log::Error("gl: no proc-address function to load from");
    return false;
  }
  // Collects each unresolved name, so a single log line lists them together, as in "glFlush,
  // glViewport".
  std::string missing;
#define ENG_GL_LOAD(Name, NAME)                                     \
  Name = reinterpret_cast<PFNGL##NAME##PROC>(get_proc("gl" #Name)); \
  if (!Name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #Name;
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  g_loaded = missing.empty();
  if (!g_loaded) Log::Error("gl: the context lacks " + missing);
  return g_loaded;
#endif
}

bool loaded() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return g_loaded;
#endif
}

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_NO_ERROR:
      return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
  }
  static thread_local char unknown[32];
  // The buffer belongs to the thread and is reused: the returned text holds until the next unknown
  // code on that thread. Copy it to keep it.
  std::snprintf(unknown, sizeof unknown, "GL error 0x%04x", unsigned(error));
  return unknown;
}

bool CheckErrors(const char* where) {
  bool clean = true;
  // A lost context reports forever; the bound keeps this from spinning.
  for (int i = 0; i < 16; ++i) {
    // Each call takes one error off the queue, so after sixteen of them some may still be pending
    // for the next caller.
    GLenum e = GetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    Log::Error(std::string("gl: ") + ErrorName(e) + " at " + where);
  }
  return clean;
}

}  // namespace eng::gl
