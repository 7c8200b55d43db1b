/*
 * Builds a real atlas from the default font, feeds text and images to a batch, and judges the
 * layout from the vertices that come out. Vertex counts in whole quads show how many glyphs and
 * icons were drawn, the first vertex's u shows which atlas cell was taken, and positions and
 * colours show alignment, shrinking and tags. The atlas has to be built before a batch measures or
 * draws with it, and Clear separates two draws made in one batch. The fitting test asks for the
 * chosen text and size instead of drawing.
 */
#include "render/ui_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "render/ui_atlas.h"
#include "ui/sprites.h"

namespace {

// One glyph or icon gives one quad, so counts are compared in multiples of this, and
// Vertices()[kQuad] is the first vertex of the second glyph.
constexpr size_t kQuad = render::UiBatch::kVerticesPerQuad;

TEST(UiBatchTest, SpriteTagDrawsTheCoinAndOtherTagsAreDropped) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    ASSERT_TRUE(atlas.HasFont());
    render::UiBatch batch(atlas);
    // The ten characters of the tag must collapse into one quad. If they were drawn as letters,
    // the count would be far above three.
    batch.AddText("<sprite=0>25", {0, 0, 400, 100}, 40, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    ASSERT_EQ(batch.Vertices().size(), 3u * kQuad);  // coin, '2', '5'
    const render::UvRect coin = atlas.Coin();
    EXPECT_FLOAT_EQ(batch.Vertices()[0].u, coin.u0);
    batch.Clear();
    // Green tells the two colours apart: FF0000 has green 0 and the label's white has green 1. The
    // b tags must leave no quads behind, so only '7' and '8' are counted.
    batch.AddText("<color=#FF0000>7</color><b>8</b>", {0, 0, 400, 100}, 40, {1, 1, 1, 1},
                  engine::Label::Align::Left, false);
    ASSERT_EQ(batch.Vertices().size(), 2u * kQuad);
    EXPECT_FLOAT_EQ(batch.Vertices()[0].g, 0.0f);      // '7' in red
    EXPECT_FLOAT_EQ(batch.Vertices()[kQuad].g, 1.0f);  // '8' back to the label's colour
}

TEST(UiBatchTest, TextIsAlignedAndShrunkToItsRect) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    render::UiBatch batch(atlas);
    const float w = batch.MeasureWidth("HELLO", 40);
    ASSERT_GT(w, 50);
    // The rect is x, y, width and height, so its right edge is at 100 + 400 = 500.
    batch.AddText("HELLO", {100, 0, 400, 50}, 40, {1, 1, 1, 1}, engine::Label::Align::Right, false);
    float maxX = 0, minX = 1e9f;
    for (const auto& v : batch.Vertices()) {
        maxX = std::max(maxX, v.x);
        minX = std::min(minX, v.x);
    }
    // A glyph's quad need not end exactly at the pen position, hence the slack of 6 on both edges.
    // The lower bound on minX shows that the text is no wider than MeasureWidth said.
    EXPECT_NEAR(maxX, 500, 6);
    EXPECT_GT(minX, 100 + 400 - w - 6);
    batch.Clear();
    // Half the measured width forces the text to shrink. Every vertex must then stay inside, with
    // one pixel of slack.
    batch.AddText("HELLO", {0, 0, w / 2, 50}, 40, {1, 1, 1, 1}, engine::Label::Align::Left, false);
    for (const auto& v : batch.Vertices()) EXPECT_LE(v.x, w / 2 + 1);
}

TEST(UiBatchTest, MalformedUtf8AndUnclosedTagsDoNotCrash) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    render::UiBatch batch(atlas);
    // 0xC3 opens a two-byte character, but the string ends there, so a decoder that trusts the
    // lead byte would read past the end.
    batch.AddText(std::string("a\xC3", 2), {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center,
                  false);
    batch.AddText("<sprite=0", {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    // Whole two-byte and three-byte characters around a line break. The batch is not cleared
    // between the three calls, so the last check covers their joint output, and the main point is
    // that each call returns.
    batch.AddText("caf\xC3\xA9\n\xE2\x82\xAC", {0, 0, 100, 50}, 20, {1, 1, 1, 1},
                  engine::Label::Align::Center, true);
    EXPECT_FALSE(batch.Vertices().empty());
}

}  // namespace

namespace {

// Images and <sprite=N> tags take the drawn icon of their number; an unknown number keeps the old
// meaning (a rounded panel for images, the coin in text).
TEST(UiBatchTest, SpriteNumbersPickTheirDrawnIcon) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    const render::UvRect* circle = atlas.Icon(sprites::kCircle);
    ASSERT_NE(circle, nullptr);
    // 99 has to be a number without an icon, because the panel fallback below relies on it.
    EXPECT_EQ(atlas.Icon(99), nullptr);
    render::UiBatch batch(atlas);
    batch.AddImage({0, 0, 64, 64}, {1, 1, 1, 1}, sprites::kCircle, 1);
    ASSERT_EQ(batch.Vertices().size(), kQuad);
    EXPECT_FLOAT_EQ(batch.Vertices()[0].u, circle->u0);
    batch.Clear();
    batch.AddImage({0, 0, 64, 64}, {1, 1, 1, 1}, 99, 1);
    EXPECT_GT(batch.Vertices().size(), kQuad) << "nine slices of the panel";
    batch.Clear();
    // The number in a text tag and the sprite number of an image share one numbering: 2 here must
    // give the same cell as sprites::kCircle above.
    batch.AddText("<sprite=2>", {0, 0, 100, 50}, 20, {1, 1, 1, 1}, engine::Label::Align::Center, false);
    ASSERT_EQ(batch.Vertices().size(), kQuad);
    EXPECT_FLOAT_EQ(batch.Vertices()[0].u, circle->u0);
    // The icon's texels are painted: the disc's centre is opaque white, its corner clear.
    const auto& px = atlas.Pixels();
    // Turns a 0 to 1 texture coordinate into a texel. Rows are kSize texels wide with four bytes
    // each, and alpha is the fourth, so texel (2, 1) has its alpha at (kSize + 2) * 4 + 3.
    auto alphaAt = [&](float u, float v) {
        const int x = static_cast<int>(u * render::UiAtlas::kSize);
        const int y = static_cast<int>(v * render::UiAtlas::kHeight);
        return px[(static_cast<size_t>(y) * render::UiAtlas::kSize + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alphaAt((circle->u0 + circle->u1) / 2, (circle->v0 + circle->v1) / 2), 255);
    // The small step inwards keeps the truncation to whole texels from landing in the neighbouring
    // cell.
    EXPECT_EQ(alphaAt(circle->u0 + 0.001f, circle->v0 + 0.001f), 0);
}

}  // namespace

TEST(UiBatchTest, EveryLetterOfTheGamesLanguagesHasItsGlyph) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    ASSERT_TRUE(atlas.HasFont());
    // Find answers an unknown code point with the glyph of '?', not with null. Comparing pointers
    // therefore shows whether a letter has a glyph of its own.
    const render::Glyph* unknown = atlas.Find('?');
    // Polish, Turkish, Russian, the ellipsis and the no-break space of grouped numbers.
    for (uint32_t cp : {0x105u, 0x142u, 0x17Cu, 0x130u, 0x131u, 0x15Fu, 0x11Fu, 0x416u, 0x451u, 0x44Fu,
                        0x2026u, 0xA0u, 0xE9u}) {
        const render::Glyph* g = atlas.Find(cp);
        ASSERT_NE(g, nullptr);
        EXPECT_NE(g, unknown) << std::hex << cp;
        // This holds for the no-break space too: it has no ink but must still move the pen.
        EXPECT_GT(g->advance, 0) << std::hex << cp;
    }
    EXPECT_EQ(atlas.Find(0x4E00), unknown);  // outside the baked ranges
}

TEST(UiBatchTest, TextThatWillNotFitShrinksThenWrapsThenEndsWithAnEllipsis) {
    render::UiAtlas atlas;
    atlas.Build(render::kDefaultFontPath);
    ASSERT_TRUE(atlas.HasFont());
    const render::UiBatch batch(atlas);
    const float px = 40;
    const std::string text = "SPEED AND POWER";
    const float wide = batch.MeasureWidth(text, px);
    const float line = batch.BlockHeight(1, px);

    render::TextFit fit = batch.Fit(text, wide + 1, line, px);  // fits as it is
    EXPECT_EQ(fit.text, text);
    EXPECT_EQ(fit.pixelSize, px);

    // Width is what limits here: 0.8 of the natural width gives 40 * 0.8 = 32 pixels, and
    // shrinking is preferred to breaking the line.
    fit = batch.Fit(text, wide * 0.8f, line, px);  // shrinks, still one line
    EXPECT_EQ(fit.text, text);
    EXPECT_NEAR(fit.pixelSize, px * 0.8f, 0.01f);
    EXPECT_FALSE(fit.wrapped || fit.cut);

    // Under half the width is too narrow for one line even at the smallest size, but the height
    // now allows a second, so a space becomes the single '\n'. The size may still drop, though not
    // below the minimum scale.
    fit = batch.Fit(text, wide * 0.45f, batch.BlockHeight(2, px) + 1, px);  // room for two lines
    EXPECT_TRUE(fit.wrapped);
    EXPECT_FALSE(fit.cut);
    EXPECT_EQ(std::count(fit.text.begin(), fit.text.end(), '\n'), 1) << fit.text;
    EXPECT_LE(batch.MeasureWidth(fit.text, fit.pixelSize), wide * 0.45f);
    EXPECT_GE(fit.pixelSize, px * render::UiBatch::kMinTextScale);

    // Capturing starts before both cut calls. The same text is fitted twice and must warn only
    // once, so a label fitted again and again does not flood the log.
    engine::LogCapture log;
    fit = batch.Fit(text, wide * 0.45f, line, px);  // one line only: cut at the smallest size
    EXPECT_TRUE(fit.cut);
    batch.Fit(text, wide * 0.45f, line, px);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"a text does not fit its box even at the smallest size "
                                       "and is cut: \"SPEED AND POWER\""});
    EXPECT_EQ(fit.pixelSize, px * render::UiBatch::kMinTextScale);
    // The ellipsis is one character of three bytes in UTF-8, so the last three bytes are compared.
    EXPECT_EQ(fit.text.substr(fit.text.size() - 3), "\xE2\x80\xA6");
    EXPECT_LE(batch.MeasureWidth(fit.text, fit.pixelSize), wide * 0.45f);

    // Cutting keeps whole characters and whole tags.
    fit = batch.Fit("ЖЖЖЖЖЖЖЖЖЖЖЖ <sprite=0>", 60, 0, px);
    // The tag has to vanish as a whole, since half of it would show as plain text. The letter
    // takes two bytes and the ellipsis three, so a clean cut leaves the last letter exactly five
    // bytes from the end.
    EXPECT_TRUE(fit.cut);
    EXPECT_EQ(fit.text.find("<sprite"), std::string::npos);
    EXPECT_EQ(fit.text.rfind("Ж\xE2\x80\xA6"), fit.text.size() - 5) << fit.text;
}
