#include "render/label_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using render::LabelLayout;
using render::LayoutLabel;

engine::Rect Placed(const LayoutLabel& l) {
    return {l.rect.x + l.shift.x, l.rect.y + l.shift.y, l.rect.width, l.rect.height};
}

// A crowd's labels as the game makes them: the power, a "+N" to its right and a name tag above.
void AddCrowd(std::vector<LayoutLabel>& out, int group, float x, float y, int priority, float distance,
              bool withName) {
    out.push_back({{x - 30, y - 20, 60, 40}, group, priority, distance});
    out.push_back({{x + 34, y - 15, 50, 30}, group, 0, distance});
    if (withName) out.push_back({{x - 45, y + 22, 90, 22}, group, 0, distance});
}

TEST(LabelLayoutTest, RandomCrowdsNeverOverlapAndThePlayersCountIsAlwaysShown) {
    const engine::Rect screen{0, 0, 540, 960};
    // The HUD's top strip, the leaderboard and a joystick where the player's crowd often stands.
    const std::vector<engine::Rect> obstacles{{0, 880, 540, 80}, {0, 600, 160, 260}, {200, 380, 140, 140}};
    std::mt19937 rng(20261230u);
    std::uniform_real_distribution<float> x(-40, 580), y(-40, 1000), d(5, 60);
    LabelLayout layout;
    int hidden = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<LayoutLabel> labels;
        const int crowds = 1 + round % 9;
        // The player's crowd: often under the joystick or near the edge, and listed anywhere.
        const int playerAt = round % crowds;
        for (int c = 0; c < crowds; ++c) {
            const bool player = c == playerAt;
            const float px = player && round % 3 == 0 ? 270 : x(rng);
            const float py = player && round % 3 == 0 ? 450 : y(rng);
            AddCrowd(labels, 100 + c, px, py, player ? 1 : 0, d(rng), !player);
        }
        layout.Solve(labels, obstacles, screen);
        const LayoutLabel& power = labels[static_cast<size_t>(playerAt) * 3];
        ASSERT_TRUE(power.shown) << "round " << round;
        const engine::Rect p = Placed(power);
        EXPECT_GE(p.x, screen.x);
        EXPECT_GE(p.y, screen.y);
        EXPECT_LE(p.x + p.width, screen.width);
        EXPECT_LE(p.y + p.height, screen.height);
        for (const engine::Rect& o : obstacles) EXPECT_FALSE(render::RectsOverlap(p, o)) << "round " << round;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!labels[i].shown) {
                ++hidden;
                continue;
            }
            for (const engine::Rect& o : obstacles)
                EXPECT_FALSE(render::RectsOverlap(Placed(labels[i]), o))
                    << "round " << round << " label " << i;
            for (size_t j = i + 1; j < labels.size(); ++j) {
                if (!labels[j].shown) continue;
                EXPECT_FALSE(render::RectsOverlap(Placed(labels[i]), Placed(labels[j])))
                    << "round " << round << " labels " << i << ", " << j;
            }
        }
    }
    EXPECT_GT(hidden, 0);  // crowded rounds do hide some
}

TEST(LabelLayoutTest, NearerCrowdsWinAndAFreeLabelStaysPut) {
    // Two crowds on the same spot: the nearer keeps its place, the farther is nudged.
    std::vector<LayoutLabel> labels;
    AddCrowd(labels, 1, 300, 300, 0, 40, false);
    AddCrowd(labels, 2, 300, 300, 0, 10, false);
    LabelLayout layout;
    layout.Solve(labels, {}, {0, 0, 1000, 1000});
    ASSERT_TRUE(labels[2].shown);
    EXPECT_EQ(labels[2].shift.x, 0);
    EXPECT_EQ(labels[2].shift.y, 0);
    ASSERT_TRUE(labels[0].shown);
    EXPECT_NE(labels[0].shift.x * labels[0].shift.x + labels[0].shift.y * labels[0].shift.y, 0);
    // A group moves as one: the "+N" keeps its place beside its own power.
    ASSERT_TRUE(labels[1].shown);
    EXPECT_EQ(labels[1].shift.x, labels[0].shift.x);
    EXPECT_EQ(labels[1].shift.y, labels[0].shift.y);

    // The player's count comes back on screen, even when the whole screen is HUD.
    std::vector<LayoutLabel> one{{{-50, 990, 60, 40}, 7, 1, 1}};
    layout.Solve(one, {{0, 0, 1000, 1000}}, {0, 0, 1000, 1000});
    ASSERT_TRUE(one[0].shown);
    EXPECT_EQ(Placed(one[0]).x, 0);
    EXPECT_EQ(Placed(one[0]).y, 960);
}

}  // namespace
