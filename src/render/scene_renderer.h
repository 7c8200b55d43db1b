// Draws a World: the 3D scene through its main camera, then world-space labels, then every UI
// canvas. It only reads the scene. Everything of one kind (each model) goes in one
// instanced draw, so the number of draw calls stays the same however many crowd members there are.
//
// What the game puts on a MeshRenderer (`mesh`, `variant`, material slots; the object's world
// position, rotation and scale place it):
//   a model of engine::ModelLibrary ("ranger", "plain", "rock", ...): a crowd member, pickup or
//             prop as data/models/ has it (figures about 1.1 units tall at scale 1, feet at the
//             origin, facing +z). Slot 0 tints the model's "team" material; `gear` shows its parts
//             of that merge tier and below. An Animator on the object or a parent picks the clip:
//             "Idle" and "Stop" idle, "Run" run (at the member's ground speed), "Attack" fight,
//             "Cheer" cheer, "Fall" fall, "Merge" the merge pop; each member at its own phase, a
//             cross-fade blended on the GPU. Every model gets a soft dark blob on the ground.
//             A name no model was loaded for is not drawn (one warning).
//   "ring"    flat ring on the ground, outer diameter = scale x (group circle). Slot 0: colour.
//             variant "player": bolder, with a white rim, so the player's crowd is easy to find.
//   "disc"    flat filled disc, diameter = scale x. Slot 0: colour (alpha blends).
//   "zone"    the safe zone: a ring of diameter scale x plus a tint over everything outside it.
//             Slot 0: ring colour, slot 1: outside tint (defaults: red ring, light red tint).
//   "ground"  the ground plane, size scale x by scale z, with a subtle grid. Slot 0: colour.
//   "border"  low walls around a rectangle of scale x by scale z, height scale y. Slot 0: colour.
//   "cube"    unit cube centred on the object. Slot 0: colour.
// Other components drawn:
//   ParticleEffect while playing: a burst by kind "recruit", "merge", "attack", "death" (other
//   kinds: a generic spark burst) in its colour, sized by the object's scale x.
//   Label on an object without a Canvas parent: drawn above the object's world position, facing
//   the screen, fontSize in pixels of a 1920-pixel-high screen (the crowd's power number).
//   Canvas trees: Image (colour; sprite -1 plain, 0 coin, other a rounded panel) and Label (rich
//   text, <sprite=N> as a coin icon) at RectTransform::ScreenRect(), canvases by sort order,
//   each in hierarchy order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace render {

struct FrameStats {
    int drawCalls = 0;
    int figures = 0;
    int decals = 0;
    int particles = 0;
    int uiVertices = 0;
    long long triangles = 0;  // of the models drawn
    // Milliseconds of this renderer's own work: reading the scene and building the instance and UI
    // buffers. GL calls are not in it (with a software driver they also run the vertex work).
    double sceneMs = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL 3.3 core context with loaded entry points. A missing font logs one error
    // and the renderer draws without text; false only when the GL side cannot be set up (the
    // reason is logged). `iconCellsPath`: the UI atlas's icons baked at build time (see UiAtlas).
    bool Init(const std::string& fontPath, const std::string& iconCellsPath = {});

    // One frame into the bound framebuffer of the given size. `overlay`, when not empty, is drawn
    // as text in the bottom-left corner, above the advert strip (the F3 statistics).
    void Render(const engine::World& world, int width, int height, std::string_view overlay = {});
    // The 3D scene is drawn at this fraction of the size and stretched to it; the UI and the
    // overlay stay sharp at full size. 1 (the default) draws straight into the target.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // The context is this renderer's alone (the browser's page): the GL state it leaves at a
    // frame's end is where the next frame starts, and nothing is put back for anyone else.
    void SetSoleContext(bool sole) { sole_ = sole; }
    // Off: sceneMs is not measured (in the browser each clock read is a trip out of WebAssembly).
    void SetSceneTiming(bool on) { timed_ = on; }
    const FrameStats& Stats() const { return stats_; }
    bool HasFont() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    float renderScale_ = 1;
    bool sole_ = false, timed_ = true;
};

}  // namespace render
