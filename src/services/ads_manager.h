// The ad mediation operations the game relies on, and nothing more. AdsController is the only
// caller; the simulated AdNetwork implements them today, and a real mediation SDK can take its place
// by implementing this interface without any change to game code.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"

class AdsManager {
public:
    using InitializedCallback = std::function<void(bool success, const std::string& error)>;

    virtual ~AdsManager() = default;

    // Starts the SDK; `onInitialized` runs once, on the main thread, when it is ready.
    virtual void Initialize(InitializedCallback onInitialized) = 0;
    // The adaptive-size banner view.
    virtual void SetBannerVisible(bool visible) = 0;
    virtual bool IsRewardedReady() const = 0;
    // Requests only: the SDK may show nothing (not ready, too soon, another advert on screen).
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
    // Raised when a rewarded advert has been watched to its end (never for one closed early).
    virtual engine::Event<>& OnRewardedCompleted() = 0;
    // Raised when an interstitial has been shown.
    virtual engine::Event<>& OnInterstitialShown() = 0;
    // Starts the minimum time between interstitials again from now.
    virtual void RestartInterstitialInterval() = 0;
    // The network's short name as analytics reports it.
    virtual std::string ShortName() const = 0;
};
