// OpenGL 3.3 core entry points, loaded at run time through the host's lookup (SDL's on the
// desktop; no loader library). Only the
// functions the renderer uses are listed; add one to THRONG_GL_FUNCTIONS to use it. In the browser
// they are WebGL 2's (OpenGL ES 3.0), linked directly.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

// The one list behind the declarations here and the definitions, loading and counting in gl.cpp.
// Each entry gives the pointer type and the name without its gl prefix: X(PFNGLCLEARPROC, Clear)
// becomes gl::Clear on the desktop, looked up as "glClear". An added function must exist in both
// APIs, since the browser build takes the address of ::glClear and its like directly, and one
// missing entry makes the desktop's Load fail as a whole. The order decides which missing function
// is reported first.
#define THRONG_GL_FUNCTIONS(X)                                   \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)         \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLFINISHPROC, Finish)                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                 \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)       \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)         \
    X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)

namespace gl {
#if defined(__EMSCRIPTEN__)
// The type is ignored, as the address of the linked function already has the right one. The
// leading :: picks the global GL function from inside namespace gl. Callers write gl::Clear(...)
// the same way on both platforms, and these constants need no loading before use.
#define THRONG_GL_DECLARE(type, name) inline constexpr auto name = &::gl##name;
#else
// Only declares the pointer; gl.cpp holds its single definition, which starts as null. A call
// before a successful Load would therefore go through a null pointer. The pointers can be
// reassigned, which is what lets CountCalls put its wrappers in their place.
#define THRONG_GL_DECLARE(type, name) extern type name;
#endif
// Gives each listed function its name in namespace gl, so a function left out of the list cannot
// be called as gl::Name.
THRONG_GL_FUNCTIONS(THRONG_GL_DECLARE)
#undef THRONG_GL_DECLARE

// Finds an entry point of the current context by name (SDL_GL_GetProcAddress on the desktop).
using ProcLookup = void* (*)(const char* name);

// Loads every entry point of the current context. On failure returns false and names the first
// missing function in `missing`.
#if defined(__EMSCRIPTEN__)
inline bool Load(ProcLookup, const char**) {
    // Nothing to look up, as the functions are linked in. Both arguments are ignored and the
    // missing name is never written, so shared start-up code can call Load on either platform.
    return true;
}
#else
// `missing` may be null when the caller does not want the name; otherwise it receives a string
// literal, which needs no freeing and stays valid. It is written only on failure. The functions
// before the missing one are already set by then, so a false result does not mean that the
// pointers are untouched.
bool Load(ProcLookup lookup, const char** missing);
// Counts every call through the loaded entry points while on (the tests pin a frame's calls).
void CountCalls(bool on);
// Calls made since counting was last switched on. Switching it off resets the count as well, so
// read it first; asking for the state already in force leaves the count alone. Neither this nor
// CountCalls exists in the browser build, so code shared with it must not use them.
long long CallCount();
#endif
}  // namespace gl
