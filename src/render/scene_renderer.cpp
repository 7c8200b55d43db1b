#include "render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "engine/accessibility.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_effect.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "render/gl.h"
#include "render/meshes.h"
#include "render/ui_atlas.h"
#include "render/ui_batch.h"

namespace render {
namespace {

using engine::Color;
using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

// ---- shaders -------------------------------------------------------------------------------

constexpr const char* kLitVs = R"(layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in float aPart;
layout(location=4) in vec3 iPos;
layout(location=5) in vec4 iRot;
layout(location=6) in vec3 iScale;
layout(location=7) in vec4 iColor;
layout(location=8) in vec3 iLimbs;  // the pose (see FigurePose): leg, left arm, right arm
layout(location=9) in vec3 iBody;   // lean, sway, bob
uniform mat4 uViewProj;
uniform vec2 uPivots;               // hip and shoulder heights of this figure kind
uniform vec3 uLight;
out vec3 vColor;
vec3 rotX(vec3 p, float a) { float c = cos(a), s = sin(a); return vec3(p.x, c * p.y - s * p.z, s * p.y + c * p.z); }
vec3 rotZ(vec3 p, float a) { float c = cos(a), s = sin(a); return vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z); }
vec3 qrot(vec4 q, vec3 v) { vec3 t = 2.0 * cross(q.xyz, v); return v + q.w * t + cross(q.xyz, t); }
void main() {
    vec3 p = aPos;
    vec3 n = aNormal;
    int part = int(aPart + 0.5);
    if (part == 1 || part == 2) {
        vec3 pivot = vec3(0.0, uPivots.y, 0.0);
        float a = part == 1 ? iLimbs.y : iLimbs.z;
        p = rotX(p - pivot, a) + pivot; n = rotX(n, a);
    } else if (part == 3 || part == 4) {
        vec3 pivot = vec3(0.0, uPivots.x, 0.0);
        float a = part == 3 ? iLimbs.x : -iLimbs.x;
        p = rotX(p - pivot, a) + pivot; n = rotX(n, a);
    }
    p = rotX(rotZ(p, iBody.y), iBody.x); n = rotX(rotZ(n, iBody.y), iBody.x);
    p.y += iBody.z;
    vec3 world = qrot(iRot, p * iScale) + iPos;
    vec3 wn = normalize(qrot(iRot, n));
    gl_Position = uViewProj * vec4(world, 1.0);
    vec3 base = mix(aColor.rgb, iColor.rgb * aColor.rgb, aColor.a);
    float diffuse = max(dot(wn, uLight), 0.0);
    float sky = 0.5 + 0.5 * wn.y;
    vColor = base * (0.42 + 0.18 * sky + 0.5 * diffuse);
}
)";

constexpr const char* kColorFs = R"(in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr const char* kGroundVs = R"(layout(location=0) in vec2 aCorner;
layout(location=1) in vec3 iCenter;
layout(location=2) in vec2 iSize;
layout(location=3) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vWorld;
out vec4 vColor;
void main() {
    vec3 world = iCenter + vec3(aCorner.x * iSize.x, 0.0, aCorner.y * iSize.y);
    vWorld = world.xz;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kGroundFs = R"(in vec2 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Thin grid lines every 2 units, faded by their screen width so they never shimmer.
    vec2 g = vWorld / 2.0;
    vec2 w = fwidth(g);
    vec2 d = abs(fract(g - 0.5) - 0.5) / max(w, vec2(1e-4));
    float line = 1.0 - min(min(d.x, d.y), 1.0);
    float fade = 1.0 - clamp(max(w.x, w.y) * 3.0, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * (1.0 - 0.07 * line * fade), 1.0);
}
)";

constexpr const char* kFlatVs = R"(layout(location=0) in vec3 aRing;   // cos, sin, t (0 inner edge, 1 outer edge)
layout(location=1) in vec3 iCenter;
layout(location=2) in vec2 iRadii;
layout(location=3) in vec4 iColor;
layout(location=4) in vec2 iSoft;   // inner and outer fade widths, in t
uniform mat4 uViewProj;
out float vT;
out vec4 vColor;
out vec2 vSoft;
void main() {
    float r = mix(iRadii.x, iRadii.y, aRing.z);
    vec3 world = iCenter + vec3(aRing.x * r, 0.0, aRing.y * r);
    vT = aRing.z; vColor = iColor; vSoft = iSoft;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kFlatFs = R"(in float vT;
in vec4 vColor;
in vec2 vSoft;
out vec4 fragColor;
void main() {
    float a = vColor.a;
    if (vSoft.x > 0.0) a *= smoothstep(0.0, vSoft.x, vT);
    if (vSoft.y > 0.0) a *= smoothstep(1.0, 1.0 - vSoft.y, vT);
    fragColor = vec4(vColor.rgb, a);
}
)";

constexpr const char* kParticleVs = R"(layout(location=0) in vec4 iPosSize;
layout(location=1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vec3 world = iPosSize.xyz + (uRight * c.x + uUp * c.y) * iPosSize.w;
    vUv = c; vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kParticleFs = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv);
    float a = vColor.a * smoothstep(1.0, 0.55, d);
    fragColor = vec4(mix(vColor.rgb, vec3(1.0), 0.35 * smoothstep(0.6, 0.0, d)), a);
}
)";

constexpr const char* kUiVs = R"(layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv; vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = texture(uAtlas, vUv) * vColor; }
)";

// ---- GL helpers ----------------------------------------------------------------------------

// One source for both hosts: only the version line differs (WebGL 2 also wants a float precision).
#if defined(__EMSCRIPTEN__)
constexpr const char* kShaderPrefix = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint s = gl::CreateShader(type);
    const char* sources[] = {kShaderPrefix, source};
    gl::ShaderSource(s, 2, sources, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::Log::Error(std::string("Shader ") + name + " does not compile: " + log);
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) gl::DeleteShader(v);
        if (f) gl::DeleteShader(f);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        engine::Log::Error(std::string("Shader ") + name + " does not link: " + log);
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

// A vertex buffer refilled every frame: grows when needed, never shrinks, so a steady frame
// allocates nothing.
struct StreamBuffer {
    GLuint id = 0;
    size_t capacity = 0;
    void Upload(const void* data, size_t bytes) {
        gl::BindBuffer(GL_ARRAY_BUFFER, id);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for last frame's draw.
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

void Attrib(GLuint index, int count, size_t stride, size_t offset, bool instanced) {
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                            reinterpret_cast<const void*>(offset));
    gl::VertexAttribDivisor(index, instanced ? 1 : 0);
}

// ---- per-instance records ------------------------------------------------------------------

struct LitInstance {
    float pos[3];
    float rot[4];
    float scale[3];
    float color[4];
    float limbs[3];  // FigurePose: leg, armL, armR (zero for cubes and borders)
    float body[3];   // lean, sway, bob
};
struct GroundInstance {
    float center[3];
    float size[2];
    float color[4];
};
struct FlatInstance {
    float center[3];
    float radii[2];
    float color[4];
    float soft[2];
};
struct ParticleInstance {
    float posSize[4];
    float color[4];
};

// Lit buckets: one per figure kind, then the cube and the border.
constexpr int kCubeBucket = kFigureKindCount;
constexpr int kBorderBucket = kFigureKindCount + 1;
constexpr int kLitBuckets = kFigureKindCount + 2;

struct LitMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    StreamBuffer instances;
    float hip = 0.42f, shoulder = 0.74f;
    std::vector<LitInstance> pending;
};

enum class Kind { Other, Mesh, Particles, Label, Image, Camera };

Color MaterialColor(const engine::MeshRenderer& mr, size_t slot, Color fallback) {
    const engine::Material* m = mr.MaterialAt(slot);
    return m ? engine::DisplayColor(*m) : fallback;
}

// By hash, so the names are compared once per change of state, not every frame.
FigureState StateFromHash(uint32_t hash) {
    using engine::Animator;
    switch (hash) {
        case Animator::StateHash("Run"): return FigureState::Run;
        case Animator::StateHash("Attack"): return FigureState::Attack;
        case Animator::StateHash("Cheer"): return FigureState::Cheer;
        case Animator::StateHash("Stop"): return FigureState::Stop;
        default: return FigureState::Idle;
    }
}

float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

}  // namespace

// ---- the renderer --------------------------------------------------------------------------

struct SceneRenderer::Impl {
    UiAtlas atlas;
    UiBatch ui{atlas};
    GLuint litProgram = 0, groundProgram = 0, flatProgram = 0, particleProgram = 0, uiProgram = 0;
    GLint litViewProj = -1, litPivots = -1, litLight = -1;
    GLint groundViewProj = -1, flatViewProj = -1;
    GLint particleViewProj = -1, particleRight = -1, particleUp = -1;
    GLint uiScreen = -1, uiAtlas = -1;
    std::array<LitMesh, kLitBuckets> lit;
    GLuint groundVao = 0, groundVbo = 0;
    StreamBuffer groundInstances;
    GLuint flatVao = 0, flatVbo = 0;
    GLsizei flatVertexCount = 0;
    StreamBuffer flatInstances;
    GLuint particleVao = 0;
    StreamBuffer particleInstances;
    GLuint uiVao = 0;
    StreamBuffer uiVertices;
    GLuint atlasTexture = 0;

    // Per-frame gathering, reused.
    std::vector<GroundInstance> grounds;
    std::vector<FlatInstance> tints, shadows, discs, rings, zoneRings, flats;
    std::vector<ParticleInstance> particles;
    std::vector<const engine::Label*> worldLabels;
    std::vector<const engine::Canvas*> canvases;
    std::vector<std::pair<const std::type_info*, Kind>> kinds;  // cache of dynamic types seen

    Matrix4 viewProj;
    Vector3 camRight{1, 0, 0}, camUp{0, 1, 0};
    Color background{0.85f, 0.9f, 0.95f, 1};
    int drawCalls = 0;

    // The reduced-size target of the 3D scene, made on first use and when the size changes.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    bool sceneTargetFailed = false;
    GLint sceneReturnTarget = 0;
    bool EnsureSceneTarget(int w, int h);
    void FreeSceneTarget();
    // Below scale 1 the scene goes to its own smaller target (bound, with its viewport, when this
    // returns true); the end stretches it over the whole frame and binds the frame's target again.
    bool BeginReducedScene(int width, int height, float scale);
    void EndReducedScene(int width, int height);

    ~Impl() {
        if (!gl::DeleteProgram) return;  // never initialised
        FreeSceneTarget();
        for (GLuint p : {litProgram, groundProgram, flatProgram, particleProgram, uiProgram})
            if (p) gl::DeleteProgram(p);
        for (LitMesh& m : lit) {
            gl::DeleteBuffers(1, &m.vbo);
            gl::DeleteBuffers(1, &m.ibo);
            gl::DeleteBuffers(1, &m.instances.id);
            gl::DeleteVertexArrays(1, &m.vao);
        }
        GLuint buffers[] = {groundVbo, groundInstances.id, flatVbo, flatInstances.id, particleInstances.id,
                            uiVertices.id};
        gl::DeleteBuffers(6, buffers);
        GLuint vaos[] = {groundVao, flatVao, particleVao, uiVao};
        gl::DeleteVertexArrays(4, vaos);
        if (atlasTexture) gl::DeleteTextures(1, &atlasTexture);
    }

    bool Init(const std::string& fontPath);
    void SetUpLitMesh(LitMesh& m, const std::vector<LitVertex>& vertices);
    Kind KindOf(const engine::Behaviour& b);
    void ComputeCamera(const engine::World& world, int width, int height);
    void Gather(const engine::World& world);
    void AddMesh(const engine::MeshRenderer& mr, double now);
    void AddParticles(const engine::ParticleEffect& fx);
    void DrawScene();
    void BuildUi(int width, int height, std::string_view overlay);
    void DrawUi(int width, int height);
    void DrawUiTree(const engine::GameObject& object, float scale);
};

bool SceneRenderer::Impl::Init(const std::string& fontPath) {
    litProgram = Link(kLitVs, kColorFs, "lit");
    groundProgram = Link(kGroundVs, kGroundFs, "ground");
    flatProgram = Link(kFlatVs, kFlatFs, "flat");
    particleProgram = Link(kParticleVs, kParticleFs, "particle");
    uiProgram = Link(kUiVs, kUiFs, "ui");
    if (!litProgram || !groundProgram || !flatProgram || !particleProgram || !uiProgram) return false;
    litViewProj = gl::GetUniformLocation(litProgram, "uViewProj");
    litPivots = gl::GetUniformLocation(litProgram, "uPivots");
    litLight = gl::GetUniformLocation(litProgram, "uLight");
    groundViewProj = gl::GetUniformLocation(groundProgram, "uViewProj");
    flatViewProj = gl::GetUniformLocation(flatProgram, "uViewProj");
    particleViewProj = gl::GetUniformLocation(particleProgram, "uViewProj");
    particleRight = gl::GetUniformLocation(particleProgram, "uRight");
    particleUp = gl::GetUniformLocation(particleProgram, "uUp");
    uiScreen = gl::GetUniformLocation(uiProgram, "uScreen");
    uiAtlas = gl::GetUniformLocation(uiProgram, "uAtlas");

    for (int k = 0; k < kFigureKindCount; ++k) {
        SetUpLitMesh(lit[static_cast<size_t>(k)], BuildFigure(static_cast<FigureKind>(k)));
    }
    // Hip and shoulder heights follow each kind's proportions in meshes.cpp.
    lit[kBanBan].hip = 0.3f;
    lit[kBanBan].shoulder = 0.6f;
    lit[kHuggyWuggy].hip = 0.5f;
    lit[kHuggyWuggy].shoulder = 0.86f;
    lit[kZombie].shoulder = 0.71f;
    SetUpLitMesh(lit[kCubeBucket], BuildCube());
    SetUpLitMesh(lit[kBorderBucket], BuildBorder());

    // Ground: a unit quad as a strip.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    gl::GenVertexArrays(1, &groundVao);
    gl::BindVertexArray(groundVao);
    gl::GenBuffers(1, &groundVbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, groundVbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    Attrib(0, 2, 2 * sizeof(float), 0, false);
    gl::GenBuffers(1, &groundInstances.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, groundInstances.id);
    Attrib(1, 3, sizeof(GroundInstance), offsetof(GroundInstance, center), true);
    Attrib(2, 2, sizeof(GroundInstance), offsetof(GroundInstance, size), true);
    Attrib(3, 4, sizeof(GroundInstance), offsetof(GroundInstance, color), true);

    std::vector<float> annulus = BuildAnnulus(64);
    flatVertexCount = static_cast<GLsizei>(annulus.size() / 3);
    gl::GenVertexArrays(1, &flatVao);
    gl::BindVertexArray(flatVao);
    gl::GenBuffers(1, &flatVbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(annulus.size() * sizeof(float)), annulus.data(),
                   GL_STATIC_DRAW);
    Attrib(0, 3, 3 * sizeof(float), 0, false);
    gl::GenBuffers(1, &flatInstances.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatInstances.id);
    Attrib(1, 3, sizeof(FlatInstance), offsetof(FlatInstance, center), true);
    Attrib(2, 2, sizeof(FlatInstance), offsetof(FlatInstance, radii), true);
    Attrib(3, 4, sizeof(FlatInstance), offsetof(FlatInstance, color), true);
    Attrib(4, 2, sizeof(FlatInstance), offsetof(FlatInstance, soft), true);

    gl::GenVertexArrays(1, &particleVao);
    gl::BindVertexArray(particleVao);
    gl::GenBuffers(1, &particleInstances.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleInstances.id);
    Attrib(0, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, posSize), true);
    Attrib(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), true);

    gl::GenVertexArrays(1, &uiVao);
    gl::BindVertexArray(uiVao);
    gl::GenBuffers(1, &uiVertices.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiVertices.id);
    Attrib(0, 2, sizeof(UiVertex), offsetof(UiVertex, x), false);
    Attrib(1, 2, sizeof(UiVertex), offsetof(UiVertex, u), false);
    Attrib(2, 4, sizeof(UiVertex), offsetof(UiVertex, r), false);
    gl::BindVertexArray(0);

    atlas.Build(fontPath);
    gl::GenTextures(1, &atlasTexture);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   atlas.Pixels().data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void SceneRenderer::Impl::SetUpLitMesh(LitMesh& m, const std::vector<LitVertex>& vertices) {
    // Shared corners become one indexed vertex, so the vertex stage runs once per corner.
    std::vector<LitVertex> unique;
    std::vector<uint16_t> indices;
    indices.reserve(vertices.size());
    for (const LitVertex& v : vertices) {
        size_t found = unique.size();
        for (size_t i = unique.size(); i-- > 0 && unique.size() - i <= 24;) {  // a box's own corners
            if (std::memcmp(&unique[i], &v, sizeof v) == 0) {
                found = i;
                break;
            }
        }
        if (found == unique.size()) unique.push_back(v);
        indices.push_back(static_cast<uint16_t>(found));
    }
    gl::GenVertexArrays(1, &m.vao);
    gl::BindVertexArray(m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(LitVertex)), unique.data(),
                   GL_STATIC_DRAW);
    gl::GenBuffers(1, &m.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);  // recorded in the VAO
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                   indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(indices.size());
    Attrib(0, 3, sizeof(LitVertex), offsetof(LitVertex, px), false);
    Attrib(1, 3, sizeof(LitVertex), offsetof(LitVertex, nx), false);
    Attrib(2, 4, sizeof(LitVertex), offsetof(LitVertex, r), false);
    Attrib(3, 1, sizeof(LitVertex), offsetof(LitVertex, part), false);
    gl::GenBuffers(1, &m.instances.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.instances.id);
    Attrib(4, 3, sizeof(LitInstance), offsetof(LitInstance, pos), true);
    Attrib(5, 4, sizeof(LitInstance), offsetof(LitInstance, rot), true);
    Attrib(6, 3, sizeof(LitInstance), offsetof(LitInstance, scale), true);
    Attrib(7, 4, sizeof(LitInstance), offsetof(LitInstance, color), true);
    Attrib(8, 3, sizeof(LitInstance), offsetof(LitInstance, limbs), true);
    Attrib(9, 3, sizeof(LitInstance), offsetof(LitInstance, body), true);
}

// The kind of a behaviour, by its dynamic type; dynamic_cast runs once per type, not per object.
Kind SceneRenderer::Impl::KindOf(const engine::Behaviour& b) {
    const std::type_info* t = &typeid(b);
    for (const auto& [type, kind] : kinds)
        if (type == t) return kind;
    Kind k = Kind::Other;
    if (dynamic_cast<const engine::MeshRenderer*>(&b))
        k = Kind::Mesh;
    else if (dynamic_cast<const engine::ParticleEffect*>(&b))
        k = Kind::Particles;
    else if (dynamic_cast<const engine::Label*>(&b))
        k = Kind::Label;
    else if (dynamic_cast<const engine::Image*>(&b))
        k = Kind::Image;
    else if (dynamic_cast<const engine::Camera*>(&b))
        k = Kind::Camera;
    kinds.emplace_back(t, k);
    return k;
}

void SceneRenderer::Impl::ComputeCamera(const engine::World& world, int width, int height) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam || &cam->GetWorld() != &world) {
        cam = nullptr;
        world.ForEachBehaviour([&](engine::Behaviour& b) {
            if (cam || KindOf(b) != Kind::Camera || !b.IsActiveAndEnabled()) return;
            auto& c = static_cast<engine::Camera&>(b);
            if (c.isMain) cam = &c;
        });
    }
    Vector3 pos{0, 30, -24};
    Quaternion rot = Quaternion::LookRotation(Vector3{0, 0, 0} - pos);
    float fov = 50, nearClip = 0.3f, farClip = 1000;
    if (cam) {
        pos = cam->GetTransform().Position();
        rot = cam->GetTransform().Rotation();
        fov = cam->fieldOfView;
        nearClip = cam->nearClip;
        farClip = cam->farClip;
        background = cam->background;
    }
    camRight = rot * Vector3::Right();
    camUp = rot * Vector3::Up();
    // The engine camera's matrices when it has them; otherwise the same perspective built here
    // (the camera looks along its +z, the screen's x goes right and y up).
    if (cam) {
        Matrix4 proj = cam->ProjectionMatrix();
        if (proj.m[11] != 0 && proj.m[15] == 0) {
            // Its aspect follows the world's screen; the framebuffer's is what is drawn.
            viewProj = Mul(proj, cam->ViewMatrix());
            if (world.ScreenWidth() == width && world.ScreenHeight() == height) return;
        }
    }
    Vector3 f = rot * Vector3::Forward();
    Matrix4 view;
    const Vector3 axes[3] = {camRight, camUp, f};
    for (int r = 0; r < 3; ++r) {
        view.m[0 * 4 + r] = axes[r].x;
        view.m[1 * 4 + r] = axes[r].y;
        view.m[2 * 4 + r] = axes[r].z;
        view.m[3 * 4 + r] = -Vector3::Dot(axes[r], pos);
    }
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    float t = 1.0f / std::tan(std::clamp(fov, 1.0f, 179.0f) * engine::kDeg2Rad * 0.5f);
    nearClip = std::max(nearClip, 1e-3f);
    farClip = std::max(farClip, nearClip * 2);
    Matrix4 proj;
    proj.m[0] = t / aspect;
    proj.m[5] = t;
    proj.m[10] = (farClip + nearClip) / (farClip - nearClip);
    proj.m[11] = 1;
    proj.m[14] = -2 * farClip * nearClip / (farClip - nearClip);
    proj.m[15] = 0;
    viewProj = Mul(proj, view);
}

void SceneRenderer::Impl::Gather(const engine::World& world) {
    for (LitMesh& m : lit) m.pending.clear();
    grounds.clear();
    tints.clear();
    shadows.clear();
    discs.clear();
    rings.clear();
    zoneRings.clear();
    particles.clear();
    worldLabels.clear();
    canvases.clear();
    const double now = world.Time().time;
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        Kind kind = KindOf(b);
        if (kind == Kind::Other || kind == Kind::Camera) return;
        if (!b.IsActiveAndEnabled()) return;
        switch (kind) {
            case Kind::Mesh: AddMesh(static_cast<const engine::MeshRenderer&>(b), now); break;
            case Kind::Particles: {
                auto& fx = static_cast<const engine::ParticleEffect&>(b);
                if (fx.IsPlaying()) AddParticles(fx);
                break;
            }
            case Kind::Label:
            case Kind::Image: {
                const engine::Canvas* canvas = b.GetGameObject().GetComponentInParent<engine::Canvas>();
                if (canvas) {
                    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
                        canvases.push_back(canvas);
                } else if (kind == Kind::Label) {
                    worldLabels.push_back(&static_cast<const engine::Label&>(b));
                }
                break;
            }
            default: break;
        }
    });
}

void SceneRenderer::Impl::AddMesh(const engine::MeshRenderer& mr, double now) {
    if (!mr.visible) return;
    const engine::Transform& tr = mr.GetTransform();
    const Vector3 p = tr.Position();
    const Vector3 s = tr.LossyScale();
    const Color grey{0.6f, 0.6f, 0.62f, 1};
    const std::string& mesh = mr.mesh;
    auto flat = [&](std::vector<FlatInstance>& out, float y, float inner, float outer, Color c, float softIn,
                    float softOut) {
        out.push_back({{p.x, p.y + y, p.z}, {inner, outer}, {c.r, c.g, c.b, c.a}, {softIn, softOut}});
    };
    if (mesh == "figure") {
        LitMesh& m = lit[static_cast<size_t>(FigureKindFromVariant(mr.variant))];
        const Quaternion q = tr.Rotation();
        const Color c = MaterialColor(mr, 0, grey);
        const float phase = Hash01(mr.GetGameObject().Id().index);
        FigurePose pose;
        const engine::Animator* anim = mr.GetGameObject().GetComponentInParent<engine::Animator>();
        if (anim) {
            pose = PoseFigure(StateFromHash(anim->CurrentStateHash()),
                              static_cast<float>(now - anim->StateStartTime()), phase);
            // The state faded from keeps moving (its cycle runs on) while it fades out.
            const float w = anim->BlendWeight(now);
            if (w < 1)
                pose = BlendPoses(PoseFigure(StateFromHash(anim->FadeFromStateHash()),
                                             static_cast<float>(now - anim->FadeFromStartTime()), phase),
                                  pose, w);
        } else {
            pose = PoseFigure(FigureState::Idle, static_cast<float>(now), phase);
        }
        m.pending.push_back({{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z}, {c.r, c.g, c.b, 1},
                             {pose.leg, pose.armL, pose.armR}, {pose.lean, pose.sway, pose.bob}});
        float radius = 0.32f * std::max(s.x, s.z);
        flat(shadows, 0.012f, 0, radius, {0.1f, 0.12f, 0.2f, 0.32f}, 0, 0.9f);
    } else if (mesh == "cube" || mesh == "border") {
        LitMesh& m = lit[mesh == "cube" ? kCubeBucket : kBorderBucket];
        const Quaternion q = tr.Rotation();
        const Color c = MaterialColor(mr, 0, grey);
        m.pending.push_back({{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z}, {c.r, c.g, c.b, 1}, {0, 0, 0},
                             {0, 0, 0}});
    } else if (mesh == "ground") {
        const Color c = MaterialColor(mr, 0, {0.93f, 0.94f, 0.9f, 1});
        grounds.push_back({{p.x, p.y, p.z}, {s.x, s.z}, {c.r, c.g, c.b, 1}});
    } else if (mesh == "ring") {
        const float outer = 0.5f * s.x;
        const Color c = MaterialColor(mr, 0, grey);
        if (mr.variant == "player") {
            const float w = std::clamp(outer * 0.16f, 0.14f, 0.6f);
            flat(rings, 0.02f, outer - w, outer, c, 0.25f, 0.25f);
            flat(rings, 0.021f, outer, outer + w * 0.45f, {1, 1, 1, 0.9f}, 0.2f, 0.4f);
            flat(discs, 0.016f, 0, outer - w, {c.r, c.g, c.b, c.a * 0.18f}, 0, 0.1f);
        } else {
            const float w = std::clamp(outer * 0.1f, 0.08f, 0.4f);
            flat(rings, 0.02f, outer - w, outer, c, 0.25f, 0.25f);
        }
    } else if (mesh == "disc") {
        flat(discs, 0.016f, 0, 0.5f * s.x, MaterialColor(mr, 0, grey), 0, 0.04f);
    } else if (mesh == "zone") {
        const float r = 0.5f * s.x;
        flat(tints, 0.008f, r, r + 2000, MaterialColor(mr, 1, {1.0f, 0.35f, 0.3f, 0.22f}), 0.0005f, 0);
        flat(zoneRings, 0.024f, std::max(0.0f, r - 0.35f), r, MaterialColor(mr, 0, {1.0f, 0.3f, 0.25f, 0.95f}), 0.2f,
             0.2f);
    }
}

void SceneRenderer::Impl::AddParticles(const engine::ParticleEffect& fx) {
    const engine::Transform& tr = fx.GetTransform();
    const Vector3 o = tr.Position();
    const float size = std::max(0.2f, tr.LossyScale().x);
    const float duration = fx.Duration() > 0 ? fx.Duration() : 0.5f;
    float t = std::max(0.0f, fx.Elapsed());
    if (fx.looping) t = std::fmod(t, duration);
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    const uint32_t seed = fx.GetGameObject().Id().index * 7919u;
    const Color c = fx.color;
    const std::string& kind = fx.kind;
    constexpr int kCount = 14;
    for (int i = 0; i < kCount; ++i) {
        const float a = static_cast<float>(i) * 2.39996f + Hash01(seed + static_cast<uint32_t>(i)) * 0.5f;
        const float sp = 0.6f + 0.8f * Hash01(seed * 31u + static_cast<uint32_t>(i));
        const float ca = std::cos(a), sa = std::sin(a);
        Vector3 q;
        float sz;
        float alpha = c.a * (1.0f - k * k);
        if (kind == "recruit") {
            const float r = (0.25f + 0.35f * k) * sp;
            q = {ca * r, 0.15f + k * 1.3f * sp, sa * r};
            sz = 0.13f * (1.0f - 0.6f * k);
        } else if (kind == "merge") {
            const float r = 0.2f + k * 1.1f;
            q = {ca * r, 0.35f + 0.15f * std::sin(k * engine::kPi), sa * r};
            sz = 0.16f * (1.0f - 0.6f * k);
        } else if (kind == "death") {
            const float h = 2.2f + sp * 1.6f;
            q = {ca * sp * 1.6f * t, std::max(0.05f, 0.4f + h * t - 4.9f * t * t), sa * sp * 1.6f * t};
            sz = 0.15f * (1.0f - 0.7f * k);
        } else {  // "attack" and any other kind: a quick spray of sparks
            const float r = k * 0.8f * sp;
            q = {ca * r, 0.55f + 0.3f * std::sin(k * engine::kPi) * sp, sa * r};
            sz = 0.09f * (1.0f - 0.5f * k);
        }
        q *= size;
        particles.push_back({{o.x + q.x, o.y + q.y, o.z + q.z, sz * size}, {c.r, c.g, c.b, alpha}});
    }
}

void SceneRenderer::Impl::DrawScene() {
    const float* vp = viewProj.m;
    // Ground first, opaque.
    if (!grounds.empty()) {
        gl::UseProgram(groundProgram);
        gl::UniformMatrix4fv(groundViewProj, 1, GL_FALSE, vp);
        gl::BindVertexArray(groundVao);
        groundInstances.Upload(grounds.data(), grounds.size() * sizeof(GroundInstance));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(grounds.size()));
        ++drawCalls;
    }
    // Everything flat on the ground in one blended draw, bottom layer first: zone tint, shadows,
    // discs, rings, the zone's edge.
    flats.clear();
    for (auto* layer : {&tints, &shadows, &discs, &rings, &zoneRings}) flats.insert(flats.end(), layer->begin(), layer->end());
    if (!flats.empty()) {
        gl::Enable(GL_BLEND);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(flatProgram);
        gl::UniformMatrix4fv(flatViewProj, 1, GL_FALSE, vp);
        gl::BindVertexArray(flatVao);
        flatInstances.Upload(flats.data(), flats.size() * sizeof(FlatInstance));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, flatVertexCount, static_cast<GLsizei>(flats.size()));
        ++drawCalls;
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    // Figures, cubes, borders.
    gl::UseProgram(litProgram);
    gl::UniformMatrix4fv(litViewProj, 1, GL_FALSE, vp);
    const Vector3 light = Vector3{-0.35f, 1.0f, -0.55f}.Normalized();
    gl::Uniform3f(litLight, light.x, light.y, light.z);
    for (LitMesh& m : lit) {
        if (m.pending.empty()) continue;
        gl::Uniform2f(litPivots, m.hip, m.shoulder);
        gl::BindVertexArray(m.vao);
        m.instances.Upload(m.pending.data(), m.pending.size() * sizeof(LitInstance));
        gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(m.pending.size()));
        ++drawCalls;
    }
    // Particles, blended, not hiding each other.
    if (!particles.empty()) {
        gl::Enable(GL_BLEND);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(particleProgram);
        gl::UniformMatrix4fv(particleViewProj, 1, GL_FALSE, vp);
        gl::Uniform3f(particleRight, camRight.x, camRight.y, camRight.z);
        gl::Uniform3f(particleUp, camUp.x, camUp.y, camUp.z);
        gl::BindVertexArray(particleVao);
        particleInstances.Upload(particles.data(), particles.size() * sizeof(ParticleInstance));
        gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
        ++drawCalls;
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
}

void SceneRenderer::Impl::DrawUiTree(const engine::GameObject& object, float scale) {
    if (!object.ActiveInHierarchy()) return;
    const auto* rt = object.GetComponent<engine::RectTransform>();
    if (rt) {
        const engine::Image* image = object.GetComponent<engine::Image>();
        if (image && image->IsActiveAndEnabled()) {
            // Icons follow their object's turn about the screen axis (arrows); panels stay square.
            const Vector3 right = object.GetTransform().Rotation() * Vector3{1, 0, 0};
            const float turn = std::atan2(right.y, right.x);
            if (image->sprite >= 2 && std::fabs(turn) > 1e-4f && std::isfinite(turn))
                ui.AddRotatedIcon(rt->ScreenRect(), image->color, image->sprite, turn);
            else
                ui.AddImage(rt->ScreenRect(), image->color, image->sprite, scale);
        }
        const engine::Label* label = object.GetComponent<engine::Label>();
        // Text grows and shrinks with its rect's scale (pop-ups, punches); at zero it is not drawn.
        const engine::Vector3 ls = object.GetTransform().LossyScale();
        const float textScale = std::min(std::fabs(ls.x), std::fabs(ls.y));
        if (label && label->IsActiveAndEnabled() && textScale > 1e-3f) {
            const float authored = label->fontSize * scale * textScale;
            ui.AddText(label->text, rt->ScreenRect(), authored * engine::TextScale(), label->color,
                       label->align, false, false, authored * render::UiBatch::kMinTextScale);
        }
    }
    for (const engine::Transform* child : object.GetTransform().Children()) DrawUiTree(child->GetGameObject(), scale);
}

void SceneRenderer::Impl::BuildUi(int width, int height, std::string_view overlay) {
    ui.Clear();
    // Power numbers over the crowds: projected, drawn at a size that reads on a phone.
    const float screenScale = static_cast<float>(height) / 1920.0f;
    for (const engine::Label* label : worldLabels) {
        const Vector3 p = label->GetTransform().Position();
        const float* m = viewProj.m;
        float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (cw <= 1e-4f) continue;  // behind the camera
        float sx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
        float sy = (cy / cw * 0.5f + 0.5f) * static_cast<float>(height);
        float px = label->fontSize * screenScale * engine::TextScale();
        sx += label->screenOffset.x * screenScale;
        sy += label->screenOffset.y * screenScale;
        ui.AddBadge(label->text, {sx, sy}, px, label->color, label->pill, label->bold);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    for (const engine::Canvas* canvas : canvases) DrawUiTree(canvas->GetGameObject(), canvas->ScaleFactor());
    if (!overlay.empty()) {
        const float px = std::max(14.0f, 28.0f * screenScale);
        const float bw = std::max(ui.MeasureWidth(overlay, px) + px, px * 8);
        const float bh = px * 4.2f;
        // Bottom left, above the advert strip: the top left is the leaderboard's.
        const engine::Rect box{8, 170.0f * screenScale, bw, bh};
        ui.AddRoundedRect(box, {0, 0, 0, 0.55f}, px * 0.4f);
        ui.AddText(overlay, {box.x + px * 0.5f, box.y, box.width - px, box.height}, px, {1, 1, 1, 1},
                   engine::Label::Align::Left, false);
    }
}

void SceneRenderer::Impl::DrawUi(int width, int height) {
    const auto& v = ui.Vertices();
    if (v.empty()) return;
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::UseProgram(uiProgram);
    gl::Uniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
    gl::Uniform1i(uiAtlas, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
    gl::BindVertexArray(uiVao);
    uiVertices.Upload(v.data(), v.size() * sizeof(UiVertex));
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++drawCalls;
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
}

void SceneRenderer::Impl::FreeSceneTarget() {
    if (sceneFbo) gl::DeleteFramebuffers(1, &sceneFbo);
    GLuint buffers[] = {sceneColor, sceneDepth};
    if (sceneColor || sceneDepth) gl::DeleteRenderbuffers(2, buffers);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneWidth = sceneHeight = 0;
}

bool SceneRenderer::Impl::EnsureSceneTarget(int w, int h) {
    if (sceneTargetFailed) return false;
    if (sceneFbo && sceneWidth == w && sceneHeight == h) return true;
    FreeSceneTarget();
    gl::GenFramebuffers(1, &sceneFbo);
    gl::GenRenderbuffers(1, &sceneColor);
    gl::GenRenderbuffers(1, &sceneDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Drawn at full size from now on; say so once.
        engine::Log::Warning("The reduced-size scene target is not supported here: drawing at full size");
        FreeSceneTarget();
        sceneTargetFailed = true;
        return false;
    }
    sceneWidth = w;
    sceneHeight = h;
    return true;
}

bool SceneRenderer::Impl::BeginReducedScene(int width, int height, float scale) {
    const int w = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    if ((w >= width && h >= height) || !EnsureSceneTarget(w, h)) return false;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &sceneReturnTarget);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    gl::Viewport(0, 0, w, h);
    return true;
}

void SceneRenderer::Impl::EndReducedScene(int width, int height) {
    const auto target = static_cast<GLuint>(sceneReturnTarget);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl::BlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    gl::Viewport(0, 0, width, height);
    ++drawCalls;
}

void SceneRenderer::SetRenderScale(float scale) {
    renderScale_ = scale == scale ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(const std::string& fontPath) { return impl_->Init(fontPath); }
bool SceneRenderer::HasFont() const { return impl_->atlas.HasFont(); }

void SceneRenderer::Render(const engine::World& world, int width, int height, std::string_view overlay) {
    Impl& d = *impl_;
    d.drawCalls = 0;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const auto t0 = std::chrono::steady_clock::now();
    d.ComputeCamera(world, width, height);
    d.Gather(world);
    auto own = std::chrono::steady_clock::now() - t0;

    const bool reduced = d.BeginReducedScene(width, height, renderScale_);
    if (!reduced) gl::Viewport(0, 0, width, height);
    gl::ClearColor(d.background.r, d.background.g, d.background.b, 1);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.DrawScene();
    if (reduced) d.EndReducedScene(width, height);
    const auto t1 = std::chrono::steady_clock::now();
    d.BuildUi(width, height, overlay);
    own += std::chrono::steady_clock::now() - t1;
    d.DrawUi(width, height);
    gl::BindVertexArray(0);

    stats_.drawCalls = d.drawCalls;
    stats_.figures = 0;
    for (int k = 0; k < kFigureKindCount; ++k) stats_.figures += static_cast<int>(d.lit[static_cast<size_t>(k)].pending.size());
    stats_.decals = static_cast<int>(d.flats.size());
    stats_.particles = static_cast<int>(d.particles.size());
    stats_.uiVertices = static_cast<int>(d.ui.Vertices().size());
    stats_.sceneMs = std::chrono::duration<double, std::milli>(own).count();
}

}  // namespace render
