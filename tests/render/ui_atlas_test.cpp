// The UI atlas's icon cells baked at build time: loaded, they give the atlas the painted pixels and
// places; a file from another build or a broken one is refused and the icons are painted instead.
// Their packing gives back every texel exactly, and refuses bytes that are not a whole packing.
#include "render/ui_atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "render/ui_atlas_cells.h"
#include "support/temp_dir.h"
#include "ui/sprites.h"

namespace {

struct Broken {
    const char* what;
    std::function<void(std::string&)> spoil;  // applied to a good file's bytes; null: no file at all
};

TEST(UiAtlasIconCells, BakedCellsGiveThePaintedAtlasAndBrokenOnesArePaintedInstead) {
    render::UiAtlas painted;
    painted.Build(render::kDefaultFontPath);
    ASSERT_NE(painted.Icon(sprites::kRing), nullptr);
    const std::vector<uint8_t> cells = painted.IconCells();
    ASSERT_GT(cells.size(), 16u * 1024u);              // the cells' texels, more than a header
    EXPECT_LT(cells.size(), 57u * 128 * 128 * 4 / 4);  // and packed
    test_support::TempDir dir;
    dir.Write("cells.bin", std::string(cells.begin(), cells.end()));

    const auto expectSame = [&](const render::UiAtlas& atlas, const char* what) {
        EXPECT_TRUE(atlas.Pixels() == painted.Pixels()) << what;
        for (int sprite = 0; sprite < 256; ++sprite) {
            const render::UvRect* a = atlas.Icon(sprite);
            const render::UvRect* b = painted.Icon(sprite);
            ASSERT_EQ(a == nullptr, b == nullptr) << what;
            if (a) {
                EXPECT_TRUE(a->u0 == b->u0 && a->v0 == b->v0 && a->u1 == b->u1 && a->v1 == b->v1) << what;
            }
        }
    };
    {
        engine::LogCapture log;
        render::UiAtlas baked;
        baked.Build(render::kDefaultFontPath, dir / "cells.bin");
        expectSame(baked, "baked");
        EXPECT_TRUE(log.Warnings().empty());
    }

    const Broken broken[] = {
        {"missing", nullptr},
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"one byte more", [](std::string& b) { b.push_back('\0'); }},
        {"other version", [](std::string& b) { b[7] = static_cast<char>(b[7] + 1); }},
        {"other icons", [](std::string& b) { b[12] = static_cast<char>(b[12] ^ 0x40); }},
        {"other hash", [](std::string& b) { b[12 + 4 * b[8]] = static_cast<char>(b[12 + 4 * b[8]] ^ 1); }},
        {"a texel changed",
         [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x01); }},
        {"cut in the middle", [](std::string& b) { b.erase(b.size() / 2, 1); }},
    };
    for (const Broken& c : broken) {
        std::string bytes(cells.begin(), cells.end());
        const std::string path = dir / (std::string(c.what) + ".bin");
        if (c.spoil) {
            c.spoil(bytes);
            dir.Write(std::string(c.what) + ".bin", bytes);
        }
        engine::LogCapture log;
        render::UiAtlas atlas;
        atlas.Build(render::kDefaultFontPath, path);
        expectSame(atlas, c.what);
        EXPECT_EQ(log.Warnings().size(), 1u) << c.what;
    }
}

struct Texels {
    const char* what;
    std::vector<uint8_t> rgba;
};

std::vector<uint8_t> Repeat(std::vector<uint8_t> texel, size_t times) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), texel.begin(), texel.end());
    return out;
}

// Every kind of step: runs across the longest one, colours seen before, small and wrapped steps,
// steps at the edges of each kind's range, alpha changes and noise.
std::vector<Texels> TexelCases() {
    std::vector<Texels> cases = {
        {"none", {}},
        {"one transparent", {0, 0, 0, 0}},
        {"one opaque", {10, 20, 30, 255}},
        {"run of 62", Repeat({1, 2, 3, 4}, 62)},
        {"run of 63", Repeat({1, 2, 3, 4}, 63)},
        {"run of 125", Repeat({0, 0, 0, 0}, 125)},
        {"wrapped steps", {255, 255, 255, 9, 0, 0, 0, 9, 1, 255, 0, 9, 255, 1, 254, 9}},
        {"range edges", {100, 100, 100, 1, 98, 98, 98, 1, 99, 99, 99, 1, 67, 99, 99, 1, 67, 35, 67, 1,
                         82,  50,  75,  1, 82, 50, 75, 1, 73, 82, 90, 1, 73, 82, 91, 1, 65, 82, 90, 1}},
        {"alpha only", {255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255, 255, 255, 255, 128}},
    };
    std::vector<uint8_t> seen, noise;
    const std::vector<std::vector<uint8_t>> colours = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 128}};
    for (int i = 0; i < 30; ++i) {
        const std::vector<uint8_t>& c = colours[static_cast<size_t>(i * 7 % 3)];
        seen.insert(seen.end(), c.begin(), c.end());
    }
    uint32_t state = 12345;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1664525u + 1013904223u;
        // Mostly small steps with some jumps, as anti-aliased edges give.
        noise.push_back(static_cast<uint8_t>(state >> (state & 0x10000 ? 24 : 29)));
    }
    cases.push_back({"colours seen before", seen});
    cases.push_back({"noise", noise});
    return cases;
}

TEST(UiAtlasIconCells, PackingGivesBackEveryTexelAndRefusesBrokenBytes) {
    for (const Texels& c : TexelCases()) {
        const size_t n = c.rgba.size() / 4;
        const std::vector<uint8_t> packed = render::PackPixels(c.rgba.data(), n);
        std::vector<uint8_t> back(c.rgba.size() + 4, 0xAB);
        ASSERT_TRUE(render::UnpackPixels(packed.data(), packed.size(), back.data(), n)) << c.what;
        back.resize(c.rgba.size());
        EXPECT_EQ(back, c.rgba) << c.what;
        // Any shorter packing, one more byte, or a texel more or fewer than packed is refused.
        for (size_t cut = 0; cut < packed.size(); ++cut)
            EXPECT_FALSE(render::UnpackPixels(packed.data(), cut, back.data(), n))
                << c.what << " cut " << cut;
        std::vector<uint8_t> longer = packed;
        longer.push_back(0);
        back.resize(c.rgba.size() + 4);
        EXPECT_FALSE(render::UnpackPixels(longer.data(), longer.size(), back.data(), n)) << c.what;
        EXPECT_FALSE(render::UnpackPixels(packed.data(), packed.size(), back.data(), n + 1)) << c.what;
        if (n > 0) {
            EXPECT_FALSE(render::UnpackPixels(packed.data(), packed.size(), back.data(), n - 1)) << c.what;
        }
    }
}

}  // namespace
