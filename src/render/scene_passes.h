// The scene renderer's parts, one per pass of a frame; only the renderer includes this. A frame:
// the camera's view, one walk over the world that hands each behaviour to its pass, the 3D scene
// (meshes, then particles) into the frame or the reduced-size target, then the UI at full size.
// Each pass owns its GL objects and frees them when the entry points were loaded.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/math.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/label_layout.h"
#include "render/meshes.h"
#include "render/ui_atlas.h"
#include "render/ui_batch.h"

namespace engine {
class Behaviour;
class Canvas;
class GameObject;
class Label;
struct GroundLook;
class MeshRenderer;
struct Model;
struct ModelClip;
class ParticleEffect;
class ParticlePool;
class World;
}  // namespace engine

namespace render::scene {

// ---- GL helpers ----------------------------------------------------------------------------

// A renderer that never got a context has nothing to free.
inline bool GlLoaded() {
    return gl::DeleteProgram != nullptr;
}

// Where two byte runs of `n` first and last differ, a word at a time (n when they are equal).
inline size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}
inline size_t LastDifference(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t i = n;
    for (; i >= 8; i -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i - 8, 8);
        std::memcpy(&y, b + i - 8, 8);
        if (x != y) break;
    }
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i == 0 ? n : i - 1;
}

// Where the first of the 8-byte words of two byte runs of `n` that are equal starts (n when none
// is: a tail shorter than a word counts as differing).
inline size_t FirstEqualWord(const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x == y) return i;
    }
    return n;
}

// A vertex buffer refilled every frame. Only the stretches that changed since the last upload are
// sent (nothing for the ground, the walls, props standing still): one call from the first to the
// last changed byte, split where a long run in between stayed the same (a HUD standing still
// between the labels that move). The buffer's storage and the copy kept grow when needed and
// never shrink, so a steady frame allocates nothing.
struct StreamBuffer {
    // Unchanged bytes worth a call of their own (a call costs the page's thread about as much as
    // copying this many): fewer are sent along with the change around them.
    static constexpr size_t kSplitGap = 16384;
    GLuint id = 0;
    std::vector<uint8_t> sent;
    size_t storage = 0;  // bytes the GL buffer holds
    void Upload(const void* data, size_t bytes) {
        const auto* p = static_cast<const uint8_t*>(data);
        if (bytes > storage) {
            storage = std::max(bytes, storage * 3 / 2);
            state::BindArrayBuffer(id);
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(storage), nullptr, GL_DYNAMIC_DRAW);
            sent.clear();
        }
        const size_t kept = std::min(bytes, sent.size());
        size_t first = FirstDifference(sent.data(), p, kept), end = bytes;
        if (bytes <= sent.size()) {  // what lies past the new end is not drawn
            if (first == bytes) {
                sent.resize(bytes);
                return;
            }
            end = LastDifference(sent.data(), p, bytes) + 1;
        }
        sent.resize(bytes);
        // Runs of about kSplitGap unchanged bytes or more (found a word at a time) between first
        // and end, where the old bytes reach, end one call and start the next.
        const size_t compared = std::min(end, kept);
        size_t start = first, i = first;
        while (i < compared) {
            i += FirstEqualWord(sent.data() + i, p + i, compared - i);
            if (i >= compared) break;
            size_t changedTo = i;  // the last changed word may end in unchanged bytes
            while (changedTo > start && sent[changedTo - 1] == p[changedTo - 1]) --changedTo;
            const size_t same = FirstDifference(sent.data() + i, p + i, compared - i);
            if (i + same - changedTo >= kSplitGap) {
                Send(p, start, changedTo);
                start = i + same;
            }
            i += same;
        }
        Send(p, start, end);
    }

private:
    void Send(const uint8_t* p, size_t from, size_t to) {
        if (to <= from) return;
        std::memcpy(sent.data() + from, p + from, to - from);
        state::BindArrayBuffer(id);
        gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from), static_cast<GLsizeiptr>(to - from),
                          p + from);
    }
};

inline void Attrib(GLuint index, int count, size_t stride, size_t offset, bool instanced) {
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                            reinterpret_cast<const void*>(offset));
    gl::VertexAttribDivisor(index, instanced ? 1 : 0);
}

// A stable pseudo-random number in [0, 1) from an id: neighbours out of step, the same every frame.
inline float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// ---- programs ------------------------------------------------------------------------------

// Every program of the scene and the UI, with its uniform locations.
struct Programs {
    GLuint lit = 0, ground = 0, flat = 0, particle = 0, ui = 0, model = 0, sky = 0;
    GLint skyTop = -1, skyHorizon = -1;
    GLint litLight = -1;
    GLint modelJoints = -1, modelLight = -1, modelView = -1;
    GLint groundTexture = -1, groundScale = -1;
    GLint particleRight = -1, particleUp = -1;
    GLint uiScreen = -1, uiAtlas = -1;

    Programs() = default;
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    ~Programs();
    // False when one does not compile or link (the reason is logged).
    bool Build();
};

// The view-projection every scene program reads from one uniform block at this binding: one
// upload a frame instead of one uniform call per program.
constexpr GLuint kViewBinding = 0;

class ViewBlock {
public:
    ViewBlock() = default;
    ViewBlock(const ViewBlock&) = delete;
    ViewBlock& operator=(const ViewBlock&) = delete;
    ~ViewBlock();
    void Init();
    // Bound before the frame's scene draws; the matrix is sent only when it changed.
    void Bind(const float* viewProj);

private:
    GLuint buffer_ = 0;
    std::array<float, 16> sent_{};
    bool valid_ = false;
};

// ---- camera and gathering ------------------------------------------------------------------

// What the camera sees this frame. Without a camera the background stays the last one's.
struct SceneView {
    engine::Matrix4 viewProj;
    engine::Vector3 right{1, 0, 0}, up{0, 1, 0};
    engine::Color background{0.85f, 0.9f, 0.95f, 1};
    double time = 0;  // the world's, for what moves by itself
};

enum class Kind { Other, Mesh, Particles, Pool, Label, Image, Camera };

// The kind of a behaviour by its dynamic type; dynamic_cast runs once per type, not per object.
// Types are found by their address in an open table kept at most half full: a game has many
// behaviour types and a frame asks for each of its behaviours.
class KindCache {
public:
    Kind Of(const engine::Behaviour& b);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    size_t Home(const std::type_info* t) const {
        return (reinterpret_cast<uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ull % slots_.size();
    }
    void Insert(const std::type_info* t, Kind k);

    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t used_ = 0;
};

// The world's main camera (or a default one above the origin) for a framebuffer of this size.
void UpdateView(SceneView& view, const engine::World& world, int width, int height, KindCache& kinds);

// ---- meshes: ground, flat decals, lit cubes and borders, models ----------------------------

struct LitInstance {
    float pos[3];
    float rot[4];
    float scale[3];
    float color[4];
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

// Lit buckets: the cube and the border.
constexpr int kCubeBucket = 0;
constexpr int kBorderBucket = 1;
constexpr int kLitBuckets = 2;

// ---- models: skinned, instanced, one draw per model ----------------------------------------

struct ModelInstance {
    float pos[3];
    float rot[4];
    float scale[3];
    float color[4];
    float anim[4];    // baked frame now, frame faded from, weight of now, gear
    float joints[2];  // the model's first texel in the joint texture, its joints a frame
};

// A model's GPU side: one vertex array of all its materials, its instances read from its own
// stretch of the pass's instance buffer.
struct GpuModel {
    std::shared_ptr<const engine::Model> model;
    const engine::ModelClip* run = nullptr;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    float jointBase = 0;         // texel of its first frame's first joint
    size_t first = 0, room = 0;  // its stretch of the instance buffer, in instances
    std::vector<ModelInstance> pending;
};

// Every model's instances go up in one buffer and every model's baked joints sit in one float
// texture, so a model's draw is a vertex array bound and the draw itself.
class ModelPass {
public:
    ModelPass() = default;
    ModelPass(const ModelPass&) = delete;
    ModelPass& operator=(const ModelPass&) = delete;
    ~ModelPass();

    void Clear();
    // False when no model of that name was loaded (the caller draws something else).
    bool Add(const engine::MeshRenderer& mr, engine::Vector3 p, engine::Vector3 s, double now);
    int Draw(const Programs& programs, const SceneView& view);  // the draw calls made
    int Instances() const;
    long long Triangles() const { return triangles_; }  // drawn in the last Draw

private:
    struct Track {  // a member's run cycle, advanced by its ground speed
        engine::Vector3 last;
        double seen = 0;
        float runSeconds = 0;
        uint32_t generation = 0;  // of the object in this slot; 0: none
    };
    GpuModel* Find(const std::string& name);
    void AddJoints(GpuModel& g);
    void Stage();  // every model's instances into its stretch, the stretches regrown when short
    float RunSeconds(const engine::GameObject& object, engine::Vector3 p, float scale, float phase,
                     const engine::ModelClip* run, double now);

    std::vector<std::unique_ptr<GpuModel>> models_;
    std::unordered_map<std::string, int> byName_;  // -1: no such model
    // The last name asked for and its model: a crowd's members come one after another.
    std::string lastName_;
    GpuModel* lastModel_ = nullptr;
    std::vector<Track> tracks_;  // by the object's slot in its world: no hashing a member a frame
    double lastPrune_ = 0;
    long long triangles_ = 0;
    GLuint joints_ = 0;
    std::vector<float> jointTexels_;  // what joints_ holds, whole rows
    size_t jointsUsed_ = 0;           // texels of it the models take
    StreamBuffer instances_;
    std::vector<ModelInstance> staged_;
};

struct LitMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    StreamBuffer instances;
    std::vector<LitInstance> pending;
};

class MeshPass {
public:
    MeshPass() = default;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    void Init();
    void Clear();
    void Add(const engine::MeshRenderer& mr, double now);
    // Ground, the lit meshes and the models, the sky where they left room, then the flat decals
    // blended; returns the draw calls made.
    int Draw(const Programs& programs, const SceneView& view);
    int Figures() const;
    int Decals() const { return static_cast<int>(flats_.size()); }
    long long Triangles() const { return models_.Triangles(); }

private:
    void InitGround();
    void InitFlats();
    void AddRing(const engine::MeshRenderer& mr, engine::Vector3 p, engine::Vector3 s);
    int DrawFlats(const Programs& programs);
    int DrawLit(const Programs& programs);
    int DrawGrounds(const Programs& programs);
    int DrawSky(const Programs& programs);
    GLuint GroundTexture(const engine::MeshRenderer& mr, engine::Color base);

    std::array<LitMesh, kLitBuckets> lit_;
    ModelPass models_;
    GLuint groundVao_ = 0, groundVbo_ = 0;
    StreamBuffer groundInstances_;
    GLuint skyVao_ = 0;
    GLuint plainGround_ = 0;                               // one white texel: the tint alone
    std::unordered_map<uint64_t, GLuint> groundTextures_;  // built once per look
    GLuint flatVao_ = 0, flatVbo_ = 0;
    GLsizei flatVertexCount_ = 0;
    StreamBuffer flatInstances_;

    // Per-frame gathering, reused.
    std::string lastMesh_;      // the last mesh name added, and whether it is a built-in one
    bool lastBuiltIn_ = false;  // as for ""
    std::vector<GroundInstance> grounds_;
    std::vector<GLuint> groundTexturesNow_;
    const engine::GroundLook* sky_ =
        nullptr;  // the first textured ground's, this frame  // each ground's texture, in step with grounds_
    std::vector<GroundInstance> groundRun_;
    std::vector<FlatInstance> tints_, shadows_, discs_, rings_, zoneRings_, flats_;
};

// ---- particles -----------------------------------------------------------------------------

struct ParticleInstance {
    float posSize[4];
    float color[4];
};

// Camera-facing soft dots, blended and not hiding each other.
class ParticlePass {
public:
    ParticlePass() = default;
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    void Init();
    void Clear() { particles_.clear(); }
    void Add(const engine::ParticleEffect& fx);                 // a playing effect
    void AddPool(const engine::ParticlePool& pool);             // every live particle, fading out
    int Draw(const Programs& programs, const SceneView& view);  // the draw calls made
    int Count() const { return static_cast<int>(particles_.size()); }

private:
    GLuint vao_ = 0;
    StreamBuffer instances_;
    std::vector<ParticleInstance> particles_;
};

// ---- UI ------------------------------------------------------------------------------------

// World-space labels, the canvases and the statistics overlay: one batch, one draw, full size.
class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    void Init(const std::string& fontPath, const std::string& iconCellsPath);
    bool HasFont() const { return atlas_.HasFont(); }
    void Clear();
    void AddWorldLabel(const engine::Label& label) { worldLabels_.push_back(&label); }
    void AddCanvas(const engine::Canvas& canvas);  // each canvas once
    void Build(const SceneView& view, int width, int height, std::string_view overlay);
    int Draw(const Programs& programs, int width, int height);  // the draw calls made
    int VertexCount() const { return static_cast<int>(batch_.Vertices().size()); }

private:
    // World labels never drawn smaller than at this fraction of their size on a 1920-pixel-high screen.
    static constexpr float kMinWorldLabelScale = 0.5f;
    struct DrawnLabel {
        const engine::Label* label;
        float px;
    };
    void AddWorldLabels(const SceneView& view, int width, int height, float screenScale);
    void AddTree(const engine::GameObject& object, float scale);
    void AddOverlay(std::string_view overlay, float screenScale);

    UiAtlas atlas_;
    UiBatch batch_{atlas_};
    GLuint vao_ = 0;
    StreamBuffer vertices_;
    // Every quad's two triangles, for as many quads as the largest frame had.
    GLuint indices_ = 0;
    size_t indexedQuads_ = 0;
    // The batch holds the canvases first and the world labels after (from this quad), so that a
    // frame whose canvases stand still sends only the labels; the labels are still drawn first.
    size_t labelsFrom_ = 0;
    GLuint atlasTexture_ = 0;
    std::vector<const engine::Label*> worldLabels_;
    std::vector<const engine::Canvas*> canvases_;
    // Per-frame label layout, reused.
    LabelLayout layout_;
    std::vector<LayoutLabel> layoutLabels_;
    std::vector<DrawnLabel> drawn_;
    std::vector<engine::Rect> obstacles_;
    float screenArea_ = 0;  // this frame's, in pixels
};

// ---- reduced-size scene target -------------------------------------------------------------

// Made on first use and when the size changes; where it is not supported, it is not tried again.
class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Below scale 1 the scene goes to its own smaller target (bound, with its viewport, when this
    // returns true); End stretches it over the whole frame and binds the frame's target again.
    bool Begin(int width, int height, float scale);
    void End(int width, int height);

private:
    bool Ensure(int w, int h);
    void Free();

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
    GLint returnTarget_ = 0;
};

}  // namespace render::scene
