/*
 * Static front between the game and its ads manager: it decides from the player account whether an
 * advert may be requested, and keeps the actions to run when one finishes. Initialize takes the
 * manager over and subscribes once it reports back; the manager's events then lead to
 * OnShowInterstitial and OnRewardSuccess, which run the stored actions. The state is shared by all
 * callers, and a second manager is accepted only after Shutdown.
 */
#include "services/ads_controller.h"

#include "engine/log.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"
#include "services/analytics_manager.h"

std::unique_ptr<AdsManager> AdsController::adsManager;
std::vector<AdsController::Action> AdsController::OnRewardSuccessAction;
AdsController::Action AdsController::OnInterstitialShownAction;

namespace {

// Replaces GameManager as the source of the account when set. Shutdown does not clear it.
std::function<PlayerAccount*()> accountSource;

// Listener ids on the current manager's events; 0: not subscribed.
engine::ListenerId intervalListener = 0;
engine::ListenerId interstitialListener = 0;
// Non-zero only while a rewarded request waits for its completion, unlike the other two, which
// last until Shutdown.
engine::ListenerId rewardSuccessListener = 0;

}  // namespace

void AdsController::Initialize(std::unique_ptr<AdsManager> manager) {
    // The refused manager is destroyed on return, since this function owns its parameter.
    if (adsManager) {
        engine::Log::Warning("ads: already initialised; the second start is ignored");
        return;
    }
    // Without a manager the controller stays usable: no reward is available and the banner calls
    // do nothing.
    if (!manager) return;
    adsManager = std::move(manager);
    Analytics::AnalyticsManager::SetAdNetworkName(adsManager->ShortName());
    // The manager may outlive a Shutdown only inside its own callback queue; check it is still ours.
    AdsManager* started = adsManager.get();
    adsManager->Initialize([started](bool, const std::string&) {
        // started is only compared, not dereferenced, so a late callback from a replaced manager
        // is ignored.
        if (adsManager.get() == started) OnInitialized();
    });
}

// Listeners go before the manager because their ids belong to its events. Zeroing the ids lets the
// next manager be subscribed afresh; rewards still waiting are dropped without running.
void AdsController::Shutdown() {
    if (adsManager) {
        if (intervalListener) adsManager->OnRewardedCompleted().RemoveListener(intervalListener);
        if (rewardSuccessListener) adsManager->OnRewardedCompleted().RemoveListener(rewardSuccessListener);
        if (interstitialListener) adsManager->OnInterstitialShown().RemoveListener(interstitialListener);
    }
    intervalListener = interstitialListener = rewardSuccessListener = 0;
    adsManager.reset();
    OnRewardSuccessAction.clear();
    OnInterstitialShownAction = nullptr;
}

void AdsController::SetAccountSource(std::function<PlayerAccount*()> source) { accountSource = std::move(source); }

PlayerAccount* AdsController::Account() { return accountSource ? accountSource() : GameManager::PlayerAccount(); }

void AdsController::OnInitialized() {
    // The banner has to wait until now: AdNetwork ignores a request to show it before
    // initialisation.
    TryShowBanner();
    // A rewarded advert restarts the interstitial interval, so an interstitial never follows it at once.
    intervalListener = adsManager->OnRewardedCompleted().AddListener([] {
        if (adsManager) adsManager->RestartInterstitialInterval();
    });
    interstitialListener = adsManager->OnInterstitialShown().AddListener([] { OnShowInterstitial(); });
}

void AdsController::TryShowBanner() {
    if (!adsManager) return;
    adsManager->SetBannerVisible(true);
    Analytics::AnalyticsManager::SendOnBannerAdShown();
}

void AdsController::TryHideBanner() {
    if (adsManager) adsManager->SetBannerVisible(false);
}

void AdsController::TryShowInterstitial(const std::string& placement) {
    engine::Log::Info("Tried to show interstitial: " + placement);
    PlayerAccount* account = Account();
    if (!account) {
        engine::Log::Error("ads: no player account; interstitial \"" + placement + "\" skipped!!!");
        return;
    }
    // Interstitials begin at level 3; levels 1 and 2 return here, before any action is stored.
    if (!account->IsEnabledAds().Value() || account->CurrentLevel().Value() <= 2) return;
    // Stored before the request so that it is in place when the event arrives. There is one place
    // for it, so a newer request replaces an older action.
    OnInterstitialShownAction = [placement] { Analytics::AnalyticsManager::SendOnInterstitialAdShown(placement); };
    if (adsManager) adsManager->ShowInterstitial();
}

void AdsController::OnShowInterstitial() {
    // Taken out before it runs: the action may request the next interstitial.
    Action action = std::move(OnInterstitialShownAction);
    OnInterstitialShownAction = nullptr;
    if (action) action();
}

bool AdsController::IsRewardAvailable() { return adsManager && adsManager->IsRewardedReady(); }

// With adverts switched off, OnSuccess runs at once and the result is true without an advert. With
// none ready, OnDismiss runs and the result is false. Otherwise true means the advert was
// requested, and OnSuccess waits for the manager's completion event.
bool AdsController::TryShowReward(const std::string& placement, Action OnSuccess, Action OnDismiss) {
    engine::Log::Info("Tried to show reward: " + placement);
    PlayerAccount* account = Account();
    // Without an account the switch reads as its default: adverts on.
    if (account && !account->IsEnabledAds().Value()) {
        if (OnSuccess) OnSuccess();
        return true;
    }
    if (!IsRewardAvailable()) {
        if (OnDismiss) OnDismiss();
        return false;
    }
    // The caller's reward is queued ahead of the analytics call, and the actions run in that
    // order.
    if (OnSuccess) OnRewardSuccessAction.push_back(std::move(OnSuccess));
    OnRewardSuccessAction.push_back([placement] { Analytics::AnalyticsManager::SendOnRewardAdReceived(placement); });
    // One subscription however many requests wait: one completion runs every action exactly once.
    if (!rewardSuccessListener)
        rewardSuccessListener = adsManager->OnRewardedCompleted().AddListener([] { OnRewardSuccess(); });
    // Requested last, when the actions and the subscription are in place, so even an immediate
    // completion would find them.
    adsManager->ShowRewarded();
    return true;
}

void AdsController::OnRewardSuccess() {
    engine::Log::Info("Success reward");
    if (adsManager && rewardSuccessListener) adsManager->OnRewardedCompleted().RemoveListener(rewardSuccessListener);
    // Cleared before the actions run: one of them may call TryShowReward, which subscribes only
    // when this is 0, and clearing it later would lose the new id.
    rewardSuccessListener = 0;
    // Taken out before running: an action may start the next rewarded flow.
    std::vector<Action> actions = std::move(OnRewardSuccessAction);
    // Leaves the list definitely empty after the move, so requests made by the actions collect in
    // a fresh one instead of changing the list being looped over.
    OnRewardSuccessAction.clear();
    for (Action& a : actions)
        if (a) a();
}

void AdsController::OnRewardAddOffer(const std::string& placement) {
    Analytics::AnalyticsManager::SendOnRewardAdOffer(placement);
}
