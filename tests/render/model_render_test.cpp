// The models drawn offscreen (Mesa llvmpipe): instanced draws that do not grow with the crowd,
// the team material in the crowd's colour, tier parts by gear, crowd colours that stay apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/model.h"
#include "engine/world.h"
#include "platform/desktop/gl_window.h"
#include "platform/desktop/window_host.h"
#include "render/scene_renderer.h"
#include "render/showcase_scene.h"
#include "render/ui_atlas.h"

namespace {

using engine::Material;
using engine::Vector3;

constexpr int kModelW = 270, kModelH = 480;

struct Rgb {
    int r, g, b;
};

class ModelRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("THRONG_ASSETS");
        engine::Assets assets(env ? env : "data");
        for (const char* name : {"plain", "ranger", "sprout", "shade", "tumble", "lanky"})
            engine::ModelLibrary::Shared().Load(assets, name);
        desktop::WindowConfig config;
        config.width = kModelW;
        config.height = kModelH;
        config.offscreen = true;
        config.resizable = false;
        std::string error;
        window_ = desktop::GlWindow::Create(config, error);
        ASSERT_TRUE(window_) << error;
        ASSERT_TRUE(renderer_.Init(render::kDefaultFontPath));
    }
    void TearDown() override { window_.reset(); }

    static void Camera(engine::World& world, Vector3 pos, Vector3 at = {0, 0.5f, 0}) {
        auto& cam = world.CreateObject("Camera");
        auto& c = cam.AddComponent<engine::Camera>();
        c.fieldOfView = 40;
        c.background = {0.8f, 0.9f, 1.0f, 1};
        cam.GetTransform().SetPosition(pos);
        cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(at - pos));
    }
    static engine::MeshRenderer& Member(engine::World& world, const char* model, const Material* m,
                                        Vector3 at, float scale, int gear = 0) {
        auto& o = world.CreateObject("Member");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));  // facing the camera
        o.GetTransform().SetLocalScale({scale, scale, scale});
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = model;
        mr.gear = gear;
        mr.SetMaterials({m});
        return mr;
    }
    void Draw(engine::World& world) {
        world.SetScreenSize(kModelW, kModelH);
        renderer_.Render(world, kModelW, kModelH);
        window_->ReadPixels(kModelW, kModelH, pixels_);
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kModelW + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    template <typename F>
    int Count(int x0, int y0, int x1, int y1, F pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<desktop::GlWindow> window_;
    render::SceneRenderer renderer_;
    std::vector<uint8_t> pixels_;
};

TEST_F(ModelRender, DrawCallsStayTheSameFromTenToAThousandMembers) {
    struct Frame {
        int draws, figures;
        long long triangles;
    };
    auto frame = [&](int perCrowd, int crowds) {
        engine::World world;
        render::BuildShowcaseScene(world, {crowds, perCrowd, 20, true});
        Draw(world);
        return Frame{renderer_.Stats().drawCalls, renderer_.Stats().figures, renderer_.Stats().triangles};
    };
    const Frame small = frame(2, 5), large = frame(200, 5);
    EXPECT_EQ(small.figures, 5 * 2 + 20);
    EXPECT_EQ(large.figures, 5 * 200 + 20);
    EXPECT_EQ(small.draws, large.draws);
    EXPECT_LE(large.draws, 60);
    // Five skins and the pickups, two materials each.
    const Frame seven = frame(3, 7);
    EXPECT_EQ(seven.draws, small.draws);
    EXPECT_GT(large.triangles, 30 * small.triangles);
    EXPECT_GT(small.triangles, 20 * 300);
}

TEST_F(ModelRender, TeamMaterialTakesTheCrowdColourAndTiersAddTheirParts) {
    const Material red{"Red", {0.95f, 0.1f, 0.1f, 1}};
    auto reddish = [](Rgb p) { return p.r > 110 && p.r > 2 * p.g && p.r > 2 * p.b; };
    auto gold = [](Rgb p) { return p.r > 170 && p.g > 120 && p.b < 90 && p.r > p.b + 100; };
    int golds[2] = {0, 0};
    for (int gear : {0, 4}) {
        engine::World world;
        Camera(world, {0, 2.5f, -6});
        Member(world, "ranger", &red, {0, 0, 0}, 2, gear);
        Draw(world);
        EXPECT_GT(Count(0, 0, kModelW, kModelH, reddish), 600) << "gear " << gear;
        golds[gear ? 1 : 0] = Count(0, 0, kModelW, kModelH, gold);
    }
    EXPECT_LT(golds[0], 20) << "no crown, pads or banner at tier 1";
    EXPECT_GT(golds[1], 150) << "crown, pads and banner at the top tier";
}

TEST_F(ModelRender, SevenCrowdColoursStayApartAndOffTheGround) {
    // The seven crowd colours of data/crowd/color_schemes.json, each lit on a figure's chest.
    const std::vector<engine::Color> colours{{0.184f, 0.420f, 1.0f, 1},   {0.545f, 0.353f, 0.169f, 1},
                                             {0.184f, 0.702f, 0.267f, 1}, {0.9f, 0.2f, 0.25f, 1},
                                             {0.6f, 0.3f, 0.9f, 1},       {1.0f, 0.55f, 0.1f, 1},
                                             {0.1f, 0.75f, 0.75f, 1}};
    const Material ground{"Ground", {0.93f, 0.94f, 0.9f, 1}};
    std::vector<Rgb> seen;
    Rgb floor{};
    for (const engine::Color& c : colours) {
        const Material m{"Crowd", c};
        engine::World world;
        Camera(world, {0, 1.2f, -6}, {0, 1.2f, 0});
        auto& g = world.CreateObject("Ground");
        g.GetTransform().SetLocalScale({40, 1, 40});
        auto& gm = g.AddComponent<engine::MeshRenderer>();
        gm.mesh = "ground";
        gm.SetMaterials({&ground});
        Member(world, "plain", &m, {0, 0, 0}, 2);
        Draw(world);
        seen.push_back(At(kModelW / 2, kModelH / 2));
        floor = At(kModelW / 2, kModelH - 3);
    }
    auto distance = [](Rgb a, Rgb b) {
        return std::sqrt(static_cast<double>((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                                             (a.b - b.b) * (a.b - b.b)));
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_GT(distance(seen[i], floor), 80) << "colour " << i << " against the ground";
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(distance(seen[i], seen[j]), 60) << "colours " << i << " and " << j;
    }
}

}  // namespace
