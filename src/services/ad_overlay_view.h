// The simulated network's adverts on screen: a full-screen "Advertisement" panel with a countdown
// and a close button, and a banner strip at the bottom: a made-up game's advert with an "Ad"
// badge, as a real network's creative would look. It is ordinary scene UI on top of
// everything, so the window draws it like any other screen; it only reads the network's overlay
// state and calls Close() from its button.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/ui.h"

#include "services/ad_network.h"

class AdOverlayView : public engine::Behaviour {
public:
    // Builds the view under a new object that survives scene loads.
    static AdOverlayView& Create(engine::World& world, std::weak_ptr<AdNetwork> network,
                                 const AdBannerCreative& creative = {});

protected:
    void LateUpdate() override;

private:
    std::weak_ptr<AdNetwork> network_;
    engine::GameObject* panel_ = nullptr;
    engine::GameObject* banner_ = nullptr;
    engine::Label* countdown_ = nullptr;
    int shownSeconds_ = -1;
};
