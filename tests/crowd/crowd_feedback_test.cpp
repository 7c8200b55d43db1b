// The labels over a crowd: its power, the rising "+N" of a gain and the leader's name tag.
#include <gtest/gtest.h>

#include "crowd/crowd_feedback.h"
#include "crowd_fixture.h"

namespace crowd_test {
namespace {

class CrowdFeedbackTest : public CrowdFixture {
protected:
    // Looks through the direct children of the crowd's object. A missing label fails the test but
    // returns a shared blank one, so the caller's reference stays valid; a child of that name must
    // carry a Label, because the pointer is dereferenced.
    engine::Label& LabelOf(const Crowd& c, const char* name) {
        for (engine::Transform* t : c.object->GetTransform().Children())
            if (t->GetGameObject().Name() == name) return *t->GetGameObject().GetComponent<engine::Label>();
        ADD_FAILURE() << "no " << name;
        static engine::Label none;
        return none;
    }
};

TEST_F(CrowdFeedbackTest, ThePowerIsDarkBoldTextOnALightPill) {
    Crowd c = Spawn("A", MakeSkin({1, 5}), {5, 1});
    driver_.Frames(1);
    const engine::Label& power = LabelOf(c, "HealthLabel");
    EXPECT_EQ(power.text, "6");
    EXPECT_TRUE(power.bold);
    EXPECT_GT(power.pill.a, 0.8f);
    // Dark on light: the text's brightness far below the pill's.
    EXPECT_LT(power.color.r + power.color.g + power.color.b, 0.5f);
    EXPECT_GT(power.pill.r + power.pill.g + power.pill.b, 2.8f);
}

TEST_F(CrowdFeedbackTest, AGainRisesBesideThePowerFadesAndIsGone) {
    Crowd c = Spawn("A", MakeSkin({1, 5}), {1});
    driver_.Frames(1);
    // One label serves successive gains, so this reference is used through the whole test.
    engine::Label& gain = LabelOf(c, "GainLabel");
    EXPECT_TRUE(gain.text.empty());
    c.controller->Health().Regenerate(3);
    // The text is set within the Regenerate call, before another frame runs.
    EXPECT_EQ(gain.text, "+3");
    EXPECT_GT(gain.screenOffset.x, 0) << "beside the power, not on it";
    const float startY = gain.screenOffset.y;
    driver_.Seconds(0.2);
    EXPECT_GT(gain.screenOffset.y, startY);
    EXPECT_EQ(gain.color.a, crowd_labels::kGainColor.a) << "fully shown for the first half";
    // At 0.6 s the label is past the half-way point of 0.4 s, so it must be partly faded but not
    // yet gone.
    driver_.Seconds(0.4);  // 0.6 of 0.8 s
    EXPECT_LT(gain.color.a, crowd_labels::kGainColor.a);
    EXPECT_GT(gain.color.a, 0);
    const float risen = gain.screenOffset.y;

    c.controller->Health().Regenerate(2);  // a new gain starts over
    EXPECT_EQ(gain.text, "+2");
    driver_.Frames(1);
    // The second gain begins again from the low position at full opacity, though the first had not
    // finished.
    EXPECT_LT(gain.screenOffset.y, risen);
    EXPECT_EQ(gain.color.a, crowd_labels::kGainColor.a);
    // Slightly longer than the full display time, so that rounding in the frame steps cannot leave
    // the label up.
    driver_.Seconds(CrowdGainAnnouncer::kShowSeconds + 0.05);
    EXPECT_TRUE(gain.text.empty());
    EXPECT_EQ(gain.color.a, crowd_labels::kGainColor.a) << "ready for the next gain";
}

TEST_F(CrowdFeedbackTest, TheNameTagFollowsTheLeadersNameAndIsEmptyWithoutOne) {
    Crowd bot = Spawn("Bot", MakeSkin({1}), {1});
    Crowd player = Spawn("Player", MakeSkin({1}), {1}, {10, 0, 0});
    bot.owner->nameTag = "Viper";
    driver_.Frames(1);
    EXPECT_EQ(LabelOf(bot, "NameTag").text, "Viper");
    EXPECT_TRUE(LabelOf(player, "NameTag").text.empty()) << "the player's crowd carries no tag";
    // Changing the name after the tag was first shown proves that the label follows the owner and
    // is not filled in once.
    bot.owner->nameTag = "Quake";
    driver_.Frames(1);
    EXPECT_EQ(LabelOf(bot, "NameTag").text, "Quake");
}

}  // namespace
}  // namespace crowd_test
