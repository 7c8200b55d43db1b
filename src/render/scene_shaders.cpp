// The GLSL sources of the scene and the UI, compiled and linked once at start-up.
#include "render/scene_passes.h"

#include <string>

#include "engine/log.h"

namespace render::scene {
namespace {

// Attributes named a* belong to the mesh, those named i* to the instance. A vertex is scaled,
// turned, then moved. qrot needs a unit quaternion: (0, 0.707, 0, 0.707), a quarter turn about y,
// takes (1, 0, 0) to (0, 0, -1). aColor.a sets how far the instance colour tints the mesh: 0 keeps
// the mesh's own colour, 1 multiplies the two. A normal at dot 0.7 to the light gets the full
// first band, 0.45, and half the second, 0.05, so 0.5 of sun.
constexpr const char* kLitVs = R"(layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec3 iPos;
layout(location=4) in vec4 iRot;
layout(location=5) in vec3 iScale;
layout(location=6) in vec4 iColor;
layout(std140) uniform View { mat4 uViewProj; };
uniform vec3 uLight;
out vec3 vColor;
vec3 qrot(vec4 q, vec3 v) { vec3 t = 2.0 * cross(q.xyz, v); return v + q.w * t + cross(q.xyz, t); }
void main() {
    vec3 world = qrot(iRot, aPos * iScale) + iPos;
    vec3 wn = normalize(qrot(iRot, aNormal));
    gl_Position = uViewProj * vec4(world, 1.0);
    vec3 base = mix(aColor.rgb, iColor.rgb * aColor.rgb, aColor.a);
    // The models' light without their rim: sky and ground hemisphere, a sun in two soft bands.
    vec3 hemi = mix(vec3(0.52, 0.48, 0.46), vec3(0.78, 0.84, 0.95), 0.5 + 0.5 * wn.y);
    float sun = smoothstep(0.05, 0.3, dot(wn, uLight)) * 0.45 + smoothstep(0.6, 0.8, dot(wn, uLight)) * 0.1;
    vColor = base * (hemi + sun);
}
)";

// Skinned models: each corner follows up to four joints, blended between the frame of the clip
// faded from and the current one; a part of a later merge tier than the instance's is dropped.
// Light: sky and ground hemisphere, a sun in two soft bands, and a rim that lifts the outline.
constexpr const char* kModelVs = R"(layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 aJoints;
layout(location=4) in vec4 aWeights;
layout(location=5) in float aGear;
layout(location=6) in vec3 iPos;
layout(location=7) in vec4 iRot;
layout(location=8) in vec3 iScale;
layout(location=9) in vec4 iColor;
layout(location=10) in vec4 iAnim;  // frame now, frame faded from, weight of now, gear
layout(location=11) in vec2 iJoints;  // the model's first texel, its joints a frame
layout(std140) uniform View { mat4 uViewProj; };
uniform highp sampler2D uJoints;
uniform vec3 uLight;
uniform vec3 uToEye;
out vec3 vColor;
out float vOpacity;
vec3 qrot(vec4 q, vec3 v) { vec3 t = 2.0 * cross(q.xyz, v); return v + q.w * t + cross(q.xyz, t); }
vec4 texel(int i) { return texelFetch(uJoints, ivec2(i % 1024, i / 1024), 0); }
mat4 joint(int frame, int j) {
    int i = int(iJoints.x + 0.5) + (frame * int(iJoints.y + 0.5) + j) * 3;
    vec4 r0 = texel(i), r1 = texel(i + 1), r2 = texel(i + 2);
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0), vec4(r0.z, r1.z, r2.z, 0.0),
                vec4(r0.w, r1.w, r2.w, 1.0));
}
void main() {
    if (aGear > iAnim.w + 0.5) {  // outside the clip volume: the triangle is not drawn
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        vColor = vec3(0.0);
        vOpacity = 1.0;
        return;
    }
    int now = int(iAnim.x + 0.5), before = int(iAnim.y + 0.5);
    mat4 skin = mat4(0.0);
    for (int k = 0; k < 4; ++k) {
        float w = aWeights[k];
        if (w <= 0.0) continue;
        int j = int(aJoints[k] + 0.5);
        mat4 m = joint(now, j);
        if (iAnim.z < 1.0) m = m * iAnim.z + joint(before, j) * (1.0 - iAnim.z);
        skin += m * w;
    }
    vec3 p = (skin * vec4(aPos, 1.0)).xyz;
    vec3 n = normalize(mat3(skin) * aNormal);
    vec3 world = qrot(iRot, p * iScale) + iPos;
    vec3 wn = normalize(qrot(iRot, n));
    gl_Position = uViewProj * vec4(world, 1.0);
    vec3 base = aColor.a > 0.5 ? iColor.rgb * aColor.rgb : aColor.rgb;  // the team material
    vec3 hemi = mix(vec3(0.52, 0.48, 0.46), vec3(0.78, 0.84, 0.95), 0.5 + 0.5 * wn.y);
    float sun = smoothstep(0.05, 0.3, dot(wn, uLight)) * 0.45 + smoothstep(0.6, 0.8, dot(wn, uLight)) * 0.1;
    float rim = pow(1.0 - clamp(dot(wn, uToEye), 0.0, 1.0), 3.0) * 0.35;
    vColor = base * (hemi + sun) + vec3(rim);
    vOpacity = iColor.a;
}
)";

// A see-through model drops pixels in a 4x4 ordered pattern: no blending, so no sorting.
constexpr const char* kModelFs = R"(in vec3 vColor;
in float vOpacity;
out vec4 fragColor;
void main() {
    if (vOpacity < 0.999) {
        ivec2 p = ivec2(gl_FragCoord.xy) & 3;
        int a = p.x ^ p.y;
        int m = ((a & 1) << 3) | ((p.y & 1) << 2) | (a & 2) | ((p.y >> 1) & 1);
        if (vOpacity * 16.0 <= float(m) + 0.5) discard;
    }
    fragColor = vec4(vColor, 1.0);
}
)";

// The light is already in vColor, worked out per vertex, so nothing is left to do per pixel. Alpha
// is fixed at 1: an instance colour's alpha has no effect on lit meshes.
constexpr const char* kColorFs = R"(in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Passes on the world x and z, not the corner, so the texture and grid stay fixed to the world
// when the plane is moved or resized.
constexpr const char* kGroundVs = R"(layout(location=0) in vec2 aCorner;
layout(location=1) in vec3 iCenter;
layout(location=2) in vec2 iSize;
layout(location=3) in vec4 iColor;
layout(std140) uniform View { mat4 uViewProj; };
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
uniform sampler2D uTexture;
uniform float uScale;  // world units one repeat of the texture covers
out vec4 fragColor;
void main() {
    vec3 ground = texture(uTexture, vWorld / uScale).rgb;
    // A second, larger and turned sample breaks up the repeat.
    vec2 big = mat2(0.8, 0.6, -0.6, 0.8) * vWorld / (uScale * 3.7);
    ground *= 0.97 + 0.06 * texture(uTexture, big).g;
    // Thin grid lines every 2 units, faded by their screen width so they never shimmer.
    vec2 g = vWorld / 2.0;
    vec2 w = fwidth(g);
    vec2 d = abs(fract(g - 0.5) - 0.5) / max(w, vec2(1e-4));
    float line = 1.0 - min(min(d.x, d.y), 1.0);
    float fade = 1.0 - clamp(max(w.x, w.y) * 3.0, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * ground * (1.0 - 0.05 * line * fade), 1.0);
}
)";

// The sky behind everything: each corner's view ray from the inverse view, so the horizon sits
// where the world's horizon is whatever the camera's tilt.
constexpr const char* kSkyVs = R"(layout(std140) uniform View { mat4 uViewProj; };
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 c = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    mat4 inv = inverse(uViewProj);
    vNear = inv * vec4(c, -1.0, 1.0);
    vFar = inv * vec4(c, 1.0, 1.0);
    gl_Position = vec4(c, 1.0, 1.0);
}
)";

// The divide by w is left to the pixel because the undivided vectors are what varies linearly over
// the triangle. For a unit ray, up is 0 at y = -0.02 and below, and 1 from y = 0.45, about 27
// degrees above the horizon. The haze is strongest at y = 0 and gone at 0.06 on either side.
constexpr const char* kSkyFs = R"(in vec4 vNear;
in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = smoothstep(-0.02, 0.45, ray.y);
    vec3 c = mix(uHorizon, uTop, up);
    c += vec3(0.06) * (1.0 - smoothstep(0.0, 0.06, abs(ray.y)));  // a bright haze on the horizon
    fragColor = vec4(c, 1.0);
}
)";

// One ring mesh serves every size: t picks the radius between the instance's two, so radii 0.9 and
// 1.0 put t = 0.5 at 0.95. An inner radius of 0 closes the hole and makes a disc. The shape lies
// flat at the height of iCenter.
constexpr const char* kFlatVs =
    R"(layout(location=0) in vec3 aRing;   // cos, sin, t (0 inner edge, 1 outer edge)
layout(location=1) in vec3 iCenter;
layout(location=2) in vec2 iRadii;
layout(location=3) in vec4 iColor;
layout(location=4) in vec2 iSoft;   // inner and outer fade widths, in t
layout(std140) uniform View { mat4 uViewProj; };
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

// Fade widths are fractions of the band, not world units: with an inner width of 0.2, t = 0.1 has
// half the alpha. A width of 0 means a hard edge and skips its step. The alpha shows only with
// blending on.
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

// Needs no vertex mesh: the two low bits of gl_VertexID give the corners, 0 to 3 being (-1,-1),
// (1,-1), (-1,1) and (1,1), in triangle strip order. uRight and uUp turn the square to the camera.
// iPosSize.w is half the side, so with unit vectors 0.5 draws a square 1 wide.
constexpr const char* kParticleVs = R"(layout(location=0) in vec4 iPosSize;
layout(location=1) in vec4 iColor;
layout(std140) uniform View { mat4 uViewProj; };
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

// vUv runs from -1 to 1, so d is 1 on the circle that touches the square's sides and about 1.41 at
// its corners. The shape is carried in the alpha, so particles need blending.
constexpr const char* kParticleFs = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv);
    float a = vColor.a * smoothstep(1.0, 0.55, d);
    fragColor = vec4(mix(vColor.rgb, vec3(1.0), 0.35 * smoothstep(0.6, 0.0, d)), a);
}
)";

// Takes positions in pixels from the bottom left, y up: on a screen 1080 wide, x = 540 lands at 0
// and y = 0 at the bottom edge, -1. It uses no View block, which is why Build leaves this program
// out when it binds that block.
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

// The vertex colour tints the atlas texel, and white leaves it as it is. One atlas for all quads
// lets UiPass draw many of them in a single call.
constexpr const char* kUiFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = texture(uAtlas, vUv) * vColor; }
)";

// One source for both hosts: only the version line differs (WebGL 2 also wants a float precision).
#if defined(__EMSCRIPTEN__)
constexpr const char* kShaderPrefix = "#version 300 es\nprecision highp float;\n";
#else
// GLSL wants the version line ahead of all other code, so the sources above carry none and Compile
// puts this one first. The newline at its end keeps the directive apart from the source that
// follows.
constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

// A shader's compile or a program's link: on failure its log is written and the object deleted.
template <class GetIv, class GetLog, class Delete>
bool Succeeded(GLuint id, GLenum status, GetIv getIv, GetLog getLog, Delete del, const char* name,
               const char* failed) {
    // Starts at 0, so a status query that itself fails counts as a failure.
    GLint ok = 0;
    getIv(id, status, &ok);
    if (ok) return true;
    // Zero-filled, so it is a valid empty string even if the driver writes no log.
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    engine::Log::Error(std::string("Shader ") + name + failed + log);
    del(id);
    return false;
}

// Returns the shader, or 0 on failure, with the reason logged and the shader deleted. GL gives no
// shader the name 0, so it can stand for failure.
GLuint Compile(GLenum type, const char* source, const char* name) {
    GLuint s = gl::CreateShader(type);
    const char* sources[] = {kShaderPrefix, source};
    // GL joins the two strings in order. Null lengths mean that both end at their terminating
    // zero.
    gl::ShaderSource(s, 2, sources, nullptr);
    gl::CompileShader(s);
    return Succeeded(s, GL_COMPILE_STATUS, gl::GetShaderiv, gl::GetShaderInfoLog, gl::DeleteShader, name,
                     " does not compile: ")
               ? s
               : 0;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        // A shader that failed is already deleted; only the one that compiled is left to free.
        if (v) gl::DeleteShader(v);
        if (f) gl::DeleteShader(f);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    // An attached shader is only marked for deletion here and goes with its program, so after this
    // the program is the one thing to own.
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    return Succeeded(p, GL_LINK_STATUS, gl::GetProgramiv, gl::GetProgramInfoLog, gl::DeleteProgram, name,
                     " does not link: ")
               ? p
               : 0;
}

}  // namespace

Programs::~Programs() {
    // Without loaded entry points there is no GL function to call.
    if (!GlLoaded()) return;
    state::ForgetAll();  // a later renderer's programs may get the same names
    // After a failed Build some of these are 0 and the rest are real programs, which are freed
    // here.
    for (GLuint p : {lit, ground, flat, particle, ui, model, sky})
        if (p) gl::DeleteProgram(p);
}

// Links every program before checking any, so one start reports all broken shaders. On false the
// programs that did link stay in their members for the destructor.
bool Programs::Build() {
    lit = Link(kLitVs, kColorFs, "lit");
    ground = Link(kGroundVs, kGroundFs, "ground");
    flat = Link(kFlatVs, kFlatFs, "flat");
    particle = Link(kParticleVs, kParticleFs, "particle");
    ui = Link(kUiVs, kUiFs, "ui");
    model = Link(kModelVs, kModelFs, "model");
    sky = Link(kSkyVs, kSkyFs, "sky");
    if (!lit || !ground || !flat || !particle || !ui || !model || !sky) return false;
    // Neither GLSL version used here lets a shader name its block's binding point, so it is set
    // from outside. All six programs then read the one buffer that ViewBlock binds, and a new
    // camera needs one upload instead of six.
    for (GLuint p : {lit, ground, flat, particle, model, sky}) {
        const GLuint block = gl::GetUniformBlockIndex(p, "View");
        if (block != GL_INVALID_INDEX) gl::UniformBlockBinding(p, block, kViewBinding);
    }
    // Locations are fixed by the link, so they are looked up once here. A uniform that the linker
    // dropped gives -1, which the glUniform calls ignore.
    skyTop = gl::GetUniformLocation(sky, "uTop");
    skyHorizon = gl::GetUniformLocation(sky, "uHorizon");
    modelJoints = gl::GetUniformLocation(model, "uJoints");
    modelLight = gl::GetUniformLocation(model, "uLight");
    modelView = gl::GetUniformLocation(model, "uToEye");
    litLight = gl::GetUniformLocation(lit, "uLight");
    groundTexture = gl::GetUniformLocation(ground, "uTexture");
    groundScale = gl::GetUniformLocation(ground, "uScale");
    particleRight = gl::GetUniformLocation(particle, "uRight");
    particleUp = gl::GetUniformLocation(particle, "uUp");
    uiScreen = gl::GetUniformLocation(ui, "uScreen");
    uiAtlas = gl::GetUniformLocation(ui, "uAtlas");
    return true;
}

ViewBlock::~ViewBlock() {
    if (GlLoaded() && buffer_) gl::DeleteBuffers(1, &buffer_);
}

void ViewBlock::Init() {
    gl::GenBuffers(1, &buffer_);
    gl::BindBuffer(GL_UNIFORM_BUFFER, buffer_);
    // Reserves storage without contents; the matrix arrives through Bind.
    gl::BufferData(GL_UNIFORM_BUFFER, sizeof sent_, nullptr, GL_DYNAMIC_DRAW);
}

// Needs viewProj to point to at least as many bytes as sent_ holds, in the column order the
// shaders' mat4 expects.
void ViewBlock::Bind(const float* viewProj) {
    // Bound every frame (unless nobody else draws in the context): another renderer binds its own.
    state::BindUniformBlock(kViewBinding, buffer_);
    // sent_ mirrors what the buffer holds, so a still camera costs no upload. valid_ covers the
    // first call, when nothing has been sent yet. The comparison is by bytes: 0 against -0 counts
    // as a change and merely uploads again.
    if (valid_ && std::memcmp(sent_.data(), viewProj, sizeof sent_) == 0) return;
    std::memcpy(sent_.data(), viewProj, sizeof sent_);
    valid_ = true;
    // Writes to whatever is bound at GL_UNIFORM_BUFFER, so the block has to be bound before this.
    gl::BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof sent_, sent_.data());
}

}  // namespace render::scene
