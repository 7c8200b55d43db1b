/*
 * Turns a world into one frame in a fixed order. Render has UpdateView fill the view, then Gather
 * sorts the enabled behaviours into the mesh, particle and UI passes and shifts the view by any
 * shake. The UI is batched next, because its world labels are projected with that shifted view.
 * Only then is anything drawn: the 3D scene, perhaps through the smaller target, and the UI over
 * it at full size. KindCache serves both UpdateView and Gather, and Impl keeps the passes and the
 * view from frame to frame.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <chrono>

#include "engine/mesh_renderer.h"
#include "engine/particle_effect.h"
#include "engine/particle_pool.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "render/gl_state.h"
#include "render/scene_passes.h"

namespace render {
namespace state = scene::state;

namespace scene {

// Open addressing with linear probing. The table is kept at most half full, so the probe loops
// here and in Of always meet an empty slot and end. Duplicates are not looked for: Of inserts only
// after a miss. Growth doubles the size, so slots_ must not start empty.
void KindCache::Insert(const std::type_info* t, Kind k) {
    // With 8 slots the fourth type still fits (2 * 4 = 8), while the fifth (2 * 5 = 10) doubles
    // the table to 16 first.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        // The nested Insert calls count every entry again. They cannot grow the table a second
        // time, as the old entries fill at most a quarter of it.
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) Insert(s.type, s.kind);
    }
    // Looked up after the growth, since t needs its place in the table as it now stands.
    size_t i = Home(t);
    while (slots_[i].type) i = (i + 1) % slots_.size();
    slots_[i] = {t, k};
    ++used_;
}

// Runs the chain of dynamic_casts once per concrete type and answers from the table afterwards.
// The first cast that fits wins, so the order decides for a type that would match several.
Kind KindCache::Of(const engine::Behaviour& b) {
    const std::type_info* t = &typeid(b);
    for (size_t i = Home(t); slots_[i].type; i = (i + 1) % slots_.size())
        if (slots_[i].type == t) return slots_[i].kind;
    Kind k = Kind::Other;
    if (dynamic_cast<const engine::MeshRenderer*>(&b))
        k = Kind::Mesh;
    else if (dynamic_cast<const engine::ParticleEffect*>(&b))
        k = Kind::Particles;
    else if (dynamic_cast<const engine::ParticlePool*>(&b))
        k = Kind::Pool;
    else if (dynamic_cast<const engine::Label*>(&b))
        k = Kind::Label;
    else if (dynamic_cast<const engine::Image*>(&b))
        k = Kind::Image;
    else if (dynamic_cast<const engine::Camera*>(&b))
        k = Kind::Camera;
    // Kind::Other is stored too, so types the renderer does not draw also skip the casts next
    // time.
    Insert(t, k);
    return k;
}

}  // namespace scene

struct SceneRenderer::Impl {
    scene::Programs programs;
    scene::ViewBlock viewBlock;
    scene::MeshPass meshes;
    scene::ParticlePass particles;
    scene::UiPass ui;
    scene::SceneTarget target;
    scene::KindCache kinds;
    scene::SceneView view;

    bool Init(const std::string& fontPath, const std::string& iconCellsPath) {
        // Programs come first, as they are the one step that can fail; on false no pass has been
        // set up.
        if (!programs.Build()) return false;
        viewBlock.Init();
        meshes.Init();
        particles.Init();
        ui.Init(fontPath, iconCellsPath);
        return true;
    }
    // One walk over the world hands every enabled behaviour to the pass that draws it.
    void Gather(const engine::World& world);
    // The 3D scene, through the reduced-size target below scale 1; returns the draw calls made.
    int DrawScene(int width, int height, float renderScale, bool sole);
};

void SceneRenderer::Impl::Gather(const engine::World& world) {
    meshes.Clear();
    particles.Clear();
    ui.Clear();
    const double now = world.Time().time;
    view.time = now;
    engine::Vector3 shake{};
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        scene::Kind kind = kinds.Of(b);
        // Kinds that are not drawn leave before the activity check.
        if (kind == scene::Kind::Other || kind == scene::Kind::Camera) return;
        if (!b.IsActiveAndEnabled()) return;
        switch (kind) {
            case scene::Kind::Mesh:
                meshes.Add(static_cast<const engine::MeshRenderer&>(b), now);
                break;
            case scene::Kind::Particles: {
                auto& fx = static_cast<const engine::ParticleEffect&>(b);
                if (fx.IsPlaying()) particles.Add(fx);
                break;
            }
            case scene::Kind::Pool: {
                auto& pool = static_cast<const engine::ParticlePool&>(b);
                particles.AddPool(pool);
                // Shakes of several pools add up.
                shake += pool.ShakeOffset();
                break;
            }
            case scene::Kind::Label:
            case scene::Kind::Image: {
                // Each label or image under a canvas hands in that canvas, and AddCanvas drops
                // repeats: ten labels on one canvas leave one entry. The canvas tree is walked
                // later, in Build. Without a canvas a label becomes a world label and an image is
                // not drawn.
                const engine::Canvas* canvas = b.GetGameObject().GetComponentInParent<engine::Canvas>();
                if (canvas)
                    ui.AddCanvas(*canvas);
                else if (kind == scene::Kind::Label)
                    ui.AddWorldLabel(static_cast<const engine::Label&>(b));
                break;
            }
            default:
                break;
        }
    });
    // The shake moves only the drawn view: the world is shifted against the camera.
    if (shake.SqrMagnitude() > 0) {
        engine::Matrix4 t;
        t.m[0] = t.m[5] = t.m[10] = t.m[15] = 1;
        t.m[12] = -shake.x;
        t.m[13] = -shake.y;
        t.m[14] = -shake.z;
        // Multiplied on the right, the translation acts on world points before the view does: a
        // shake of 0.1 in x moves them by -0.1, as if the camera had moved by +0.1.
        view.viewProj = engine::Matrix4::Multiply(view.viewProj, t);
    }
}

int SceneRenderer::Impl::DrawScene(int width, int height, float renderScale, bool sole) {
    state::BeginFrame(this, sole);
    const bool reduced = target.Begin(width, height, renderScale);
    if (!reduced) state::Viewport(0, 0, width, height);
    state::ClearColor(view.background.r, view.background.g, view.background.b, 1);
    // glClear obeys the depth mask, so with depth writes off the old depths would survive the
    // clear.
    state::DepthMask(true);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    state::DepthTest(true);
    // LEQUAL lets a fragment at the cleared depth of 1 pass, which is where kSkyVs puts the sky.
    state::DepthFunc(GL_LEQUAL);
    // Alpha has its own factors so that an opaque target stays opaque: 0.4 drawn over 1 gives 0.4
    // + 0.6 = 1, where the colour factors would give 0.16 + 0.6 = 0.76.
    state::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    viewBlock.Bind(view.viewProj.m);
    int draws = meshes.Draw(programs, view);
    draws += particles.Draw(programs, view);
    if (reduced) {
        target.End(width, height);
        ++draws;  // the stretch
    }
    return draws;
}

void SceneRenderer::SetRenderScale(float scale) {
    // Only NaN differs from itself, and clamp would let it through, so it becomes 1. Otherwise 0.1
    // becomes 0.25 and 2 becomes 1.
    renderScale_ = scale == scale ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr can delete Impl only where its type is complete.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(const std::string& fontPath, const std::string& iconCellsPath) {
    return impl_->Init(fontPath, iconCellsPath);
}
bool SceneRenderer::HasFont() const {
    return impl_->ui.HasFont();
}

void SceneRenderer::Render(const engine::World& world, int width, int height, std::string_view overlay) {
    Impl& d = *impl_;
    // A size of zero would end up as a divisor in the UI shader.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Everything read from the scene before the first GL call: two clock reads a frame (each a
    // trip out of WebAssembly in the browser) time all of the renderer's own work.
    const auto t0 = timed_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    scene::UpdateView(d.view, world, width, height, d.kinds);
    d.Gather(world);
    d.ui.Build(d.view, width, height, overlay);
    // With timing off, sceneMs keeps the last value measured.
    if (timed_)
        stats_.sceneMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    int drawCalls = d.DrawScene(width, height, renderScale_, sole_);
    drawCalls += d.ui.Draw(d.programs, width, height);
    if (!sole_) {  // left as the frame found them, for whoever draws or reads next
        state::Blend(false);
        state::DepthTest(true);
        state::BindVertexArray(0);
    }

    stats_.drawCalls = drawCalls;
    stats_.figures = d.meshes.Figures();
    stats_.decals = d.meshes.Decals();
    stats_.triangles = d.meshes.Triangles();
    stats_.particles = d.particles.Count();
    stats_.uiVertices = d.ui.VertexCount();
}

}  // namespace render
