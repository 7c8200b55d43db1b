#include "render/ui_batch.h"

#include <gtest/gtest.h>

#include "render/ui_atlas.h"

namespace {

TEST(UiBatchTest, SpriteTagDrawsTheCoinAndOtherTagsAreDropped) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    ASSERT_TRUE(atlas.HasFont());
    render::UiBatch batch(atlas);
    batch.AddText("<sprite=0>25", {0, 0, 400, 100}, 40, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    ASSERT_EQ(batch.Vertices().size(), 3u * 6u);  // coin, '2', '5'
    const render::UvRect coin = atlas.Coin();
    EXPECT_FLOAT_EQ(batch.Vertices()[0].u, coin.u0);
    batch.Clear();
    batch.AddText("<color=#FF0000>7</color><b>8</b>", {0, 0, 400, 100}, 40, {1, 1, 1, 1},
                  engine::Label::Align::Left, false);
    ASSERT_EQ(batch.Vertices().size(), 2u * 6u);
    EXPECT_FLOAT_EQ(batch.Vertices()[0].g, 0.0f);   // '7' in red
    EXPECT_FLOAT_EQ(batch.Vertices()[6].g, 1.0f);   // '8' back to the label's colour
}

TEST(UiBatchTest, TextIsAlignedAndShrunkToItsRect) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    render::UiBatch batch(atlas);
    const float w = batch.MeasureWidth("HELLO", 40);
    ASSERT_GT(w, 50);
    batch.AddText("HELLO", {100, 0, 400, 50}, 40, {1, 1, 1, 1}, engine::Label::Align::Right, false);
    float maxX = 0, minX = 1e9f;
    for (const auto& v : batch.Vertices()) {
        maxX = std::max(maxX, v.x);
        minX = std::min(minX, v.x);
    }
    EXPECT_NEAR(maxX, 500, 6);
    EXPECT_GT(minX, 100 + 400 - w - 6);
    batch.Clear();
    batch.AddText("HELLO", {0, 0, w / 2, 50}, 40, {1, 1, 1, 1}, engine::Label::Align::Left, false);
    for (const auto& v : batch.Vertices()) EXPECT_LE(v.x, w / 2 + 1);
}

TEST(UiBatchTest, MalformedUtf8AndUnclosedTagsDoNotCrash) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    render::UiBatch batch(atlas);
    batch.AddText(std::string("a\xC3", 2), {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    batch.AddText("<sprite=0", {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    batch.AddText("caf\xC3\xA9\n\xE2\x82\xAC", {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center, true);
    EXPECT_FALSE(batch.Vertices().empty());
}

}  // namespace
