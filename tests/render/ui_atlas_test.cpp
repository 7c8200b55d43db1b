// The UI atlas's icon cells baked at build time: loaded, they give the atlas the painted pixels and
// places; a file from another build or a broken one is refused and the icons are painted instead.
#include "render/ui_atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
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
    ASSERT_GT(cells.size(), 64u * 1024u);  // the cells' pixels, more than a header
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

}  // namespace
