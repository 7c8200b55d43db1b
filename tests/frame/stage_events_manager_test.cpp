/*
 * Feeds pointer presses and releases to the world's input and checks which events come out, frame
 * by frame. Input goes in before the frame is run, because the events are raised while the frame
 * is processed. The later tests use the same scene for the visual shop event and for the button
 * that starts gameplay.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/ui.h"
#include "frame/stage_events_manager.h"
#include "frame_fixture.h"

namespace {

using frame_test::FrameTest;
using frame_test::MakeCatalogue;
using frame_test::MakeConfig;

// What is fed before each frame.
enum class Feed { Nothing, Down, Up, DownUp };

class TapEventsTest : public FrameTest {
protected:
    // Runs one frame per feed and returns the tap events raised, one string per frame.
    std::vector<std::string> Run(const std::vector<Feed>& feeds) {
        StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
        StageEventsManager& events = *GameManager::StageEventsManager();
        // Each listener appends its name, so two events in one frame would show up as joined text
        // such as "downup". The listeners refer to this local, so they must not fire after Run
        // returns; each Run starts a scene with its own events object.
        std::string frame;
        events.OnTapDownEvent.AddListener([&frame] { frame += "down"; });
        events.OnTapHoldEvent.AddListener([&frame] { frame += "hold"; });
        events.OnTapUpEvent.AddListener([&frame] { frame += "up"; });
        std::vector<std::string> out;
        engine::Input& input = World().GetInput();
        for (Feed f : feeds) {
            if (f == Feed::Down || f == Feed::DownUp) input.PointerDown({10, 10});
            if (f == Feed::Up || f == Feed::DownUp) input.PointerUp({10, 10});
            // Cleared before the frame runs, so the string holds that frame's events only.
            frame.clear();
            Frames(1);
            out.push_back(frame);
        }
        return out;
    }
};

TEST_F(TapEventsTest, OneEventPerFrameInPriorityOrder) {
    struct Case {
        const char* name;
        std::vector<Feed> feeds;
        std::vector<std::string> events;
    };
    // Down wins over up when both happen in one frame, and the release is then dropped: the next
    // frame gives an empty string, not "up".
    const std::vector<Case> cases{
        {"held three frames, released on the fourth",
         {Feed::Down, Feed::Nothing, Feed::Nothing, Feed::Up},
         {"down", "hold", "hold", "up"}},
        {"no pointer activity", {Feed::Nothing, Feed::Nothing}, {"", ""}},
        {"press and release within one frame", {Feed::DownUp, Feed::Nothing}, {"down", ""}},
        {"release with nothing held", {Feed::Up}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.feeds), c.events);
    }
}

TEST_F(FrameTest, VisualShopEventCarriesWhichShopIsShown) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    StageEventsManager& events = *GameManager::StageEventsManager();
    // Keeps every value in order, so a lost, doubled or swapped call would show.
    std::vector<bool> seen;
    events.OnVisualShopOpenEvent().AddListener([&seen](bool open) { seen.push_back(open); });
    events.OnVisualShopOpenEvent().Invoke(true);
    events.OnVisualShopOpenEvent().Invoke(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(FrameTest, TapToStartStartsGameplayOnce) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    StageManager& stage = *GameManager::StageManager();
    int starts = 0;
    stage.OnGameplayStartEvent().AddListener([&starts] { ++starts; });
    engine::GameObject* tap = World().FindByName("TapToStart");
    ASSERT_NE(tap, nullptr);
    auto* button = tap->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // A tap anywhere on the screen, through the input model, clicks it.
    engine::Input& input = World().GetInput();
    Frames(1);
    input.PointerDown({20, 30});
    // The press gets a frame to itself so that the state between press and release can be checked.
    Frames(1);
    EXPECT_FALSE(stage.IsGameplayStarted());  // a button clicks on release
    input.PointerUp({20, 30});
    Frames(1);
    EXPECT_TRUE(stage.IsGameplayStarted());
    EXPECT_EQ(starts, 1);
    // Later taps do nothing more.
    input.PointerDown({500, 900});
    input.PointerUp({500, 900});
    Frames(1);
    // Invoking the click directly bypasses the input, so a second start is refused even if the
    // button could no longer be tapped.
    button->onClick.Invoke();
    EXPECT_EQ(starts, 1);
}

}  // namespace
