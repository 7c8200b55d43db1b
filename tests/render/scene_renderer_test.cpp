// Draws real frames with SDL's offscreen driver (Mesa llvmpipe) and reads the pixels back.
#include "render/scene_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "crowd/characters_inside_controller.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/model.h"
#include "engine/particle_effect.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "platform/desktop/gl_window.h"
#include "platform/desktop/window_host.h"
#include "render/gl.h"
#include "render/ui_atlas.h"
#include "support/temp_dir.h"

namespace {

using engine::Material;
using engine::Vector3;

// Checks the scene renderer by what reaches the screen: a test fills a World, draws it offscreen
// at 270 by 480 and counts pixels of a colour in chosen rectangles, or compares frame statistics
// and GL call counts. The fixture owns the window and one pixel buffer that each Draw overwrites;
// the tests make their own SceneRenderer once the window exists and call Init before drawing.
// Figures are strong red or blue on pale surroundings, so simple channel comparisons tell them
// apart. The screenshot tests at the end work without the fixture and look at the exit code, the
// hook counts and the written file.
constexpr int kW = 270, kH = 480;

const Material kRed{"Red", {0.95f, 0.1f, 0.1f, 1}};
const Material kBlue{"Blue", {0.1f, 0.2f, 0.95f, 1}};
const Material kGround{"Ground", {0.92f, 0.92f, 0.9f, 1}};

struct Pixel {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("THRONG_ASSETS");
        engine::Assets assets(env ? env : "data");
        for (const char* name : {"plain", "ranger", "sprout", "shade", "tumble", "lanky"})
            engine::ModelLibrary::Shared().Load(assets, name);
        desktop::WindowConfig config;
        config.width = kW;
        config.height = kH;
        config.offscreen = true;
        config.resizable = false;
        std::string error;
        window_ = desktop::GlWindow::Create(config, error);
        ASSERT_TRUE(window_) << error;
        // The tests mix kW and kH with width_ and height_, which is right only while the drawable
        // is exactly the size asked for.
        window_->DrawableSize(width_, height_);
        ASSERT_EQ(width_, kW);
        ASSERT_EQ(height_, kH);
    }
    // The renderers are locals of the test bodies, so they are already destroyed when the window
    // goes.
    void TearDown() override { window_.reset(); }

    // A camera above and behind the origin, looking at it: the origin is the middle of the screen.
    static void AddCamera(engine::World& world, Vector3 pos = {0, 10, -8}) {
        auto& cam = world.CreateObject("Camera");
        auto& c = cam.AddComponent<engine::Camera>();
        c.fieldOfView = 50;
        c.background = {0.8f, 0.9f, 1.0f, 1};
        cam.GetTransform().SetPosition(pos);
        cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(Vector3{} - pos));
    }
    // Returns the object rather than the mesh renderer, so that a caller can put an Animator
    // beside the mesh.
    static engine::GameObject& AddMesh(engine::World& world, const char* mesh, const Material* m, Vector3 pos,
                                       float scale, std::string variant = {}) {
        auto& o = world.CreateObject(mesh);
        o.GetTransform().SetPosition(pos);
        o.GetTransform().SetLocalScale({scale, scale, scale});
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = mesh;
        mr.variant = std::move(variant);
        mr.SetMaterials({m});
        return o;
    }

    // Gives the world the same size as the picture, then leaves the result in pixels_ for At and
    // Count. A test that needs an earlier picture later has to copy it first.
    void Draw(render::SceneRenderer& r, engine::World& world) {
        world.SetScreenSize(width_, height_);
        r.Render(world, width_, height_);
        window_->ReadPixels(width_, height_, pixels_);
    }
    // Pixel at (x, y) from the top-left corner.
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The right and bottom bounds are exclusive. Nothing is clipped, so the rectangle must lie
    // inside the frame.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    // Compares channels with each other, so a shaded red such as (120, 20, 20) still counts while
    // the pale ground, with nearly equal channels, does not.
    static bool Reddish(Pixel p) { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; }
    // Green needs to be only 40 below blue, as the blue material has some green in it. The
    // background is bright in blue too, but its red is far above half of that.
    static bool Bluish(Pixel p) { return p.b > 90 && p.b > 2 * p.r && p.b > p.g + 40; }

    std::unique_ptr<desktop::GlWindow> window_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

TEST_F(RenderTest, FigureIsDrawnInItsCrowdColourWhereItStands) {
    engine::World world;
    AddCamera(world);
    AddMesh(world, "ground", &kGround, {}, 40);
    AddMesh(world, "plain", &kRed, {0, 0, 0}, 3);
    AddMesh(world, "sprout", &kBlue, {2.2f, 0, 0}, 2);
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    Draw(r, world);

    // The red figure stands at the middle of the screen and rises above it.
    const int cx = width_ / 2, cy = height_ / 2;
    // The patch has 24 * 60 = 1440 pixels, so the figure has to fill only a small part of it.
    EXPECT_GT(Count(cx - 12, cy - 60, cx + 12, cy, Reddish), 100);
    EXPECT_EQ(Count(0, 0, width_, height_, Bluish) > 0, true);
    // World +x is the screen's right: the blue figure is right of the middle, none on the left.
    EXPECT_GT(Count(cx + 20, 0, width_, height_, Bluish), 100);
    EXPECT_EQ(Count(0, 0, cx, height_, Bluish), 0);
    // Far from both, the light ground.
    Pixel corner = At(10, height_ - 10);
    EXPECT_GT(corner.r, 180);
    EXPECT_GT(corner.g, 180);
    // The feet are at the middle of the screen and the body goes up from there, so no red may
    // appear in the lowest 60 rows.
    EXPECT_EQ(Count(0, height_ - 60, width_, height_, Reddish), 0);
}

TEST_F(RenderTest, RingAndZoneAreDrawnOnTheGround) {
    engine::World world;
    // The small z offset keeps the view direction from being parallel to the up axis, where the
    // camera's heading would be undefined.
    AddCamera(world, {0, 14, -0.01f});  // nearly straight down
    AddMesh(world, "ground", &kGround, {}, 60);
    AddMesh(world, "ring", &kBlue, {}, 6);  // radius 3
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    Draw(r, world);
    const int cx = width_ / 2, cy = height_ / 2;
    // Inside the ring: ground; on the ring (radius 3 of ~6.5 visible half-width): blue.
    EXPECT_FALSE(Bluish(At(cx, cy)));
    // Each strip is six rows high and runs from 20 pixels beside the centre to the screen edge, so
    // it crosses the band of the ring without depending on the exact pixel radius.
    EXPECT_GT(Count(0, cy - 3, cx - 20, cy + 3, Bluish), 5);
    EXPECT_GT(Count(cx + 20, cy - 3, width_, cy + 3, Bluish), 5);
}

// The game's own match: every crowd grown by many members still takes the same draws.
TEST_F(RenderTest, DrawCallsDoNotGrowWithMembers) {
    test_support::TempDir dir;
    AppOptions options;
    // The session gets a temporary directory of its own as its data directory.
    options.dataDir = dir.Path();
    options.screenshot = dir / "unused.png";  // as build/throng --screenshot: no advert window, no gestures
    std::unique_ptr<GameSession> session = GameSession::Load(options, std::cerr);
    ASSERT_TRUE(session);
    // Declared after the session, so the world is destroyed first, while the session that set it
    // up still exists.
    engine::World world;
    world.SetScreenSize(width_, height_);
    ASSERT_TRUE(session->Start(world, std::cerr));
    engine::FixedStepDriver driver(world);
    // The stage manager is looked up only after these frames, and gameplay is started before the
    // crowds are collected.
    driver.Frames(2);
    ASSERT_NE(GameManager::StageManager(), nullptr);
    GameManager::StageManager()->StartGameplay();
    driver.Frames(30);
    std::vector<CharactersInsideController*> crowds;
    // The pointers are collected once and used again by both calls of grow, so the crowds must
    // live through the frames stepped between.
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        if (auto* c = dynamic_cast<CharactersInsideController*>(&b)) crowds.push_back(c);
    });
    ASSERT_GE(crowds.size(), 2u);

    // One-point gains: that many members, not a few big ones; each gain also bursts, so both
    // frames have particles.
    auto grow = [&](int members) {
        for (CharactersInsideController* c : crowds)
            for (int i = 0; i < members; ++i) c->AddCharacters(1);
        // The step lets the world take in the new members and their bursts before the next
        // picture.
        driver.Frames(1);
    };
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    // A gain of one before the first picture gives it bursts as well; otherwise the particles
    // alone could make the draw counts differ.
    grow(1);
    Draw(r, world);
    const render::FrameStats before = r.Stats();
    constexpr int kAdded = 150;
    grow(kAdded);
    Draw(r, world);
    const render::FrameStats after = r.Stats();
    ASSERT_GT(before.particles, 0);
    // With two crowds this asks for at least 300 more figures. It is a lower bound because the
    // match itself goes on during the step.
    EXPECT_GE(after.figures, before.figures + kAdded * static_cast<int>(crowds.size()));
    EXPECT_EQ(after.drawCalls, before.drawCalls);
    EXPECT_LE(after.drawCalls, 60);

    // Every GL call of a match frame: each pass sets only the state that changed, and what did not
    // move since the last frame (ground, walls, the UI) is not sent again. Drawn again unchanged, the
    // frame sends no instance data at all and gives the same pixels.
    auto count = [&] {
        // Counting is on only around Render. That is why this does not use Draw, whose ReadPixels
        // would come on top of the renderer's own calls.
        gl::CountCalls(true);
        r.Render(world, width_, height_);
        const long long calls = gl::CallCount();
        gl::CountCalls(false);
        window_->ReadPixels(width_, height_, pixels_);
        return calls;
    };
    // One step moves the match, so the first count includes sending what changed. The second
    // follows with no step between, so the world is the same.
    driver.Frames(1);
    const long long moving = count();
    // A copy, because the second count reads its picture into the same buffer.
    const std::vector<uint8_t> drawn = pixels_;
    const long long still = count();
    EXPECT_LE(moving, 70) << "GL calls in a match frame";
    // Sending nothing new must save at least 10 calls: if the moving frame took 60, the repeated
    // one may take 50.
    EXPECT_LE(still, moving - 10);
    EXPECT_EQ(pixels_, drawn);
}

TEST_F(RenderTest, MissingFontGivesOneErrorAndStillDraws) {
    engine::World world;
    AddCamera(world);
    AddMesh(world, "ground", &kGround, {}, 40);
    AddMesh(world, "plain", &kRed, {}, 3);
    auto& label = world.CreateObject("Power");
    label.GetTransform().SetPosition({0, 4, 0});
    // The text gives both frames something that needs the font, so the error count below also
    // covers drawing a label without one.
    label.AddComponent<engine::Label>().text = "42";
    render::SceneRenderer r;
    // Has to exist before Init, since the error is logged there.
    engine::LogCapture log;
    // Init succeeds without the font: a missing font costs only the text, and HasFont reports it.
    ASSERT_TRUE(r.Init("/nonexistent/NoSuchFont.ttf"));
    EXPECT_FALSE(r.HasFont());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
    Draw(r, world);
    Draw(r, world);
    // Two frames with a label add no further message, so the error is not repeated per frame.
    EXPECT_EQ(log.Errors().size(), 1u);
    const int cx = width_ / 2, cy = height_ / 2;
    EXPECT_GT(Count(cx - 12, cy - 60, cx + 12, cy, Reddish), 100);
}

TEST_F(RenderTest, WorldLabelIsDrawnAboveItsObject) {
    engine::World world;
    AddCamera(world);
    AddMesh(world, "ground", &kGround, {}, 40);
    auto& label = world.CreateObject("Power");
    label.GetTransform().SetPosition({0, 0, 0});
    auto& l = label.AddComponent<engine::Label>();
    l.text = "888";
    l.fontSize = 160;
    // Blue on the pale ground, so that Bluish finds the digits.
    l.color = {0.1f, 0.2f, 0.95f, 1};
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    Draw(r, world);
    const int cx = width_ / 2, cy = height_ / 2;
    EXPECT_GT(Count(cx - 40, cy - 20, cx + 40, cy + 20, Bluish), 30);
    // The label's object projects to the centre, so nothing blue may appear further than 60 rows
    // above it.
    EXPECT_EQ(Count(0, 0, width_, cy - 60, Bluish), 0);
}

TEST_F(RenderTest, PlayingEffectDrawsParticles) {
    engine::World world;
    AddCamera(world);
    auto& o = world.CreateObject("Burst");
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.kind = "merge";
    fx.looping = true;
    fx.color = {0.1f, 0.2f, 0.95f, 1};
    // The world is not stepped before the picture, so the effect must already have particles at
    // the moment it starts playing.
    fx.Play();
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    Draw(r, world);
    EXPECT_GT(r.Stats().particles, 0);
    EXPECT_GT(Count(0, 0, width_, height_, Bluish), 10);
    // The particles must go at once: no time passes between Stop and the next picture, and the
    // effect is set to loop, so they would not run out by themselves.
    fx.Stop();
    Draw(r, world);
    EXPECT_EQ(r.Stats().particles, 0);
    EXPECT_EQ(Count(0, 0, width_, height_, Bluish), 0);
}

TEST_F(RenderTest, EveryFigureKindDraws) {
    // One renderer draws all 36 pairs of skin and state, each in a fresh world, so nothing it
    // keeps from one world may spoil the next.
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    for (const char* skin : {"plain", "ranger", "sprout", "shade", "tumble", "lanky"}) {
        for (const char* state : {"Idle", "Run", "Attack", "Cheer", "Fall", "Merge"}) {
            engine::World world;
            AddCamera(world);
            auto& f = AddMesh(world, skin, &kRed, {}, 3);
            // A fade of zero seconds switches at once, so the picture shows this state alone and
            // not a mix with the starting one.
            f.AddComponent<engine::Animator>().CrossFade(state, 0);
            world.Step(0.3f);
            Draw(r, world);
            EXPECT_GT(Count(0, 0, width_, height_, Reddish), 200) << skin << " " << state;
        }
    }
}

// Seen from the side, a cheering figure reaches higher than a standing one (arms up, hopping).
TEST_F(RenderTest, CheerRaisesTheArms) {
    auto top = [&](const char* state) {
        engine::World world;
        AddCamera(world, {0, 1.2f, -9});
        auto& f = AddMesh(world, "plain", &kRed, {0, 0, 0}, 4);
        f.AddComponent<engine::Animator>().CrossFade(state, 0);
        world.Step(0.5f);
        render::SceneRenderer r;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // lambda returns an int.
        EXPECT_TRUE(r.Init(render::kDefaultFontPath));
        Draw(r, world);
        // Scans down from the top and returns the first row with any red, so a smaller number
        // means a higher figure. With no red at all the result is height_, one past the last row.
        for (int y = 0; y < height_; ++y)
            if (Count(0, y, width_, y + 1, Reddish) > 0) return y;
        return height_;
    };
    const int idle = top("Idle"), stop = top("Stop"), cheer = top("Cheer");
    // With the idle figure's top at row 150, the cheering one's must be at row 139 or above.
    EXPECT_LT(cheer, idle - 10) << "rows from the top";
    // Rules out an idle figure that was not drawn: its result of 480 would let the comparison
    // above pass for nearly any cheer.
    EXPECT_LT(idle, height_);
    EXPECT_NEAR(stop, idle, 6) << "a stopped figure stands like an idle one";
}

// Mid-fade a figure is drawn between its two poses: from standing still to cheering, the first
// frame of the fade is the still figure, the end of it the cheering one, the middle neither.
TEST_F(RenderTest, CrossFadeBlendsThePoses) {
    // A step of 1/16 s and a fade of 1/4 s are exact in binary, so two steps give a weight of
    // 0.125 / 0.25 = 0.5 and four give exactly 1.
    constexpr float kStep = 1.0f / 16.0f, kFade = 4 * kStep;  // exact sums
    struct Scene {
        engine::World world;
        engine::Animator* animator = nullptr;
    };
    // Brings each scene to the same pose at the same time, half a second into "Stop", so that
    // later differences come only from the cross-fades.
    auto make = [&](Scene& s) {
        AddCamera(s.world, {0, 1.2f, -9});
        auto& f = AddMesh(s.world, "plain", &kRed, {0, 0, 0}, 4);
        s.animator = &f.AddComponent<engine::Animator>();
        s.animator->CrossFade("Stop", 0);
        s.world.Step(0.5f);
    };
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    // Returns a copy, since the next picture overwrites pixels_. All scenes go through the same
    // renderer and can be compared byte for byte.
    auto frame = [&](engine::World& world) {
        Draw(r, world);
        return pixels_;
    };
    // Counts pixels that differ in red, green or blue by any amount; alpha is left out.
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
        return n;
    };
    Scene still, cheer, fade;
    make(still);
    make(cheer);
    make(fade);
    // Both cheers start at the same world time, so their clips stay in step. The equality at the
    // end depends on that: only the fade length differs.
    cheer.animator->CrossFade("Cheer", 0);
    fade.animator->CrossFade("Cheer", kFade);

    const std::vector<uint8_t> stillFrame = frame(still.world);
    EXPECT_EQ(differing(frame(fade.world), stillFrame), 0) << "weight 0 is the pose faded from";
    // All three worlds take the same steps, which keeps their clocks equal for the comparisons.
    for (Scene* s : {&still, &cheer, &fade}) s->world.Step(2 * kStep);
    ASSERT_FLOAT_EQ(fade.animator->BlendWeight(), 0.5f);
    const std::vector<uint8_t> midStill = frame(still.world), midCheer = frame(cheer.world);
    const std::vector<uint8_t> mid = frame(fade.world);
    // The blended figure must differ from both ends, so a renderer that merely switched clips
    // halfway would fail one of the two checks.
    EXPECT_GT(differing(mid, midStill), 150);
    EXPECT_GT(differing(mid, midCheer), 150);
    for (Scene* s : {&still, &cheer, &fade}) s->world.Step(2 * kStep);
    ASSERT_EQ(fade.animator->BlendWeight(), 1);
    const std::vector<uint8_t> endCheer = frame(cheer.world);
    // Identical pixels also mean that nothing of the pose faded from is left once the weight is 1.
    EXPECT_EQ(differing(frame(fade.world), endCheer), 0) << "weight 1 is the pose faded to";
    EXPECT_GT(differing(endCheer, midCheer), 150) << "the cheer moves on while it fades in";
}

TEST_F(RenderTest, CanvasImagesAndLabelsAreDrawnWhereTheirRectsAre) {
    engine::World world;
    world.SetScreenSize(width_, height_);
    AddCamera(world);
    auto& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetReferenceHeight(static_cast<float>(kH));  // one UI unit per pixel
    canvasObject.AddComponent<engine::RectTransform>();
    auto& panel = world.CreateObject("Panel", &canvasObject.GetTransform());
    auto& rt = panel.AddComponent<engine::RectTransform>();
    // Anchors and pivot in the lower left corner make anchoredPosition the panel's own lower left
    // corner, counted from that of the screen.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {20, 30};
    rt.sizeDelta = {100, 60};
    panel.AddComponent<engine::Image>().color = {0.1f, 0.2f, 0.95f, 1};
    auto& text = world.CreateObject("Text", &panel.GetTransform());
    auto& trt = text.AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with no size of its own stretch the text over the whole panel.
    trt.anchorMin = {0, 0};
    trt.anchorMax = {1, 1};
    trt.sizeDelta = {0, 0};
    auto& label = text.AddComponent<engine::Label>();
    // A sprite tag instead of letters: the label draws the coin that is looked for below.
    label.text = "<sprite=0>";
    label.fontSize = 50;
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    Draw(r, world);
    // The panel covers x 20..120, y 30..90 from the bottom: rows from the top are kH-90..kH-30.
    EXPECT_TRUE(Bluish(At(25, kH - 35)));
    // The sampled points lie five pixels inside or outside the panel's edges, so the exact edge
    // pixel does not matter here.
    EXPECT_TRUE(Bluish(At(115, kH - 85)));
    EXPECT_FALSE(Bluish(At(15, kH - 35)));
    EXPECT_FALSE(Bluish(At(125, kH - 85)));
    // The coin in its middle is gold.
    Pixel coin = At(70, kH - 60);
    EXPECT_GT(coin.r, 180);
    EXPECT_GT(coin.g, 120);
    EXPECT_LT(coin.b, 100);
}

// At a reduced render scale the scene is drawn smaller and stretched; the UI stays pixel-exact.
TEST_F(RenderTest, ReducedRenderScaleKeepsTheSceneInPlaceAndTheUiSharp) {
    engine::World world;
    world.SetScreenSize(width_, height_);
    AddCamera(world);
    AddMesh(world, "ground", &kGround, {}, 40);
    AddMesh(world, "plain", &kRed, {0, 0, 0}, 3);
    auto& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>().SetReferenceHeight(static_cast<float>(kH));
    canvasObject.AddComponent<engine::RectTransform>();
    auto& panel = world.CreateObject("Panel", &canvasObject.GetTransform());
    auto& rt = panel.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {21, 31};
    rt.sizeDelta = {101, 61};
    panel.AddComponent<engine::Image>().color = {0.1f, 0.2f, 0.95f, 1};
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    // The same renderer goes through all the scales, so it must cope with a change between frames.
    // At 0.5 the scene is 135 by 240 pixels.
    for (float scale : {1.0f, 0.5f, 0.3f}) {
        r.SetRenderScale(scale);
        Draw(r, world);
        const int cx = width_ / 2, cy = height_ / 2;
        // The same patch and bounds at each scale: the enlarged scene has to cover the same part
        // of the screen as the full one.
        EXPECT_GT(Count(cx - 12, cy - 60, cx + 12, cy, Reddish), 100) << "scale " << scale;
        EXPECT_EQ(Count(0, height_ - 60, width_, height_, Reddish), 0) << "scale " << scale;
        // Odd panel edges, which a half-size picture could not place: x 21..122, y 31..92 from the bottom.
        for (int y : {kH - 33, kH - 60, kH - 91}) {
            // Exact to the pixel: the panel starts at 21 and is 101 wide, so 21 and 121 are its
            // first and last columns, and 20 and 122 lie just outside.
            EXPECT_TRUE(Bluish(At(21, y))) << "scale " << scale << " y " << y;
            EXPECT_FALSE(Bluish(At(20, y))) << "scale " << scale << " y " << y;
            EXPECT_TRUE(Bluish(At(121, y))) << "scale " << scale << " y " << y;
            EXPECT_FALSE(Bluish(At(122, y))) << "scale " << scale << " y " << y;
        }
    }
}

// A label scaled to nothing (a pop-up before it pops) draws nothing, though its font size stays.
TEST_F(RenderTest, LabelScaledToZeroIsNotDrawn) {
    engine::World world;
    world.SetScreenSize(width_, height_);
    AddCamera(world);
    auto& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>().SetReferenceHeight(static_cast<float>(kH));
    canvasObject.AddComponent<engine::RectTransform>();
    auto& popup = world.CreateObject("Popup", &canvasObject.GetTransform());
    engine::AddRect(popup, {0, 0}, {0, 0}, {70, 60}, {120, 80});
    auto& label = popup.AddComponent<engine::Label>();
    label.text = "<sprite=0>";
    label.fontSize = 60;
    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    // Draws again on each call, so it sees a change made to the pop-up in between. Where the coin
    // is missing, the pale background fails the blue limit.
    auto coinAt = [&] {
        Draw(r, world);
        Pixel p = At(70, kH - 60);
        return p.r > 180 && p.g > 120 && p.b < 100;
    };
    // Shows that the coin is there at full scale; without this the check after scaling could pass
    // for a label that never draws.
    EXPECT_TRUE(coinAt());
    popup.GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(coinAt());
}

}  // namespace

// The entry point as build/throng uses it, in its own process state (it makes its own context).
TEST(ScreenshotTest, WritesAPngOfTheRenderedScene) {
    test_support::TempDir dir;
    AppOptions options;
    options.screenshot = dir / "shot.png";
    options.dataDir = dir.Path();
    std::unique_ptr<GameSession> session = GameSession::Load(options, std::cerr);
    ASSERT_TRUE(session);
    desktop::HostConfig host;
    // The host writes the picture, so it needs the path as well as the session's options.
    host.screenshot = options.screenshot;
    host.frames = 3;
    host.width = 180;
    host.height = 320;
    int setups = 0, frames = 0, afters = 0;
    desktop::FrameHooks hooks;
    // One counter for each hook: with three frames both must run three times, while the setup
    // callback runs just once.
    hooks.before = [&](engine::World&) { ++frames; };
    hooks.after = [&](engine::World&) { ++afters; };
    int rc = desktop::RunScreenshot(
        host,
        [&](engine::World& w) {
            ++setups;
            // The session's result is passed on as the setup's result, which decides whether the
            // run goes ahead.
            return session->Start(w, std::cerr);
        },
        hooks);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(afters, 3);
    std::string png = dir.Read("shot.png");
    // Checked first, as a fatal assertion, because substr throws if the string is empty.
    ASSERT_GT(png.size(), 100u);
    // A PNG file starts with a byte outside ASCII followed by the letters PNG, so the comparison
    // starts at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(ScreenshotTest, FailedSetupIsAnErrorExit) {
    test_support::TempDir dir;
    desktop::HostConfig options;
    options.screenshot = dir / "shot.png";
    options.frames = 1;
    // A setup callback that returns false must give exit code 1; the hooks are left empty, as they
    // are not needed for this.
    EXPECT_EQ(desktop::RunScreenshot(options, [](engine::World&) { return false; }, {}), 1);
}
