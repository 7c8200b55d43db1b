// The ground's texture per theme, drawn offscreen from above: textured, and different per theme.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/arena_looks.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"
#include "platform/desktop/gl_window.h"
#include "render/ground_texture.h"
#include "render/scene_renderer.h"
#include "render/ui_atlas.h"

namespace ground_look {

constexpr int kGroundW = 160, kGroundH = 160;

// Colour figures on the 0 to 255 byte scale, used to judge whether a picture is textured and
// whether two pictures differ.
struct Stats {
    double mean[3] = {0, 0, 0};
    double variance = 0;  // of the brightness
};

// Expects four bytes per pixel and at least one pixel, since every figure is divided by the pixel
// count. Alpha is ignored.
Stats Measure(const std::vector<uint8_t>& rgba) {
    Stats s;
    const size_t n = rgba.size() / 4;
    double sum = 0, sumSq = 0;
    for (size_t i = 0; i < n; ++i) {
        const double y = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / 3.0;
        sum += y;
        sumSq += y * y;
        for (int k = 0; k < 3; ++k) s.mean[k] += rgba[i * 4 + k];
    }
    for (double& m : s.mean) m /= static_cast<double>(n);
    const double mean = sum / static_cast<double>(n);
    // The mean of the squares less the square of the mean: brightnesses 10 and 20 give 250 - 225 =
    // 25.
    s.variance = sumSq / static_cast<double>(n) - mean * mean;
    return s;
}

// The squared distance between mean colours, with no root taken, so limits are squared too: means
// that differ by 6, 8 and 0 give 36 + 64 = 100.
double Distance(const Stats& a, const Stats& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (a.mean[k] - b.mean[k]) * (a.mean[k] - b.mean[k]);
    return d;
}

// THRONG_ASSETS names the data folder when it is set; otherwise "data" is looked up from the
// working directory.
std::shared_ptr<const ArenaLooks> GameLooks() {
    const char* env = std::getenv("THRONG_ASSETS");
    engine::Assets assets(env ? env : "data");
    return LoadArenaLooks(assets);
}

TEST(GroundTextureTest, PatternsAreTexturedTileableAndKeyedByTheirLook) {
    using P = engine::GroundLook::Pattern;
    const engine::Color base{0.8f, 0.85f, 0.7f, 1};
    std::map<P, Stats> stats;
    for (P pattern : {P::Plain, P::Tiles, P::Grass, P::Sand}) {
        engine::GroundLook look;
        look.pattern = pattern;
        look.second = {0.5f, 0.6f, 0.4f, 1};
        const std::vector<uint8_t> t = render::BuildGroundTexture(look, base, 64);
        ASSERT_EQ(t.size(), 64u * 64u * 4u);
        stats[pattern] = Measure(t);
        // A variance above 4 means the brightness strays by more than about 2 levels of 255.
        EXPECT_GT(stats[pattern].variance, 4.0) << static_cast<int>(pattern);
        // Seamless: the last column follows on to the first much like neighbouring columns do.
        double seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int k = 0; k < 3; ++k) {
                const size_t row = static_cast<size_t>(y) * 64 * 4;
                // Column 63 is set against column 0, the pair that meets when the texture repeats,
                // and columns 31 and 32 serve as the ordinary neighbours to measure it by.
                seam += std::abs(t[row + 63 * 4 + k] - t[row + k]);
                inside += std::abs(t[row + 31 * 4 + k] - t[row + 32 * 4 + k]);
            }
        // The fixed part allows 8 levels for each of the 64 * 3 samples, 1536 in all, so a pattern
        // that happens to be smooth at the middle columns does not fail on a small seam.
        EXPECT_LT(seam, inside * 3 + 64 * 3 * 8) << static_cast<int>(pattern);
    }
    // Plain is the base colour with noise and paths only: noise off and no paths make it flat.
    engine::GroundLook flat;
    flat.noise = 0;
    flat.paths = 0;
    EXPECT_DOUBLE_EQ(Measure(render::BuildGroundTexture(flat, base, 32)).variance, 0.0);

    // The key has to depend on both the look and the base colour; if either were left out, two
    // different grounds would share a key.
    engine::GroundLook a, b = a;
    EXPECT_EQ(render::GroundTextureKey(a, base), render::GroundTextureKey(b, base));
    b.pattern = P::Sand;
    EXPECT_NE(render::GroundTextureKey(a, base), render::GroundTextureKey(b, base));
    EXPECT_NE(render::GroundTextureKey(a, base), render::GroundTextureKey(a, {0.1f, 0.2f, 0.3f, 1}));
}

// One offscreen window and renderer for each test.
class GroundLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop::WindowConfig config;
        config.width = kGroundW;
        config.height = kGroundH;
        config.offscreen = true;
        config.resizable = false;
        std::string error;
        // The window comes before the renderer's Init, which needs the window's GL context to be
        // there.
        window = desktop::GlWindow::Create(config, error);
        ASSERT_TRUE(window) << error;
        window->DrawableSize(w, h);
        ASSERT_TRUE(renderer.Init(render::kDefaultFontPath));
    }

    // Members are destroyed in reverse order, so with the window declared first the renderer goes
    // while the window still exists.
    std::unique_ptr<desktop::GlWindow> window;
    int w = 0, h = 0;
    render::SceneRenderer renderer;
};

// Each theme is drawn twice: the view from above is measured and compared between themes, and the
// level view only checks the sky.
TEST_F(GroundLookTest, EachThemeDrawsItsOwnTexturedGround) {
    std::shared_ptr<const ArenaLooks> looks = GameLooks();
    ASSERT_TRUE(looks);
    ASSERT_GE(looks->sections.size(), 3u);

    std::map<std::string, Stats> drawn;
    for (const auto& [name, look] : looks->sections) {
        SCOPED_TRACE(name);
        for (bool down : {true, false}) {
            // A new world for each view, so no object from the previous one is drawn again.
            engine::World world;
            world.SetScreenSize(w, h);
            auto& cam = world.CreateObject("Camera");
            cam.AddComponent<engine::Camera>().fieldOfView = 60;
            // Straight down over a wide patch, or level with the ground: sky above, ground below.
            const engine::Vector3 eye = down ? engine::Vector3{0, 30, -0.01f} : engine::Vector3{0, 2, -20};
            // The view direction is (0, -30, 0.01) from above and (0, 0, 20) when level. The small
            // z keeps the first just off vertical, where it would run parallel to the up axis and
            // leave the camera's roll undefined.
            const engine::Vector3 at = down ? engine::Vector3{} : engine::Vector3{0, 2, 0};
            cam.GetTransform().SetPosition(eye);
            cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(at - eye));
            auto& ground = world.CreateObject("Ground");
            ground.GetTransform().SetLocalScale({200, 1, 200});
            auto& mr = ground.AddComponent<engine::MeshRenderer>();
            mr.mesh = "ground";
            // The renderer component is given pointers into the loaded looks, which therefore have
            // to stay alive until the drawing is done.
            mr.SetMaterials({&look.floor});
            mr.ground = &look.ground;
            renderer.Render(world, w, h);
            std::vector<uint8_t> pixels;
            window->ReadPixels(w, h, pixels);
            if (!down) {
                // The top row is sky: near the look's top colour, far above any ground.
                const engine::Color top = look.ground.skyTop;
                // The look's colour runs from 0 to 1 and the pixels from 0 to 255; the tolerance
                // of 40 levels leaves room for shading near the horizon of the gradient.
                const int want[3] = {static_cast<int>(top.r * 255), static_cast<int>(top.g * 255),
                                     static_cast<int>(top.b * 255)};
                const size_t i = static_cast<size_t>(w / 2) * 4;  // the top row's middle
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixels[i + static_cast<size_t>(k)], want[k], 40) << k;
                continue;
            }
            // Only views from above get here, so drawn holds one entry for each theme.
            drawn[name] = Measure(pixels);
            EXPECT_GT(drawn[name].variance, 6.0) << "the ground is one flat colour";
        }
    }
    for (const auto& [a, sa] : drawn)
        for (const auto& [b, sb] : drawn)
            if (a < b) {
                // Names are compared so that each pair is checked once. The limit of 100 is a
                // squared distance, equal to 10 levels in a single channel.
                EXPECT_GT(Distance(sa, sb), 100.0) << a << " and " << b << " look alike";
            }
}

// A plain grey floor is seen from above with a small zone at its centre, so a difference in
// brightness between corner and centre comes from the zone.
TEST_F(GroundLookTest, OutsideTheZoneIsDarkerThanInside) {
    engine::World world;
    world.SetScreenSize(w, h);
    auto& cam = world.CreateObject("Camera");
    cam.AddComponent<engine::Camera>().fieldOfView = 60;
    // From height 14 with a 60 degree view, the visible half-width is 14 * tan(30°), about 8
    // units, so the zone's radius of 3 leaves the corners well outside it.
    const engine::Vector3 eye{0, 14, -0.01f};
    cam.GetTransform().SetPosition(eye);
    cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3{} - eye));
    const engine::Material floor{"Floor", {0.9f, 0.9f, 0.9f, 1}};
    auto& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalScale({100, 1, 100});
    auto& g = ground.AddComponent<engine::MeshRenderer>();
    g.mesh = "ground";
    g.SetMaterials({&floor});
    auto& zone = world.CreateObject("Zone");
    zone.GetTransform().SetLocalScale({6, 1, 6});  // radius 3 of about 8 visible
    zone.AddComponent<engine::MeshRenderer>().mesh = "zone";
    renderer.Render(world, w, h);
    std::vector<uint8_t> pixels;
    window->ReadPixels(w, h, pixels);
    // The sum of three channels, from 0 to 765, so the margin of 90 below means about 30 levels in
    // each.
    auto brightness = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return pixels[i] + pixels[i + 1] + pixels[i + 2];
    };
    // Pixel (4, 4) lies near a corner, outside the zone, and the middle of the picture is inside
    // it.
    EXPECT_LT(brightness(4, 4), brightness(w / 2, h / 2) - 90);
}

}  // namespace ground_look
