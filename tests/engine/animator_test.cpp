#include "engine/animator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/world.h"

namespace engine {
namespace {

// Steps of 1/32 s and fades of whole numbers of steps keep every sum exact.
constexpr float kStep = 1.0f / 32.0f;
constexpr float kFade = 8 * kStep;

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    FixedStepDriver drive{world, kStep};
    Animator& animator = world.CreateObject("Model").AddComponent<Animator>();
};

TEST_F(AnimatorTest, WeightRisesOverTheFadeAndStaysAtOne) {
    EXPECT_EQ(animator.BlendWeight(), 1) << "nothing to blend from yet";
    drive.Frames(3);
    animator.CrossFade("Run", kFade);
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_EQ(animator.PreviousState(), "Idle");
    EXPECT_EQ(animator.CurrentStateHash(), Animator::StateHash("Run"));
    EXPECT_EQ(animator.FadeFromStateHash(), Animator::StateHash("Idle"));
    EXPECT_EQ(animator.BlendWeight(), 0);
    drive.Frames(2);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.25f);
    drive.Frames(2);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.5f);
    drive.Frames(4);
    EXPECT_EQ(animator.BlendWeight(), 1);
    drive.Frames(10);
    EXPECT_EQ(animator.BlendWeight(), 1);

    animator.CrossFade("Cheer", 0);
    EXPECT_EQ(animator.BlendWeight(), 1) << "a fade of no time is a cut";
}

TEST_F(AnimatorTest, PausedTimeHoldsTheBlend) {
    animator.CrossFade("Run", kFade);
    drive.Frames(2);
    world.Time().timeScale = 0;
    drive.Frames(20);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.25f);
    world.Time().timeScale = 1;
    drive.Frames(2);
    EXPECT_FLOAT_EQ(animator.BlendWeight(), 0.5f);
}

// A new fade while one runs: back to the state faded from reverses from the same mix; another
// state fades in from whichever of the two weighed more; the state already current changes nothing.
struct InterruptCase {
    const char* name;
    int framesIn;  // of the first fade, Idle -> Run, of 8 frames
    const char* next;
    const char* current;
    const char* from;  // the pose faded from
    float weight;      // right after the new fade starts
    // When the current state and the one faded from began.
    enum Since { kZero, kRunStart, kNow } currentStart, fromStart;
};
void PrintTo(const InterruptCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorInterruptTest : public AnimatorTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(AnimatorInterruptTest, StartsFromTheCurrentBlend) {
    const InterruptCase& c = GetParam();
    drive.Frames(4);  // Idle has been current since 0
    animator.CrossFade("Run", kFade);
    const double runStart = world.Time().time;
    drive.Frames(c.framesIn);
    animator.CrossFade(c.next, kFade);
    EXPECT_EQ(animator.CurrentState(), c.current);
    EXPECT_EQ(animator.PreviousState(), "Run") << "the state current before, whatever is drawn";
    EXPECT_EQ(animator.CurrentStateHash(), Animator::StateHash(c.current));
    EXPECT_EQ(animator.FadeFromStateHash(), Animator::StateHash(c.from));
    EXPECT_FLOAT_EQ(animator.BlendWeight(), c.weight);
    const double now = world.Time().time;
    auto at = [&](InterruptCase::Since s) {
        return s == InterruptCase::kZero ? 0.0 : s == InterruptCase::kNow ? now : runStart;
    };
    EXPECT_DOUBLE_EQ(animator.StateStartTime(), at(c.currentStart));
    EXPECT_DOUBLE_EQ(animator.FadeFromStartTime(), at(c.fromStart));
    drive.Frames(8);
    EXPECT_EQ(animator.BlendWeight(), 1);
    EXPECT_EQ(animator.CurrentState(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorInterruptTest,
                         ::testing::Values(
                             // Reversed: the current state is Idle again at the weight Run had left to it,
                             // and each state keeps the time it began, so neither pose jumps.
                             InterruptCase{"BackAtAQuarter", 2, "Idle", "Idle", "Run", 0.75f,
                                           InterruptCase::kZero, InterruptCase::kRunStart},
                             InterruptCase{"BackAtThreeQuarters", 6, "Idle", "Idle", "Run", 0.25f,
                                           InterruptCase::kZero, InterruptCase::kRunStart},
                             InterruptCase{"OnwardWhileIdleWeighsMore", 2, "Attack", "Attack", "Idle", 0,
                                           InterruptCase::kNow, InterruptCase::kZero},
                             InterruptCase{"OnwardWhileRunWeighsMore", 6, "Attack", "Attack", "Run", 0,
                                           InterruptCase::kNow, InterruptCase::kRunStart},
                             InterruptCase{"SameStateKeepsGoing", 2, "Run", "Run", "Idle", 0.25f,
                                           InterruptCase::kRunStart, InterruptCase::kZero}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
