// AdsController: the one door to the ad network. It starts the network once at application start,
// shows the banner, shows interstitials by placement and runs the rewarded flow, in which a caller's
// success action runs once the player has watched the advert. Every advert moment is reported to
// analytics.
//
// Placements: interstitials "Shop", "LeaderboardNext", "PerformanceNext"; rewarded "win_bar",
// "start_upgrades", "reward_power".
//
// Rules: with the account's IsEnabledAds off, rewards are granted at once and no interstitial is
// shown; interstitials start from stored level 3 (the fourth level). A rewarded advert closed
// before its end runs nothing; its actions wait for the next completed one. Requests made before
// the network has finished starting see no advert ready.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "services/ads_manager.h"

class PlayerAccount;

class AdsController {
public:
    using Action = std::function<void()>;

    // Once, at application start, before the first scene: stores the manager and starts it. A second
    // call is ignored (with a warning) while a manager is installed.
    static void Initialize(std::unique_ptr<AdsManager> manager);
    // Drops the manager and every pending action: process end, and between tests.
    static void Shutdown();
    static AdsManager* Manager() { return adsManager.get(); }

    // Where the player's switches are read; GameManager's account unless replaced (tests). An empty
    // function restores that default.
    static void SetAccountSource(std::function<PlayerAccount*()> source);

    static void TryShowBanner();
    static void TryHideBanner();
    static void TryShowInterstitial(const std::string& placement);
    static bool IsRewardAvailable();
    // True when OnSuccess ran or will run on completion; false when no advert was ready (then
    // OnDismiss has run).
    static bool TryShowReward(const std::string& placement, Action OnSuccess, Action OnDismiss);
    static void OnRewardAddOffer(const std::string& placement);

    // Pending work, for tests and tools.
    static size_t PendingRewardActionCount() { return OnRewardSuccessAction.size(); }
    static bool HasPendingInterstitialAction() { return static_cast<bool>(OnInterstitialShownAction); }

private:
    static void OnInitialized();
    static void OnShowInterstitial();
    static void OnRewardSuccess();
    static PlayerAccount* Account();

    static std::unique_ptr<AdsManager> adsManager;
    static std::vector<Action> OnRewardSuccessAction;
    static Action OnInterstitialShownAction;
};
