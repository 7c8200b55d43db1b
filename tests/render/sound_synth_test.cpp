#include "render/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The browser plays what this renders; the desktop mixes the same notes live. Every event of the
// game has its own sound, and a clip without a recipe still makes a short blip.
TEST(SoundSynth, EveryEventHasItsOwnAudibleSound) {
    const char* events[] = {"pickup",      "recruit", "merge", "hit",    "kill",      "memberLost",
                            "zoneWarning", "win",     "lose",  "button", "zoneComing"};
    std::vector<std::vector<float>> rendered;
    for (const char* e : events) {
        SCOPED_TRACE(e);
        std::vector<float> s = render::RenderSound(e, 1, 22050);
        ASSERT_FALSE(s.empty());
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::fmax(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(s.size(), 22050u) << "under a second";
        for (const auto& other : rendered) EXPECT_NE(s, other);
        rendered.push_back(s);
    }
    EXPECT_FALSE(render::RenderSound("someOtherClip", 1, 22050).empty());
    for (float v : render::RenderSound("win", 0, 22050)) EXPECT_EQ(v, 0.0f) << "volume 0 is silent";
    EXPECT_TRUE(render::RenderSound("win", 1, 0).empty());
}

}  // namespace
