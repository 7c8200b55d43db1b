// The autopilot on the screens around the match. It looks for the buttons a player would see and
// taps them through the pointer, one tap at a time.
#include <cstdint>
#include <string>

#include "app/autopilot.h"
#include "engine/world.h"
#include "services/ad_network.h"
#include "services/services.h"

using engine::Vector2;

// Before the match: tap to start.
void Autopilot::DriveBeforeGameplay(engine::World& world) {
    Vector2 at{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    VisibleButtonCenter(world, "TapToStart", at);
    Tap(world, at);
}

// After the match: answer the rate-us prompt if it is up (a star or "no, thanks"), sometimes try
// to stop the reward bar once (the network decides whether an advert comes), otherwise press Next.
void Autopilot::DriveResults(engine::World& world) {
    // An advert on screen is watched, not tapped through.
    if (const AdNetwork* network = Services::Network(); network && network->Overlay().Showing()) return;
    Vector2 at{};
    if (VisibleButtonCenter(world, "RateStar1", at)) {
        if (Chance() < 0.25) {
            if (VisibleButtonCenter(world, "NoThanks", at)) Tap(world, at);
            return;
        }
        const int stars = 1 + static_cast<int>(Chance() * 5);
        const std::string name = "RateStar" + std::to_string(stars > 5 ? 5 : stars);
        if (VisibleButtonCenter(world, name.c_str(), at)) Tap(world, at);
        return;
    }
    if (VisibleButtonCenter(world, "RatingNext", at)) {
        rewardBarDecided_ = false;
        Tap(world, at);
        return;
    }
    if (VisibleButtonCenter(world, "RewardBarButton", at) && !rewardBarDecided_) {
        rewardBarDecided_ = true;
        if (Chance() < 0.4) {
            Tap(world, at, 60);
            return;
        }
    }
    if (VisibleButtonCenter(world, "PerformanceNext", at)) {
        rewardBarDecided_ = false;
        Tap(world, at);
    }
}
