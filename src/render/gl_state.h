// The GL state the renderer has set, so that a pass asks GL only for what changes: a WebGL call
// costs the page's own thread a few microseconds each, whatever it does. Bindings are forgotten at
// each frame's start (the host, or another renderer's context, may change them between frames);
// uniform values are the programs' own and kept until another renderer draws or the programs go.
#pragma once

#include "render/gl.h"

namespace render::scene::state {

// Called before a frame's first draw; `owner` tells renderers apart (each has its own programs).
// `sole`: nobody else draws in the context (the browser's page), so the capabilities, viewport,
// clear colour, functions and the view block's binding set in the last frame still hold; only
// the bindings, which uploads while gathering change, are forgotten.
void BeginFrame(const void* owner, bool sole = false);
// Everything forgotten, uniform values too (programs were deleted or a context was changed).
void ForgetAll();

void UseProgram(GLuint program);
void BindVertexArray(GLuint vao);
void BindArrayBuffer(GLuint buffer);
void BindTexture(int unit, GLuint texture);  // a 2D texture
void Blend(bool on);
void DepthTest(bool on);
void DepthMask(bool on);
void Viewport(int x, int y, int width, int height);
void ClearColor(float r, float g, float b, float a);
void DepthFunc(GLenum func);
void BlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
void BindUniformBlock(GLuint binding, GLuint buffer);  // only binding 0 is remembered

// Uniforms of the program in use, sent only when the value changed.
void Uniform1i(GLint location, int v);
void Uniform1f(GLint location, float v);
void Uniform2f(GLint location, float x, float y);
void Uniform3f(GLint location, float x, float y, float z);
void UniformMatrix4(GLint location, const float* m);

}  // namespace render::scene::state
