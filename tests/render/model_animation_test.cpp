// The clip a member shows in each animator state, its cross-fades, phases and run speed, on the
// committed figure's baked clips (no GL needed).
#include "render/model_animation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "crowd/base_animation_controller.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/world.h"

namespace {

std::shared_ptr<const engine::Model> Ranger() {
    const char* env = std::getenv("THRONG_ASSETS");
    engine::Assets assets(env ? env : "data");
    return engine::ModelLibrary::Shared().Load(assets, "ranger");
}

struct AnimatedMember {
    engine::World world;
    engine::FixedStepDriver driver{world};
    engine::Animator* animator = nullptr;
    AnimatedMember() { animator = &world.CreateObject("Model").AddComponent<engine::Animator>(); }
    double Now() { return world.Time().time; }
};

// The clip whose frames `row` lies in.
std::string ClipOfFrame(const engine::Model& m, int row) {
    for (const engine::ModelClip& c : m.clips)
        if (row >= c.firstFrame && row < c.firstFrame + c.frameCount) return c.name;
    return "bind";
}

TEST(ModelAnimation, EachStatePlaysItsClip) {
    auto model = Ranger();
    const struct {
        const char* state;
        const char* clip;
    } cases[] = {{"Idle", "idle"}, {"Run", "run"},   {"Attack", "fight"}, {"Cheer", "cheer"},
                 {"Stop", "idle"}, {"Fall", "fall"}, {"Merge", "merge"},  {"Dance", "idle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        AnimatedMember m;
        m.driver.Frames(3);
        m.animator->CrossFade(c.state, 0.15f);
        m.driver.Frames(12);  // 0.2 s: the fade is over, a pop is still on
        const render::ClipFrames f = render::MemberFrames(*model, m.animator, m.Now(), 0.3f, 0.1f);
        EXPECT_STREQ(f.clip, c.clip);
        EXPECT_EQ(ClipOfFrame(*model, f.current), c.clip);
        EXPECT_EQ(f.weight, 1.0f);
        EXPECT_EQ(f.previous, f.current);
    }
    // Without an animator (a pickup): idle.
    EXPECT_EQ(ClipOfFrame(*model, render::MemberFrames(*model, nullptr, 1.0, 0.5f, 0).current), "idle");
}

TEST(ModelAnimation, FadesBlendTheClipFadedFromAndOneShotsEnd) {
    auto model = Ranger();
    AnimatedMember m;
    m.animator->CrossFade("Run", 0.05f);
    m.driver.Frames(10);
    m.animator->CrossFade("Attack", BaseAnimationController::kCrossFadeSeconds);
    m.driver.Frames(3);
    render::ClipFrames f = render::MemberFrames(*model, m.animator, m.Now(), 0, 0.2f);
    EXPECT_GT(f.weight, 0.1f);
    EXPECT_LT(f.weight, 0.9f);
    EXPECT_EQ(ClipOfFrame(*model, f.current), "fight");
    EXPECT_EQ(ClipOfFrame(*model, f.previous), "run");
    m.driver.Frames(20);
    EXPECT_EQ(render::MemberFrames(*model, m.animator, m.Now(), 0, 0.2f).weight, 1.0f);

    // A merge pop over goes on as idle; a fall holds its last frame.
    m.animator->CrossFade("Merge", 0.05f);
    m.driver.Frames(40);
    EXPECT_STREQ(render::MemberFrames(*model, m.animator, m.Now(), 0, 0).clip, "idle");
    m.animator->CrossFade("Fall", 0.05f);
    m.driver.Frames(90);
    const engine::ModelClip* fall = model->Clip("fall");
    EXPECT_EQ(render::MemberFrames(*model, m.animator, m.Now(), 0.7f, 0).current,
              fall->firstFrame + fall->frameCount - 1);
}

TEST(ModelAnimation, PhasesRunSpeedAndFrameWrapping) {
    auto model = Ranger();
    AnimatedMember m;
    m.driver.Frames(30);
    // Neighbours idle out of step.
    EXPECT_NE(render::MemberFrames(*model, m.animator, m.Now(), 0.1f, 0).current,
              render::MemberFrames(*model, m.animator, m.Now(), 0.6f, 0).current);
    // The run cycle follows the clock the caller advances with ground speed.
    m.animator->CrossFade("Run", 0.05f);
    m.driver.Frames(10);
    EXPECT_NE(render::MemberFrames(*model, m.animator, m.Now(), 0, 0.1f).current,
              render::MemberFrames(*model, m.animator, m.Now(), 0, 0.3f).current);
    EXPECT_FLOAT_EQ(render::RunRate(2 * 2.3f * 0.5f, 0.5f), 2.0f);
    EXPECT_GT(render::RunRate(3, 0.55f), render::RunRate(1.5f, 0.55f));
    EXPECT_EQ(render::RunRate(0, 0.55f), 1.0f);
    EXPECT_EQ(render::RunRate(1000, 0.55f), 3.5f);
    // Looping clips wrap, one-shots hold, bad times stay inside the clip.
    const engine::ModelClip* run = model->Clip("run");
    EXPECT_EQ(render::FrameAt(run, run->seconds, true), run->firstFrame);
    EXPECT_EQ(render::FrameAt(run, run->seconds * 5, false), run->firstFrame + run->frameCount - 1);
    EXPECT_EQ(render::FrameAt(run, std::nanf(""), true), run->firstFrame);
    EXPECT_EQ(render::FrameAt(run, -3, true), run->firstFrame);
    EXPECT_EQ(render::FrameAt(nullptr, 1, true), 0);
}

}  // namespace
