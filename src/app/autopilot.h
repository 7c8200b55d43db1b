// A player-side driver for headless runs and the window's demo mode. It plays the way a person
// with a phone does: it looks at the arena (crowd positions and the powers shown above them, the
// pickups, the zone) and only touches the screen: press, drag the floating joystick, release.
// Nothing else of the game is called.
//
// Plan, re-made every few frames: stay well inside the zone, run from crowds that are about as
// strong or stronger, hunt clearly weaker ones, otherwise collect the best nearby pickup.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

class Autopilot {
public:
    // Whether the autopilot also plays the screens around the match (the start screen and the
    // results), by tapping the buttons it sees. Off: it only steers during gameplay.
    bool playScreens = false;
    // Seed of the autopilot's own choices on the screens (which screen actions it tries); kept apart
    // from the game's random source, so its choices never change the match.
    uint64_t seed = 1;

    // Call once per frame, before the frame is stepped: feeds this frame's touch events.
    void Drive(engine::World& world);

    // The stick deflection the autopilot is holding (length at most 1).
    engine::Vector2 Direction() const { return direction_; }

private:
    engine::Vector2 Plan(engine::World& world) const;

    // Screen policies (autopilot_screens.cpp): each looks at the screen and taps at most one
    // button; they are called only while no tap is under way.
    void DriveBeforeGameplay(engine::World& world);
    void DriveResults(engine::World& world);

    // Screen taps: down now, up on the next frame, then a pause so the screen can react (buttons
    // grow in and squash before they act) before the next look.
    void Tap(engine::World& world, engine::Vector2 pixel, int pauseFrames = 20);
    // A number in [0, 1) from the autopilot's own sequence.
    double Chance();

    // The before-match screen: what this stage's visit still means to do.
    struct ShopVisit {
        uint64_t stageId = 0;  // the stage these plans are for
        bool takeReward = false;
        bool browse = false;  // open the visual shop once
        int browseStep = 0;
        double pick = 0;  // which item to try
    };
    ShopVisit shop_;

    engine::Vector2 direction_{};
    uint64_t lastPlanFrame_ = 0;
    bool planned_ = false;
    bool pressed_ = false;
    bool tapUpNext_ = false;
    uint64_t nextLookFrame_ = 0;
    uint64_t chanceState_ = 0;
    // Results: whether the reward bar was already tried (or passed up) on this screen.
    bool rewardBarDecided_ = false;
};

// What the autopilot can see of the screen: the middle of the first active, enabled and
// interactable button on an object of this name, in pixels; false when there is none.
bool VisibleButtonCenter(engine::World& world, const char* objectName, engine::Vector2& center);

// One look at the screen: the buttons VisibleButtonCenter could answer with, in the order it meets
// them, found in one walk of the scene, so a screen policy that asks for several names walks it
// once. Good while the scene stays as it was (within one Drive).
class ScreenButtons {
public:
    explicit ScreenButtons(engine::World& world);
    bool Center(const char* objectName, engine::Vector2& center) const;

private:
    std::vector<const engine::GameObject*> buttons_;
};
