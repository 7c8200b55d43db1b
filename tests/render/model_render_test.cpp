// The models drawn offscreen (Mesa llvmpipe): instanced draws that do not grow with the crowd,
// the team material in the crowd's colour, tier parts by gear, crowd colours that stay apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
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
#include "render/stand_in_match.h"
#include "render/ui_atlas.h"

namespace {

using engine::Material;
using engine::Vector3;

// Renders small worlds into an offscreen GL window and judges the pixels read back or the
// renderer's own counters. The fixture loads the models, makes the window and then initialises one
// renderer; a test fills a World, calls Draw, and looks at the single pixel buffer, which the next
// Draw overwrites. Pixel checks use loose colour bounds and counts rather than stored images. The
// joint texture test at the end needs no window: it only adds up data from the loaded models.
constexpr int kModelW = 270, kModelH = 480;

struct Rgb {
    int r, g, b;
};

std::string Data() {
    const char* env = std::getenv("THRONG_ASSETS");
    return env ? env : "data";
}

// A file that cannot be opened leaves the stream without input, so parse throws and the test fails
// there instead of going on with no data.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

class ModelRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Assets assets(Data());
        for (const char* name : {"plain", "ranger", "sprout", "shade", "tumble", "lanky"})
            engine::ModelLibrary::Shared().Load(assets, name);
        desktop::WindowConfig config;
        config.width = kModelW;
        config.height = kModelH;
        config.offscreen = true;
        config.resizable = false;
        std::string error;
        // If this or the renderer's Init fails, the fatal assertion makes gtest skip the test
        // body, so the tests use window_ and renderer_ without checking them.
        window_ = desktop::GlWindow::Create(config, error);
        ASSERT_TRUE(window_) << error;
        ASSERT_TRUE(renderer_.Init(render::kDefaultFontPath));
    }
    void TearDown() override { window_.reset(); }

    // Looks along at - pos, so the two points must differ. The pale blue background matches
    // neither the red nor the gold test below.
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
    // Four bytes a pixel, rows one after the other: At(2, 1) starts at byte (1 * 270 + 2) * 4 =
    // 1088. It needs an earlier Draw and a point inside the frame.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kModelW + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Counts over the half-open rectangle x0..x1-1, y0..y1-1, so the full frame is (0, 0, kModelW,
    // kModelH) and an empty range gives 0.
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
    // Each call has a world of its own but shares the fixture's renderer. The arguments come in
    // the other order than in the scene settings: frame(200, 5) is five crowds of 200.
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
    // Figures go from 30 to 1020, 34 times as many, so the triangles must grow more than 30 times:
    // equal draw calls may not come from leaving members out.
    EXPECT_GT(large.triangles, 30 * small.triangles);
    EXPECT_GT(small.triangles, 20 * 300);
}

TEST_F(ModelRender, TeamMaterialTakesTheCrowdColourAndTiersAddTheirParts) {
    const Material red{"Red", {0.95f, 0.1f, 0.1f, 1}};
    auto reddish = [](Rgb p) { return p.r > 110 && p.r > 2 * p.g && p.r > 2 * p.b; };
    // The two tests exclude each other: gold (200, 150, 60) passes here but is not reddish, since
    // 200 is not above 2 * 150.
    auto gold = [](Rgb p) { return p.r > 170 && p.g > 120 && p.b < 90 && p.r > p.b + 100; };
    int golds[2] = {0, 0};
    // Only the gear differs between the two pictures. Red must show in both, so the added parts
    // may not cover the team colour; gold lands in slot 0 for gear 0 and slot 1 for gear 4.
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

// Every crowd colour of data/crowd/color_schemes.json, lit on a figure's chest, stays apart from
// every other and from every section's floor of data/arena_looks.json.
TEST_F(ModelRender, CrowdColoursStayApartAndOffTheGround) {
    const std::string data = Data();
    // Drops the leading sign and reads the rest as base 16: "#ff8000" gives 255, 128 and 0, so
    // about {1, 0.5, 0}.
    auto hex = [](const std::string& h) {
        const unsigned v = static_cast<unsigned>(std::stoul(h.substr(1), nullptr, 16));
        return engine::Color{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
    };
    std::vector<engine::Color> crowds, floors;
    const nlohmann::json schemes = ReadJson(data + "/crowd/color_schemes.json");
    const nlohmann::json looks = ReadJson(data + "/arena_looks.json");
    for (const auto& scheme : schemes["characterColorSchemes"])
        crowds.push_back(hex(scheme["characterMaterial"]["color"].get<std::string>()));
    for (const auto& [name, section] : looks["sections"].items())
        floors.push_back(hex(section["floor"].get<std::string>()));
    // Short lists would let the loops below pass with little or nothing compared, and floors[0]
    // has to exist.
    ASSERT_GE(crowds.size(), 7u);
    ASSERT_GE(floors.size(), 3u);
    // With a crowd colour the centre pixel is returned, where the level camera looks straight at
    // the figure; with null there is no figure and a pixel near the bottom edge gives the lit
    // floor.
    auto shot = [&](const engine::Color* crowd, const engine::Color& floor) {
        // Both materials are declared before the world, so they outlive the mesh renderers that
        // are given their addresses.
        const Material ground{"Ground", floor};
        const Material m{"Crowd", crowd ? *crowd : floor};
        engine::World world;
        Camera(world, {0, 1.2f, -6}, {0, 1.2f, 0});
        auto& g = world.CreateObject("Ground");
        g.GetTransform().SetLocalScale({40, 1, 40});
        auto& gm = g.AddComponent<engine::MeshRenderer>();
        gm.mesh = "ground";
        gm.SetMaterials({&ground});
        if (crowd) Member(world, "plain", &m, {0, 0, 0}, 2);
        Draw(world);
        return crowd ? At(kModelW / 2, kModelH / 2) : At(kModelW / 2, kModelH - 3);
    };
    std::vector<Rgb> seen, grounds;
    // Each colour is drawn once, on the first floor, and each floor once without a figure, so
    // seven colours and three floors take 10 pictures, not 21.
    for (const engine::Color& c : crowds) seen.push_back(shot(&c, floors[0]));
    for (const engine::Color& f : floors) grounds.push_back(shot(nullptr, f));
    // Straight-line distance in 0..255 RGB: (200, 40, 40) and (160, 70, 40) are sqrt(1600 + 900) =
    // 50 apart, just too close for two crowds.
    auto distance = [](Rgb a, Rgb b) {
        return std::sqrt(static_cast<double>((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                                             (a.b - b.b) * (a.b - b.b)));
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        for (size_t f = 0; f < grounds.size(); ++f)
            EXPECT_GT(distance(seen[i], grounds[f]), 80) << "colour " << i << " on floor " << f;
        // Starting at i + 1 takes each pair once and keeps a colour from being compared with
        // itself, where the distance is 0.
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(distance(seen[i], seen[j]), 50) << "colours " << i << " and " << j;
    }
}

}  // namespace

// Every model's baked joints share one float texture, 1024 texels a row: all of data/models/
// together stay within the 2048 rows WebGL 2 guarantees.
TEST(ModelJoints, EveryModelTogetherFitsOneJointTexture) {
    engine::Assets assets(Data());
    size_t texels = 0;
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Data() + "/models")) {
        if (entry.path().extension() != ".glb") continue;
        const auto model = engine::ModelLibrary::Shared().Load(assets, entry.path().stem().string());
        ASSERT_TRUE(model);
        // Four stored values make one texel. The division below rounds up, so 1025 texels count as
        // 2 rows.
        texels += model->frames.size() / 4;
        ++models;
    }
    EXPECT_GE(models, 6);
    EXPECT_LE((texels + 1023) / 1024, 2048u) << texels << " texels";
}
