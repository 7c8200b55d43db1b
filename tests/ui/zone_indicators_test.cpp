// The zone timer, the danger warning and the threat arrow on a live stage with a real battle zone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arena/arena_fixture.h"
#include "arena/battle_circle.h"
#include "engine/accessibility.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "frame/audio_player.h"
#include "ui/hud/enemy_arrow.h"
#include "ui/hud/u_danger_zone.h"
#include "ui/hud/u_zone_timer.h"
#include "ui/hud/zone_indicators_builder.h"

namespace {

using engine::Vector3;

TEST(ZoneTimerText, CountsWholeSecondsUpAndSaysWhenTheZoneMoves) {
    struct Case {
        float seconds;
        bool shrinking;
        const char* text;
    };
    // The shrinking flag wins over the seconds. A huge finite wait is held at 359999 seconds,
    // which is 5999 * 60 + 59, while values that are not finite read as zero.
    const Case cases[] = {
        {12, false, "ZONE SHRINKS IN 0:12"},
        {11.01f, false, "ZONE SHRINKS IN 0:12"},  // rounded up: never "0:00" while waiting
        {0.01f, false, "ZONE SHRINKS IN 0:01"},
        {75, false, "ZONE SHRINKS IN 1:15"},
        {0, false, "ZONE SHRINKS IN 0:00"},
        {3, true, "ZONE SHRINKING!"},
        {-4, false, "ZONE SHRINKS IN 0:00"},
        {1e12f, false, "ZONE SHRINKS IN 5999:59"},  // clamped, no int overflow
        {std::numeric_limits<float>::quiet_NaN(), false, "ZONE SHRINKS IN 0:00"},
        {std::numeric_limits<float>::infinity(), false, "ZONE SHRINKS IN 0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UZoneTimer::TimerText(c.seconds, c.shrinking), c.text) << c.seconds;
}

// Sets up a stage whose zone follows a short, known timetable, and reads the indicators through
// the objects the HUD builder names. The tests advance the clock in frames or seconds and compare
// what is shown with that timetable.
class ZoneIndicatorsTest : public arena_test::ArenaTest {
protected:
    // A zone of radius 10 shrinking to 5 after 10 s (over 4 s), then to 2 after 2 s more (at once);
    // a camera above the origin looking down; the HUD's indicators.
    void StartMatch(bool dangerZone = true, bool playerArrow = true) {
        StartStage(
            {.dangerZone = dangerZone}, {80, 80},
            [](engine::GameObject& level) {
                auto zone = std::make_shared<BattleZoneCircleSettings>();
                zone->startRadius = 10;
                // Counted from the start of gameplay, the first shrink runs from 10 s to 14 s, and
                // the second comes at 16 s and ends at once. The times in the tests below are
                // derived from these numbers, so changing them means working those out again.
                zone->stages = {{10, 4, 5}, {2, 0, 2}};
                engine::GameObject& o = level.GetWorld().CreateObject("BattleCircle", &level.GetTransform());
                o.AddComponent<BattleCircle>().settings = zone;
            },
            [playerArrow](GameConfig& config) {
                config.levelContainerAsset->levelSectionsContainers[0]->IsEnabledPlayerArrow = playerArrow;
                // The warning starts 3 s before a shrink, and the timer swells to 1.2 times its
                // size in pulses of 0.5 s.
                config.zoneComingAnimationSettings = {3, 1.2f, 0.5f};
            });
        engine::GameObject& cam = World().CreateObject("Main Camera");
        cam.AddComponent<engine::Camera>();
        // Placed straight above the origin, the camera maps a player standing there to the middle
        // of the screen. The arrow test relies on this to tell left from right.
        cam.GetTransform().SetPosition({0, 30, 0});
        cam.GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        engine::Template hud("HUD", [this](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            engine::AddRect(canvas, {0, 0}, {1, 1});
            engine::GameObject& panel = World().CreateObject("Gameplay", &canvas.GetTransform());
            engine::AddRect(panel, {0, 0}, {1, 1});
            BuildZoneIndicators(World(), panel.GetTransform());
        });
        World().Instantiate(hud);
    }
    engine::GameObject* Find(const char* name) { return World().FindByName(name); }
    template <class T>
    T* Get(const char* name) {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    UZoneTimer& Timer() { return *Get<UZoneTimer>("ZoneTimer"); }
    // Looks at the root object that is switched on and off, not at the component, which stays
    // reachable while its display is hidden.
    bool TimerShown() { return Timer().rootObj->ActiveInHierarchy(); }
    std::string TimerText() { return Timer().timerText->text; }
    float TimerScale() { return Timer().pulseTransform->LocalScale().x; }
    UDangerZone& Danger() { return *Get<UDangerZone>("DangerZone"); }
    bool DangerShown() { return Danger().rootObj->ActiveInHierarchy(); }
    EnemyArrow* Arrow() { return Get<EnemyArrow>("EnemyArrow"); }
    bool ArrowShown() { return Arrow()->rootObj->ActiveInHierarchy(); }
};

TEST_F(ZoneIndicatorsTest, TheTimerCountsDownToEachShrinkAndPulsesRedWhenOneIsNear) {
    StartMatch();
    Frames(2);
    EXPECT_FALSE(TimerShown()) << "nothing counts before gameplay";
    Stage().StartGameplay();
    Frames(1);
    ASSERT_TRUE(TimerShown());
    // A frame has already passed, so slightly less than 10 s remain, and rounding up keeps the
    // text at 0:10.
    EXPECT_EQ(TimerText(), "ZONE SHRINKS IN 0:10");
    // About 7.5 s are left, which rounds up to 0:08 and is still well outside the 3 s warning.
    Seconds(2.5);
    EXPECT_EQ(TimerText(), "ZONE SHRINKS IN 0:08");
    EXPECT_FALSE(Timer().IsWarning());
    EXPECT_EQ(Timer().timerText->color, UZoneTimer::kCalmColor);
    EXPECT_EQ(TimerScale(), 1.0f);

    Seconds(5);  // 7.5 s: 2.5 s left, inside the 3 s warning
    EXPECT_EQ(TimerText(), "ZONE SHRINKS IN 0:03");
    EXPECT_TRUE(Timer().IsWarning());
    EXPECT_EQ(Timer().timerText->color, UZoneTimer::kWarningColor);
    float widest = 1;
    // Frames last a sixtieth of a second, so 30 of them cover one full 0.5 s pulse wherever in it
    // the loop begins.
    for (int i = 0; i < 30; ++i) {  // one pulse of 0.5 s swells to 1.2 and back
        Frames(1);
        widest = std::max(widest, TimerScale());
        EXPECT_LE(TimerScale(), 1.2f + 1e-4f);
    }
    // With the upper bound checked on each frame, this shows that the pulse really gets to its
    // peak and does not stay small.
    EXPECT_GT(widest, 1.19f);

    Seconds(3);  // 10.5 s: the first shrink is under way
    EXPECT_EQ(TimerText(), "ZONE SHRINKING!");
    Seconds(4);  // 15 s: the first shrink ended at 14 s, the second waits until 16 s
    EXPECT_EQ(TimerText(), "ZONE SHRINKS IN 0:01");
    EXPECT_TRUE(Timer().IsWarning());
    // The second shrink takes no time at 16 s, so no stage is left to count towards and the timer
    // hides.
    Seconds(2);  // 17 s: the last stage is done
    EXPECT_TRUE(Registry().BattleCircle()->IsFinished());
    EXPECT_FALSE(TimerShown());
}

TEST_F(ZoneIndicatorsTest, TheTimerPulsesOnWhileTheMatchIsFrozen) {
    StartMatch();
    Stage().StartGameplay();
    // Leaves about 2 s before the shrink, inside the 3 s warning.
    Seconds(8);
    ASSERT_TRUE(Timer().IsWarning());
    // Stops the game's clock while frames go on. The text must stand still but the scale must keep
    // moving, so the pulse cannot depend on scaled time.
    engine::Time::SetTimeScale(0);
    const std::string text = TimerText();
    // Both start outside the range the scale can take, so the first frame sets them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        lo = std::min(lo, TimerScale());
        hi = std::max(hi, TimerScale());
    }
    EXPECT_EQ(TimerText(), text) << "the countdown itself stands still";
    EXPECT_LT(lo, 1.05f);
    EXPECT_GT(hi, 1.15f);
    // The time scale is global and would otherwise leave later tests frozen.
    engine::Time::SetTimeScale(1);
}

TEST_F(ZoneIndicatorsTest, WithReducedMotionNothingPulsesOrFlashes) {
    engine::AccessibilityOptions reduced;
    reduced.reducedMotion = true;
    // Set before the stage is built, so the indicators run with reduced motion from their first
    // frame.
    engine::SetAccessibility(reduced);
    StartMatch();
    Player* player = SpawnPlayer({0, 0, 0}, {25, 25});
    Stage().StartGameplay();
    Seconds(8);
    ASSERT_TRUE(Timer().IsWarning());
    EXPECT_EQ(Timer().timerText->color, UZoneTimer::kWarningColor) << "still red";
    player->GetTransform().SetPosition({15, 0, 0});
    // The warning waits for the player's own check of the zone, which need not come in the very
    // next frame, so a few frames are allowed.
    for (int i = 0; i < 12 && !DangerShown(); ++i) Frames(1);
    ASSERT_TRUE(DangerShown());
    float lo = 1, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(TimerScale(), 1.0f);
        const float a = Find("DangerZone")->GetComponentsInChildren<engine::Image>()[0]->color.a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // Equality over 60 frames, a full second, means that the alpha did not change at all. The
    // check after it rules out a strip that is steady because it is invisible.
    EXPECT_EQ(lo, hi) << "a steady edge";
    EXPECT_GT(lo, 0.2f) << "still shown";
    // Puts the global options back to their defaults for the tests that follow.
    engine::SetAccessibility({});
}

TEST_F(ZoneIndicatorsTest, WithoutADangerZoneThereIsNoTimer) {
    StartMatch(/*dangerZone=*/false);
    Stage().StartGameplay();
    // The waits add up to 0.1, 5.1 and 25.1 s, so the checks fall at the start, in what would be
    // the first countdown, and after the whole timetable would have ended.
    for (double t : {0.1, 5.0, 20.0}) {
        Seconds(t);
        EXPECT_FALSE(TimerShown()) << t;
    }
}

TEST_F(ZoneIndicatorsTest, TheDangerWarningShowsFromLeavingTheZoneUntilComingBack) {
    StartMatch();
    Player* player = SpawnPlayer({0, 0, 0}, {25, 25});
    Frames(3);
    EXPECT_FALSE(DangerShown());
    player->GetTransform().SetPosition({15, 0, 0});  // outside the radius of 10
    Frames(1);
    EXPECT_FALSE(DangerShown()) << "nothing before the player's own exit event";
    bool entered = false;
    // The test listens to the same event as the warning, so it can stop in the very frame the
    // event arrives and check that the warning is already up.
    player->OnCharacterEnteredOutsideZoneEvent().AddListener([&] { entered = true; });
    for (int i = 0; i < 12 && !entered; ++i) Frames(1);
    ASSERT_TRUE(entered);
    EXPECT_TRUE(DangerShown());
    EXPECT_TRUE(Danger().IsWarning());
    // The edge strips pulse while it is shown.
    float lo = 1, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float a = Find("DangerZone")->GetComponentsInChildren<engine::Image>()[0]->color.a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // The two bounds together prove a real swing: a steady alpha could satisfy one of them but not
    // both.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.65f);
    EXPECT_TRUE(DangerShown()) << "still outside";

    bool exited = false;
    player->OnCharacterExitedOutsideZoneEvent().AddListener([&] { exited = true; });
    player->GetTransform().SetPosition({2, 0, 0});
    for (int i = 0; i < 12 && !exited; ++i) {
        // Checked before each frame, so the last check falls just ahead of the frame that brings
        // the return event. The warning may not vanish merely because the player has moved back
        // inside.
        EXPECT_TRUE(DangerShown()) << "until the return event";
        Frames(1);
    }
    ASSERT_TRUE(exited);
    EXPECT_FALSE(DangerShown());
}

TEST_F(ZoneIndicatorsTest, TheArrowPointsAtTheNearestStrongerBotAndHidesWhenThereIsNone) {
    StartMatch();
    Player* player = SpawnPlayer({0, 0, 0}, {5, 5});
    // Apart enough that no two crowds touch and fight.
    Enemy* weakNear = SpawnBot({5, 0, 3}, {5});
    // This bot is 12 away and the other strong one 8, while the weak and equal ones stand under 6
    // away. Choosing by distance alone would pick one of those two, so the test fails if strength
    // is ignored.
    Enemy* strongFar = SpawnBot({0, 0, 12}, {25});
    Enemy* strongNear = SpawnBot({-8, 0, 0}, {25});
    Enemy* equal = SpawnBot({4, 0, -4}, {5, 5});
    Frames(3);
    // The player's bonus power counts: the "equal" bot is brought to exactly the player's power.
    const int gap = player->CurrentPower() - equal->CurrentPower();
    // Regenerate is used to raise the bot's power, so the bot must not start out stronger than the
    // player.
    ASSERT_GE(gap, 0);
    if (gap > 0) equal->CharactersInsideController()->Health().Regenerate(gap);
    Frames(1);
    ASSERT_EQ(equal->CurrentPower(), player->CurrentPower());
    // Guards the set-up: the bots of 25 count as threats just as long as the player stays below
    // that.
    ASSERT_LT(player->CurrentPower(), 25);
    EXPECT_EQ(Arrow()->Target(), strongNear) << "weaker and equal bots are no threat";
    ASSERT_TRUE(ArrowShown());
    // On the player's circle toward -x: left of the screen centre, pointing left.
    const engine::Vector2 at =
        Arrow()->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // The bot stands along negative x, so the arrow must lie left of the centre by more than a
    // pixel and level with it.
    EXPECT_LT(at.x, World().ScreenWidth() * 0.5f - 1);
    EXPECT_NEAR(at.y, World().ScreenHeight() * 0.5f, 1.0f);
    // The arrow's picture points along its own x axis, so turning that axis by its rotation gives
    // the direction seen on screen.
    const Vector3 dir = Arrow()->arrowTransform->Rotation() * Vector3{1, 0, 0};
    EXPECT_NEAR(dir.x, -1, 1e-3f);

    World().Destroy(strongNear->GetGameObject());
    // Gives the destroyed bot time to leave and the arrow time to choose again.
    Frames(2);
    EXPECT_EQ(Arrow()->Target(), strongFar) << "the next stronger one, however far";

    // The weak and equal bots are still on the field, so the arrow must hide even though there are
    // bots left.
    World().Destroy(strongFar->GetGameObject());
    Frames(2);
    EXPECT_EQ(Arrow()->Target(), nullptr);
    EXPECT_FALSE(ArrowShown());
    (void)weakNear;
}

TEST_F(ZoneIndicatorsTest, FindTargetSkipsDeadAndInactiveBots) {
    StartMatch();
    Player* player = SpawnPlayer({0, 0, 0}, {1});
    Enemy* dead = SpawnBot({1, 0, 0}, {5});
    Enemy* hidden = SpawnBot({2, 0, 0}, {5});
    Enemy* live = SpawnBot({9, 0, 0}, {5});
    Frames(2);
    hidden->GetGameObject().SetActive(false);
    // No frame runs before the search below, so the dead bot is still in the list and has to be
    // skipped by its state, not by its absence.
    dead->CharactersInsideController()->Health().Destroy();
    // All three bots are stronger than the player, and the dead and hidden ones are nearer, at 1
    // and 2 against 9. The live one wins just if both are passed over, and the null entry must be
    // skipped as well.
    EXPECT_EQ(EnemyArrow::FindTarget(*player, {nullptr, dead, hidden, live}), live);
    EXPECT_EQ(EnemyArrow::FindTarget(*player, {}), nullptr);
}

// The warning sound before each shrink, heard through a stand-in backend that notes when it played.
class ZoneComingSoundTest : public ZoneIndicatorsTest {
protected:
    void TearDown() override {
        // The backend is set on the class and not on one source, so it would outlast the test if
        // it were left in place.
        engine::AudioSource::SetPlayer(nullptr);
        ZoneIndicatorsTest::TearDown();
    }
    // Seconds of play (from the gameplay start) at which "zoneComing" was heard, over 20 s.
    std::vector<double> PlayMatch(bool dangerZone = true) {
        StartMatch(dangerZone);
        auto table = std::make_shared<SoundTable>();
        // Gives a sound to this one event, under a name the listener below can recognise.
        table->cues[static_cast<size_t>(SoundEvent::ZoneComing)] = {"zoneComing", 0.5f, 0};
        GameManager::AudioPlayer()->sounds = table;
        std::vector<double> heard;
        double started = 0;
        // Holds references to this function's locals. That lets the start time be filled in later,
        // once gameplay begins, and is why the backend must be taken out before returning.
        engine::AudioSource::SetPlayer([&](const engine::AudioClip& clip, float) {
            if (clip.name == "zoneComing") heard.push_back(World().Time().time - started);
        });
        Frames(2);
        Stage().StartGameplay();
        started = World().Time().time;
        // Runs past the last shrink at 16 s, so a surplus announcement after it would be caught
        // too.
        Seconds(20);
        engine::AudioSource::SetPlayer(nullptr);
        return heard;
    }
};

TEST_F(ZoneComingSoundTest, PlaysOnceAsEachShrinkNears) {
    // 3 s of warning: the first shrink at 10 s is announced at 7 s; the second follows the first's
    // end (14 s) by 2 s, so it is announced as soon as the first is over, though the pulse never stopped.
    const std::vector<double> heard = PlayMatch();
    ASSERT_EQ(heard.size(), 2u);
    // Allows two frames of a sixtieth of a second either way.
    EXPECT_NEAR(heard[0], 7.0, 2.0 / 60);
    EXPECT_NEAR(heard[1], 14.0, 2.0 / 60);
}

TEST_F(ZoneComingSoundTest, SilentWhenMutedOrWithoutADangerZone) {
    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 0);
    EXPECT_TRUE(PlayMatch().empty()) << "muted";
    // Sound is switched on again, so the silence in the second match can be put down to the
    // missing danger zone.
    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 1);
    EXPECT_TRUE(PlayMatch(/*dangerZone=*/false).empty());
}

TEST_F(ZoneIndicatorsTest, TheArrowRemovesItselfWhereTheSectionDoesNotAskForIt) {
    StartMatch(/*dangerZone=*/true, /*playerArrow=*/false);
    Frames(2);
    EXPECT_EQ(Find("EnemyArrow"), nullptr);
    // The timer must still be there: the section's setting takes away the arrow and not the other
    // indicators built with it.
    EXPECT_NE(Find("ZoneTimer"), nullptr);
}

}  // namespace
