// UI motion: a button grows in, pulses and squashes before it acts, all in unscaled time; a
// rotator follows its time choice; a mesh randomizer picks from its list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/motion/motion_effects.h"
#include "ui/motion/u_button_animation.h"

namespace {

// Each test builds small objects in an otherwise empty world, steps it by a fixed 1/60 s a frame,
// and reads the resulting scale, rotation or mesh. Frame counts therefore stand for exact
// durations: 60 frames are one second. The time scale is static and shared by all worlds, so tests
// that change it set it back to 1 for those that follow.
class MotionTest : public ::testing::Test {
protected:
    // A button with its motion; clicks are counted.
    UButtonAnimation& MakeButton() {
        // No frame runs in here, so the caller gets the button at the very start of its
        // appearance.
        engine::GameObject& o = world_.CreateObject("Button");
        engine::AddRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
        auto& anim = o.AddComponent<UButtonAnimation>();
        anim.OnButtonClickEvent.AddListener([this] { ++clicks_; });
        return anim;
    }
    float ScaleX(const engine::Component& c) const { return c.GetTransform().LocalScale().x; }

    // Declared before the world, so it is built first and destroyed last and also captures what
    // the world logs while it is set up and torn down.
    engine::LogCapture log_;
    engine::World world_;
    engine::FixedStepDriver driver_{world_};
    int clicks_ = 0;
};

TEST_F(MotionTest, AButtonGrowsInIgnoresTapsMeanwhileThenActsAfterItsSquash) {
    UButtonAnimation& button = MakeButton();
    EXPECT_EQ(ScaleX(button), 0) << "it appears from nothing";
    // 12 frames are 0.2 s, part of the way through the appearance.
    driver_.Frames(12);
    EXPECT_GT(ScaleX(button), 0);
    button.OnButtonClick();  // during the appearance
    // Long enough for the appearance to finish and for a remembered tap to have acted, so zero
    // clicks means the early tap was dropped, not delayed.
    driver_.Frames(20);
    EXPECT_EQ(clicks_, 0);
    ASSERT_TRUE(button.IsInitialized());
    // The pulse may be at any point of its swing, so the tolerance accepts about 0.98 to 1.22.
    EXPECT_NEAR(ScaleX(button), 1.1f, 0.12f) << "grown to 1.1 and pulsing";

    button.OnButtonClick();
    // 5 frames are 0.083 s, short of the squash; the 2 after them make 0.117 s, just past it.
    driver_.Frames(5);
    EXPECT_EQ(clicks_, 0) << "the action waits for the 0.1 s squash";
    driver_.Frames(2);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(MotionTest, ButtonsMoveWhileTheGameIsPaused) {
    // Set before the button exists, so even its appearance has to run without scaled time.
    engine::Time::SetTimeScale(0);
    UButtonAnimation& button = MakeButton();
    driver_.Frames(30);
    ASSERT_TRUE(button.IsInitialized()) << "grown in on unscaled time";
    // The starting values lie outside any scale expected here, so the first sample replaces both.
    float low = 10, high = 0;
    for (int i = 0; i < 60; ++i) {
        driver_.Frames(1);
        low = std::fmin(low, ScaleX(button));
        high = std::fmax(high, ScaleX(button));
    }
    EXPECT_GT(high - low, 0.05f) << "it pulses";
    button.OnButtonClick();
    driver_.Frames(7);
    EXPECT_EQ(clicks_, 1);
    engine::Time::SetTimeScale(1);
}

TEST_F(MotionTest, ReEnablingAButtonPlaysItsAppearanceAgain) {
    UButtonAnimation& button = MakeButton();
    driver_.Frames(40);
    ASSERT_TRUE(button.IsInitialized());
    // Switched off and on with no frame between, so the reset must come from the enabling itself
    // and not from a later update.
    button.GetGameObject().SetActive(false);
    button.GetGameObject().SetActive(true);
    EXPECT_FALSE(button.IsInitialized());
    EXPECT_EQ(ScaleX(button), 0);
    button.OnButtonClick();
    // 40 frames cover the whole appearance and a squash, so a tap kept from before would show up
    // as a click.
    driver_.Frames(40);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(MotionTest, ARotatorOnScaledTimeStopsAtTimeScaleZero) {
    const struct {
        bool independent;
        bool turns;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        engine::GameObject& o = world_.CreateObject("Deco");
        engine::Template t("Deco", [&](engine::GameObject& root) {
            auto& r = root.AddComponent<Rotator>();
            r.isIndependentUpdate = c.independent;
            r.rotationVector = {0, 1, 0};
            r.speed = 90;
        });
        engine::GameObject& deco = world_.Instantiate(t, &o.GetTransform());
        engine::Time::SetTimeScale(0);
        // One second at 90 degrees per second is a quarter turn for a rotator that ignores the
        // time scale.
        driver_.Frames(60);
        engine::Time::SetTimeScale(1);
        // The turned forward vector gives the yaw: after 90 degrees about y it is (1, 0, 0), and
        // atan2(1, 0) is 90 degrees.
        const engine::Vector3 facing = deco.GetTransform().LocalRotation() * engine::Vector3::Forward();
        const float yaw = std::atan2(facing.x, facing.z) * engine::kRad2Deg;
        if (c.turns)
            EXPECT_NEAR(yaw, 90, 0.5f);
        else
            EXPECT_NEAR(yaw, 0, 1e-3);
    }
    // A vector this short becomes zero instead of being divided by its tiny length. The next one
    // has length 5, so 3 and 4 become 0.6 and 0.8.
    EXPECT_EQ(Rotator::Normalised({0, 0, 1e-6f}), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Rotator::Normalised({0, 3, 4}), (engine::Vector3{0, 0.6f, 0.8f}));
}

// The turn of a frame is kept for the next; a change of speed, axis or time scale turns by the new
// angles at once, exactly as working each frame's turn out afresh.
TEST_F(MotionTest, ARotatorTurnsByEachFramesOwnAnglesWhenTheyChange) {
    engine::GameObject& o = world_.CreateObject("Deco");
    engine::Template t("Deco", [](engine::GameObject& root) { root.AddComponent<Rotator>(); });
    engine::GameObject& deco = world_.Instantiate(t, &o.GetTransform());
    auto& rotator = *deco.GetComponent<Rotator>();
    // The changes add up: the slower speed still holds when the axis changes, and both still hold
    // at half time scale. The empty first entry checks the rotator's own defaults.
    const std::function<void()> changes[] = {
        [] {},
        [&] { rotator.speed = 15; },
        [&] {
            rotator.rotationVector = {1, 0, 0};
        },
        [&] { engine::Time::SetTimeScale(0.5f); },
        [&] { engine::Time::SetTimeScale(1); },
        [&] { rotator.speed = -0.0f; },
    };
    // Read from the object only once and then advanced separately, so an error in one frame stays
    // visible in all later ones.
    engine::Quaternion expected = deco.GetTransform().LocalRotation();
    for (const auto& change : changes) {
        change();
        // The first frame after a change must use the new angles; the next two check the turn that
        // is kept while nothing changes.
        for (int frame = 0; frame < 3; ++frame) {
            driver_.Frames(1);
            // Speed times frame time is worked out before it scales the axis, because another
            // grouping could round differently and fail the bitwise comparison. With speed 15 at
            // half time scale, a frame turns by 15 / 120 = 0.125 degrees.
            expected = expected * engine::Quaternion::Euler(rotator.rotationVector *
                                                            (rotator.speed * engine::Time::DeltaTime()));
            const engine::Quaternion got = deco.GetTransform().LocalRotation();
            // Comparing bytes also tells -0.0 from 0.0, which an ordinary float comparison treats
            // as equal; the last change relies on this.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
        }
    }
}

TEST_F(MotionTest, ABounceGoesOnWithoutEndAndOnlyUnscaledOnesMoveWhilePaused) {
    const struct {
        bool independent;
        bool moves;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        engine::Template t("Sticker", [&](engine::GameObject& root) {
            root.AddComponent<BouncingTween>().isIndependentUpdate = c.independent;
        });
        engine::GameObject& sticker = world_.Instantiate(t);
        driver_.Frames(100);  // past one 0.7 s punch: it repeats
        engine::Time::SetTimeScale(0);
        float low = 10, high = 0;
        // One second is longer than a 0.7 s punch, so the samples span a full swing wherever the
        // bounce was when time stopped.
        for (int i = 0; i < 60; ++i) {
            driver_.Frames(1);
            low = std::fmin(low, sticker.GetTransform().LocalScale().x);
            high = std::fmax(high, sticker.GetTransform().LocalScale().x);
        }
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(high - low > 0.05f, c.moves) << (c.independent ? "unscaled" : "scaled");
        engine::Destroy(sticker);
    }
}

TEST_F(MotionTest, AMeshRandomizerPicksFromItsListAndWarnsWhenItIsEmpty) {
    engine::Template t("Rock", [](engine::GameObject& root) {
        auto& mesh = root.AddComponent<engine::MeshRenderer>();
        auto& r = root.AddComponent<MeshRandomizer>();
        // The target is wired inside the builder, so it points at the renderer of the object being
        // built.
        r.targetMeshFilter = &mesh;
        r.meshes = {"rock_a", "rock_b"};
    });
    engine::GameObject& rock = world_.Instantiate(t);
    driver_.Frames(1);
    const std::string mesh = rock.GetComponent<engine::MeshRenderer>()->mesh;
    EXPECT_TRUE(mesh == "rock_a" || mesh == "rock_b") << mesh;

    engine::Template empty("Bush", [](engine::GameObject& root) {
        auto& m = root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<MeshRandomizer>().targetMeshFilter = &m;
    });
    world_.Instantiate(empty);
    driver_.Frames(1);
    // The whole list is compared, so this also shows that the rock with a filled list gave no
    // warning.
    EXPECT_EQ(log_.Warnings(), (std::vector<std::string>{"Bush - Meshes is not assigned!!!"}));
}

}  // namespace
