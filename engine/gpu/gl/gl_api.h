// Our table of OpenGL ES 3.0 entry points. Desktop and headless builds load it through a
// proc-address function (SDL_GL_GetProcAddress, eglGetProcAddress), so nothing links libGLESv2
// and the same code runs on a desktop GL 3.3 core context; the browser build binds it straight to
// the WebGL2-backed GLES3 functions. Only what the renderer uses is listed: add a line to
// ENG_GL_FUNCTIONS to use another one. Call sites read `gl::DrawArrays(...)`.
//
// Keep to the subset that GLES 3.0, WebGL2 and GL 3.3 core share (no glClearDepthf, no buffer
// mapping, no base instance), since Load fails when any listed function is missing.
#pragma once

#if !defined(__EMSCRIPTEN__) && !defined(GL_GLES_PROTOTYPES)
#define GL_GLES_PROTOTYPES 0  // we call through our table, never linked prototypes
#endif
#include <GLES3/gl3.h>

namespace eng::gl {

// X(Name, NAME): the function glName, whose pointer type is PFNGLNAMEPROC.
#define ENG_GL_FUNCTIONS(X)                                                   \
  X(ActiveTexture, ACTIVETEXTURE)                                             \
  X(AttachShader, ATTACHSHADER)                                               \
  X(BindAttribLocation, BINDATTRIBLOCATION)                                   \
  X(BindBuffer, BINDBUFFER)                                                   \
  X(BindFramebuffer, BINDFRAMEBUFFER)                                         \
  X(BindRenderbuffer, BINDRENDERBUFFER)                                       \
  X(BindSampler, BINDSAMPLER)                                                 \
  X(BindTexture, BINDTEXTURE)                                                 \
  X(BindVertexArray, BINDVERTEXARRAY)                                         \
  X(BlendEquation, BLENDEQUATION)                                             \
  X(BlendEquationSeparate, BLENDEQUATIONSEPARATE)                             \
  X(BlendFunc, BLENDFUNC)                                                     \
  X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                     \
  X(BlitFramebuffer, BLITFRAMEBUFFER)                                         \
  X(BufferData, BUFFERDATA)                                                   \
  X(BufferSubData, BUFFERSUBDATA)                                             \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                           \
  X(Clear, CLEAR)                                                             \
  X(ClearColor, CLEARCOLOR)                                                   \
  X(ColorMask, COLORMASK)                                                     \
  X(CompileShader, COMPILESHADER)                                             \
  X(CreateProgram, CREATEPROGRAM)                                             \
  X(CreateShader, CREATESHADER)                                               \
  X(CullFace, CULLFACE)                                                       \
  X(DeleteBuffers, DELETEBUFFERS)                                             \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                   \
  X(DeleteProgram, DELETEPROGRAM)                                             \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS)                                 \
  X(DeleteSamplers, DELETESAMPLERS)                                           \
  X(DeleteShader, DELETESHADER)                                               \
  X(DeleteTextures, DELETETEXTURES)                                           \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                   \
  X(DepthFunc, DEPTHFUNC)                                                     \
  X(DepthMask, DEPTHMASK)                                                     \
  X(Disable, DISABLE)                                                         \
  X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)                       \
  X(DrawArrays, DRAWARRAYS)                                                   \
  X(DrawElements, DRAWELEMENTS)                                               \
  X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                             \
  X(Enable, ENABLE)                                                           \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                         \
  X(Finish, FINISH)                                                           \
  X(Flush, FLUSH)                                                             \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                         \
  X(FrontFace, FRONTFACE)                                                     \
  X(GenBuffers, GENBUFFERS)                                                   \
  X(GenFramebuffers, GENFRAMEBUFFERS)                                         \
  X(GenRenderbuffers, GENRENDERBUFFERS)                                       \
  X(GenSamplers, GENSAMPLERS)                                                 \
  X(GenTextures, GENTEXTURES)                                                 \
  X(GenVertexArrays, GENVERTEXARRAYS)                                         \
  X(GenerateMipmap, GENERATEMIPMAP)                                           \
  X(GetError, GETERROR)                                                       \
  X(GetFramebufferAttachmentParameteriv, GETFRAMEBUFFERATTACHMENTPARAMETERIV) \
  X(GetIntegerv, GETINTEGERV)                                                 \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                     \
  X(GetProgramiv, GETPROGRAMIV)                                               \
  X(GetShaderInfoLog, GETSHADERINFOLOG)                                       \
  X(GetShaderiv, GETSHADERIV)                                                 \
  X(GetString, GETSTRING)                                                     \
  X(GetUniformLocation, GETUNIFORMLOCATION)                                   \
  X(LinkProgram, LINKPROGRAM)                                                 \
  X(PixelStorei, PIXELSTOREI)                                                 \
  X(PolygonOffset, POLYGONOFFSET)                                             \
  X(ReadBuffer, READBUFFER)                                                   \
  X(ReadPixels, READPIXELS)                                                   \
  X(SamplerParameteri, SAMPLERPARAMETERI)                                     \
  X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                 \
  X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE)           \
  X(Scissor, SCISSOR)                                                         \
  X(ShaderSource, SHADERSOURCE)                                               \
  X(TexImage2D, TEXIMAGE2D)                                                   \
  X(TexParameteri, TEXPARAMETERI)                                             \
  X(Uniform1f, UNIFORM1F)                                                     \
  X(Uniform1i, UNIFORM1I)                                                     \
  X(Uniform2f, UNIFORM2F)                                                     \
  X(Uniform3f, UNIFORM3F)                                                     \
  X(Uniform4f, UNIFORM4F)                                                     \
  X(Uniform4fv, UNIFORM4FV)                                                   \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                       \
  X(UseProgram, USEPROGRAM)                                                   \
  X(VertexAttrib4f, VERTEXATTRIB4F)                                           \
  X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                                 \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                 \
  X(Viewport, VIEWPORT)

#ifdef __EMSCRIPTEN__
#define ENG_GL_DECLARE(Name, NAME) inline constexpr PFNGL##NAME##PROC Name = ::gl##Name;
#else
#define ENG_GL_DECLARE(Name, NAME) extern PFNGL##NAME##PROC Name;
#endif
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

using GetProcFn = void* (*)(const char* name);

// Fills the table from `get_proc`; false (with one logged error naming what is missing) when any
// function is absent. Needs a current context on platforms whose pointers are per context. Under
// Emscripten the table is bound at compile time and this only reports success.
bool Load(GetProcFn get_proc);
// True once Load has succeeded (always under Emscripten).
bool loaded();

// "GL_INVALID_ENUM" and so on; "GL error 0x...." for codes it does not know.
const char* ErrorName(GLenum error);
// Drains glGetError; logs each pending error once with `where` and returns false if there was any.
// For checks after set-up and in tests, not per draw: on WebGL it stalls the pipeline.
bool CheckErrors(const char* where);

}  // namespace eng::gl
