/*
 * Skips GL calls that would set what is already set, by comparing each request with a copy of the
 * last one sent. All functions share one State, reached through S(). A frame starts with
 * BeginFrame, which decides how much of the copy still holds, and UseProgram must come before any
 * uniform, because uniform values are stored under the program in use. GL calls that bypass these
 * functions leave the copy out of date until the matching part is forgotten.
 */
#include "render/gl_state.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace render::scene::state {
namespace {

// Texture units whose binding is remembered; BindTexture still works on higher ones but sends the
// bind each time.
constexpr int kUnits = 2;

struct UniformValue {
    GLuint program;
    GLint location;
    int count;  // floats in use
    std::array<float, 16> v;
};

struct State {
    const void* owner = nullptr;
    bool known = false;  // false: every binding below is unknown
    GLuint program = 0, vao = 0, arrayBuffer = 0;
    int activeUnit = -1;
    std::array<GLuint, kUnits> textures{};
    int blend = -1, depthTest = -1, depthMask = -1;  // -1: unknown
    std::array<int, 4> viewport{};
    std::array<float, 4> clear{};
    bool viewportKnown = false, clearKnown = false;
    GLenum depthFunc = 0;                // 0: unknown
    std::array<GLenum, 4> blendFuncs{};  // all 0: unknown
    GLuint uniformBlock = 0;             // what binding 0 holds; 0: unknown
    std::vector<UniformValue> uniforms;
};

State& S() {
    static State s;
    return s;
}

// Leaves the uniform values alone, and the bindings need only `known` cleared, since EnsureKnown
// overwrites them before their next use.
void Forget(State& s) {
    s.known = false;
    s.activeUnit = -1;
    s.blend = s.depthTest = s.depthMask = -1;
    s.viewportKnown = s.clearKnown = false;
    s.depthFunc = 0;
    s.blendFuncs = {};
    s.uniformBlock = 0;
}

// True when the value differs from the one last sent (and remembers it).
bool UniformChanged(GLint location, const float* v, int count) {
    // Values are looked up by program and location, so two programs can use the same location
    // without disturbing each other. At most 16 floats fit an entry, which is one 4x4 matrix.
    State& s = S();
    for (UniformValue& u : s.uniforms) {
        if (u.program != s.program || u.location != location) continue;
        // Compares bits, not numbers: 0 and -0 count as different, which costs one extra call at
        // worst.
        if (u.count == count && std::memcmp(u.v.data(), v, sizeof(float) * static_cast<size_t>(count)) == 0)
            return false;
        u.count = count;
        std::memcpy(u.v.data(), v, sizeof(float) * static_cast<size_t>(count));
        return true;
    }
    UniformValue u{s.program, location, count, {}};
    std::memcpy(u.v.data(), v, sizeof(float) * static_cast<size_t>(count));
    s.uniforms.push_back(u);
    return true;
}

void Toggle(int& known, bool on, GLenum cap) {
    // The unknown value -1 equals neither 0 nor 1, so the first request after Forget always
    // reaches GL.
    if (known == static_cast<int>(on)) return;
    known = on;
    if (on)
        gl::Enable(cap);
    else
        gl::Disable(cap);
}

}  // namespace

void BeginFrame(const void* owner, bool sole) {
    State& s = S();
    // After ForgetAll or another renderer the owner differs, so even a sole renderer's first frame
    // takes the full path below.
    if (sole && owner == s.owner) {
        s.known = false;  // the texture unit stays: only unit 0 is ever used
        return;
    }
    // The same owner keeps its uniform values across frames because GL stores them in the program
    // object.
    if (owner != s.owner) s.uniforms.clear();
    s.owner = owner;
    Forget(s);
}

void ForgetAll() {
    State& s = S();
    s.owner = nullptr;
    // GL may give a deleted program's number to a new one, and old values kept here would then
    // suppress uploads the new program needs.
    s.uniforms.clear();
    Forget(s);
}

namespace {
// The first binding of a frame starts from nothing known.
void EnsureKnown(State& s) {
    if (s.known) return;
    s.known = true;
    // ~0u stands for unknown because 0 is a real request, the one that unbinds. With 0 here, a
    // first BindVertexArray(0) of the frame would be skipped while another array was still bound.
    s.program = s.vao = s.arrayBuffer = ~0u;
    s.textures.fill(~0u);
}
}  // namespace

void UseProgram(GLuint program) {
    State& s = S();
    EnsureKnown(s);
    if (s.program == program) return;
    s.program = program;
    gl::UseProgram(program);
}

void BindVertexArray(GLuint vao) {
    State& s = S();
    EnsureKnown(s);
    if (s.vao == vao) return;
    s.vao = vao;
    gl::BindVertexArray(vao);
}

void BindArrayBuffer(GLuint buffer) {
    State& s = S();
    EnsureKnown(s);
    // Stays valid when the vertex array changes, as GL does not keep the GL_ARRAY_BUFFER binding
    // in the vertex array object.
    if (s.arrayBuffer == buffer) return;
    s.arrayBuffer = buffer;
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
}

void BindTexture(int unit, GLuint texture) {
    State& s = S();
    EnsureKnown(s);
    const auto u = static_cast<size_t>(unit);
    if (u < s.textures.size() && s.textures[u] == texture) return;
    // glBindTexture acts on the active unit, so the unit has to be selected first.
    if (s.activeUnit != unit) {
        gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        s.activeUnit = unit;
    }
    gl::BindTexture(GL_TEXTURE_2D, texture);
    if (u < s.textures.size()) s.textures[u] = texture;
}

void Blend(bool on) {
    Toggle(S().blend, on, GL_BLEND);
}
void DepthTest(bool on) {
    Toggle(S().depthTest, on, GL_DEPTH_TEST);
}
void DepthMask(bool on) {
    State& s = S();
    if (s.depthMask == static_cast<int>(on)) return;
    s.depthMask = on;
    gl::DepthMask(on ? GL_TRUE : GL_FALSE);
}

void Viewport(int x, int y, int width, int height) {
    State& s = S();
    const std::array<int, 4> v{x, y, width, height};
    if (s.viewportKnown && s.viewport == v) return;
    s.viewport = v;
    s.viewportKnown = true;
    gl::Viewport(x, y, width, height);
}

void ClearColor(float r, float g, float b, float a) {
    State& s = S();
    const std::array<float, 4> c{r, g, b, a};
    if (s.clearKnown && s.clear == c) return;
    s.clear = c;
    s.clearKnown = true;
    gl::ClearColor(r, g, b, a);
}

void DepthFunc(GLenum func) {
    State& s = S();
    if (s.depthFunc == func) return;
    s.depthFunc = func;
    gl::DepthFunc(func);
}

void BlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    State& s = S();
    const std::array<GLenum, 4> f{srcRgb, dstRgb, srcAlpha, dstAlpha};
    if (s.blendFuncs == f) return;
    s.blendFuncs = f;
    gl::BlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
}

void BindUniformBlock(GLuint binding, GLuint buffer) {
    State& s = S();
    // Buffer 0 is always sent, since 0 also means unknown here. A skipped call also leaves GL's
    // general GL_UNIFORM_BUFFER binding as it was, so an upload cannot rely on this to bind its
    // buffer.
    if (binding == 0 && buffer != 0 && s.uniformBlock == buffer) return;
    if (binding == 0) s.uniformBlock = buffer;
    gl::BindBufferBase(GL_UNIFORM_BUFFER, binding, buffer);
}

void Uniform1i(GLint location, int v) {
    // Kept as a float so that integers share the one value table.
    const float f = static_cast<float>(v);
    if (UniformChanged(location, &f, 1)) gl::Uniform1i(location, v);
}
void Uniform1f(GLint location, float v) {
    if (UniformChanged(location, &v, 1)) gl::Uniform1f(location, v);
}
void Uniform2f(GLint location, float x, float y) {
    const float v[] = {x, y};
    if (UniformChanged(location, v, 2)) gl::Uniform2f(location, x, y);
}
void Uniform3f(GLint location, float x, float y, float z) {
    const float v[] = {x, y, z};
    if (UniformChanged(location, v, 3)) gl::Uniform3f(location, x, y, z);
}
void UniformMatrix4(GLint location, const float* m) {
    if (UniformChanged(location, m, 16)) gl::UniformMatrix4fv(location, 1, GL_FALSE, m);
}

}  // namespace render::scene::state
