// The colour-vision mode: the crowds' colours of that mode stay apart under protanopia,
// deuteranopia and tritanopia (each simulated), where the usual colours do not; the renderer's
// colour follows the mode.
#include <gtest/gtest.h>

#include "content/level_builder.h"
#include "frame/game_config.h"
#include "frame/game_config_loader.h"

#include <cmath>
#include <string>
#include <vector>

#include "crowd/crowd_config.h"
#include "crowd/crowd_data_loader.h"
#include "engine/accessibility.h"
#include "engine/assets.h"

namespace {

// Undoes the sRGB curve, because the matrices below work on linear light. For example 0.5 becomes
// about 0.214.
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Srgb(float c) {
    // The clamp must come first: the matrices have negative entries, so a saturated colour can
    // leave the 0 to 1 range. Pure blue under protanopia gives red -0.205, which becomes 0.
    c = std::fmin(std::fmax(c, 0.0f), 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Full-severity dichromacy, as simulated by Machado, Oliveira and Fernandes (2009), in linear RGB.
using Matrix = float[3][3];
// Output channels are rows and input channels are columns. The rows of all three matrices sum to 1
// within rounding, so greys pass through unchanged.
const Matrix kProtan = {{0.152286f, 1.052583f, -0.204868f},
                        {0.114503f, 0.786281f, 0.099216f},
                        {-0.003882f, -0.048116f, 1.051998f}};
const Matrix kDeutan = {{0.367322f, 0.860646f, -0.227968f},
                        {0.280085f, 0.672501f, 0.047413f},
                        {-0.011820f, 0.042940f, 0.968881f}};
const Matrix kTritan = {{1.255528f, -0.076749f, -0.178779f},
                        {-0.078411f, 0.930809f, 0.147602f},
                        {0.004733f, 0.691367f, 0.303900f}};

engine::Color Simulate(engine::Color c, const Matrix* m) {
    // A null matrix stands for normal vision and skips the conversion, so the colour comes back
    // exactly.
    if (!m) return c;
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = Srgb((*m)[i][0] * in[0] + (*m)[i][1] * in[1] + (*m)[i][2] * in[2]);
    return {out[0], out[1], out[2], c.a};
}

float ClosestPair(const std::vector<engine::Color>& colours, const Matrix* m) {
    // The start value is also the result for fewer than two colours, which would pass a
    // minimum-distance check without testing anything.
    float closest = 1e9f;
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            closest = std::fmin(closest, ColorDistance(Simulate(colours[i], m), Simulate(colours[j], m)));
    return closest;
}

TEST(ColorVision, TheModesColoursStayApartForEveryKindOfColourVision) {
    const engine::Assets assets(engine::Assets::Locate(""));
    const auto schemes =
        LoadGameConfig(assets, &LoadLevelTemplate)->additionalAssetsContainer.characterColorSchemeContainer;
    std::vector<engine::Color> usual, mode;
    for (const CharacterColorScheme& s : schemes->characterColorSchemes) {
        usual.push_back(s.characterMaterial.color);
        mode.push_back(s.colorVisionColor);
    }
    // Guards the distance checks below against too short a list, where ClosestPair would have
    // little or nothing to compare.
    ASSERT_GE(mode.size(), 7u);
    constexpr float kApart = 24;  // CIE76; 2.3 is just noticeable
    const struct {
        const char* vision;
        const Matrix* m;
    } visions[] = {
        {"normal", nullptr}, {"protanopia", &kProtan}, {"deuteranopia", &kDeutan}, {"tritanopia", &kTritan}};
    // Keeps the smallest distance of the usual colours over the four kinds of vision. One kind in
    // which two of them fall below 12 is enough for the final check, whereas the mode's colours
    // must reach 24 in all four.
    float usualWorst = 1e9f;
    for (const auto& v : visions) {
        EXPECT_GE(ClosestPair(mode, v.m), kApart) << v.vision;
        usualWorst = std::fmin(usualWorst, ClosestPair(usual, v.m));
    }
    EXPECT_LT(usualWorst, kApart / 2) << "the usual colours already stay apart: the mode is not needed";
}

TEST(ColorVision, TheDrawnColourFollowsTheMode) {
    const engine::Assets assets(engine::Assets::Locate(""));
    auto config = std::make_shared<CrowdConfig>();
    config->characterColorSchemeContainer =
        LoadGameConfig(assets, &LoadLevelTemplate)->additionalAssetsContainer.characterColorSchemeContainer;
    SetCrowdConfig(config);
    // Refers into the scheme container, which the local config keeps alive until the test ends.
    const CharacterColorScheme& red =
        *config->characterColorSchemeContainer->GetColorScheme(ColorSchemeName::Red);
    const engine::Material other{"Ground", {0.5f, 0.5f, 0.5f, 1}};
    engine::AccessibilityOptions options;
    engine::SetAccessibility(options);
    // With the option at its default the material's own colour is drawn; one channel is compared
    // as a sample.
    EXPECT_EQ(engine::DisplayColor(red.characterMaterial).r, red.characterMaterial.color.r);
    options.colorVision = true;
    engine::SetAccessibility(options);
    EXPECT_EQ(engine::DisplayColor(red.characterMaterial).g, red.colorVisionColor.g);
    EXPECT_EQ(engine::DisplayColor(other).g, 0.5f);  // not a crowd's: unchanged
    // Both settings are global and outlive the test, so they are put back for whatever runs next
    // in the same process.
    engine::SetAccessibility({});
    SetCrowdConfig(nullptr);
}

}  // namespace
