// A prop between the camera and a crowd fades so the crowd shows through it, and comes back once
// the crowd has moved on; drawn with SDL's offscreen driver and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/prop_fader.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/model.h"
#include "engine/world.h"
#include "platform/desktop/gl_window.h"
#include "render/scene_renderer.h"
#include "render/ui_atlas.h"

namespace prop_fade_test {
namespace {

using engine::Material;
using engine::Vector3;

// Draws a red figure behind a grey rock and measures, by counting red pixels, whether a PropFader
// lets the figure show through. The world is stepped by a fixed-step driver, which lets the fader
// change the rock's opacity, and rendered separately, so a picture shows the state after the last
// step. The one test goes through three stages: rock solid, rock faded, rock solid again.
constexpr int kW = 270, kH = 480;
const Material kRed{"Red", {0.95f, 0.1f, 0.1f, 1}};
const Material kRock{"Rock", {0.55f, 0.55f, 0.58f, 1}};
const Material kGround{"Ground", {0.92f, 0.92f, 0.9f, 1}};

// Holds only the window. The test's renderer is a local of its body and so is destroyed before the
// window is.
class PropFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("THRONG_ASSETS");
        engine::Assets assets(env ? env : "data");
        for (const char* name : {"plain", "rock"}) engine::ModelLibrary::Shared().Load(assets, name);
        desktop::WindowConfig config;
        config.width = kW;
        config.height = kH;
        config.offscreen = true;
        config.resizable = false;
        std::string error;
        window_ = desktop::GlWindow::Create(config, error);
        ASSERT_TRUE(window_) << error;
    }

    static engine::MeshRenderer& Mesh(engine::World& world, const char* mesh, const Material* m, Vector3 at,
                                      Vector3 scale, engine::Transform* parent = nullptr) {
        auto& o = world.CreateObject(mesh, parent);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = mesh;
        mr.SetMaterials({m});
        return mr;
    }

    // Red pixels where the figure stands (the middle of the screen and above it).
    int RedOverTheFigure(render::SceneRenderer& r, engine::World& world) {
        world.SetScreenSize(kW, kH);
        r.Render(world, kW, kH);
        std::vector<uint8_t> px;
        window_->ReadPixels(kW, kH, px);
        int n = 0;
        // A patch 28 pixels wide and 60 high, 1680 in all, ending at the middle row, where the
        // figure's feet project.
        for (int y = kH / 2 - 60; y < kH / 2; ++y)
            for (int x = kW / 2 - 14; x < kW / 2 + 14; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
                // Red seen through the rock still counts if the rock is thin enough. Mixing the
                // plain material colours, a half opaque rock gives about (0.75, 0.33, 0.34), which
                // passes; at 0.6 it gives (0.71, 0.37, 0.39), which does not.
                n += (p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) ? 1 : 0;
            }
        return n;
    }

    std::unique_ptr<desktop::GlWindow> window_;
};

TEST_F(PropFadeTest, APropBetweenTheCameraAndACrowdFadesAndComesBack) {
    engine::World world;
    engine::FixedStepDriver driver(world);
    auto& cam = world.CreateObject("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    const Vector3 eye{0, 10, -8};
    cam.GetTransform().SetPosition(eye);
    cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(Vector3{} - eye));
    Mesh(world, "ground", &kGround, {}, {40, 1, 40});
    Mesh(world, "plain", &kRed, {}, {3, 3, 3});
    // A big rock halfway up the line of sight, over the whole figure.
    auto& holder = world.CreateObject("Props");
    auto& prop = world.CreateObject("Prop", &holder.GetTransform());
    // The position is 0.55 times the eye's (0, 10, -8), so it lies exactly on the line from the
    // camera to the crowd at the origin.
    engine::MeshRenderer& rock =
        Mesh(world, "rock", &kRock, {0, 5.5f, -4.4f}, {3.5f, 3.5f, 3.5f}, &prop.GetTransform());
    auto& fader = holder.AddComponent<PropFader>();
    Vector3 crowd{0, 0, 0};
    // Captures crowd by reference, so assigning to it later moves the target without touching the
    // fader.
    fader.targets = [&](std::vector<Vector3>& out) { out.push_back(crowd); };

    render::SceneRenderer r;
    ASSERT_TRUE(r.Init(render::kDefaultFontPath));
    // No frame has been stepped yet, so this is the rock as it was created.
    const int hidden = RedOverTheFigure(r, world);
    EXPECT_LT(hidden, 30) << "the rock covers the figure before any frame";

    // Long enough for the fade to finish, as the opacity is then compared with its end value.
    driver.Frames(60);
    EXPECT_EQ(fader.Pieces(), 1);
    EXPECT_FLOAT_EQ(rock.opacity, PropFader::kFadedOpacity);
    const int through = RedOverTheFigure(r, world);
    EXPECT_GT(through, 150) << "the figure shows through the faded rock";
    EXPECT_GT(through, hidden * 4);

    // Only the target moves; the red figure stays behind the rock. The low red count at the end
    // therefore shows that the rock covers it again.
    crowd = {15, 0, 15};  // the crowd walks off to the side: the line of sight is clear
    driver.Frames(60);
    EXPECT_FLOAT_EQ(rock.opacity, 1.0f);
    EXPECT_LT(RedOverTheFigure(r, world), 30) << "the rock is solid again";
}

}  // namespace
}  // namespace prop_fade_test
