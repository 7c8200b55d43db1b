/*
 * Builds and tears down the ad network, the analytics store and the attribution object, which live
 * in this file's static pointers. Other modules receive raw pointers to the store and the
 * attribution object, so Shutdown detaches those before it frees their owners. Init runs Shutdown
 * first and can therefore replace services that are already up.
 */
#include "services/services.h"

#include <cmath>
#include <memory>

#include "engine/data_error.h"
#include "services/ad_overlay_view.h"
#include "services/ads_controller.h"
#include "services/analytics_manager.h"
#include "services/analytics_store.h"
#include "services/attribution.h"

namespace Services {

namespace {

// AdsController owns the manager; it is shared so the clock can hold it weakly.
class SharedManager final : public AdsManager {
public:
    // Each call is forwarded to the shared network, so AdsController can own this wrapper
    // exclusively while the network itself stays shared.
    explicit SharedManager(std::shared_ptr<AdNetwork> n) : n_(std::move(n)) {}
    void Initialize(InitializedCallback cb) override { n_->Initialize(std::move(cb)); }
    void SetBannerVisible(bool visible) override { n_->SetBannerVisible(visible); }
    bool IsRewardedReady() const override { return n_->IsRewardedReady(); }
    void ShowInterstitial() override { n_->ShowInterstitial(); }
    void ShowRewarded() override { n_->ShowRewarded(); }
    engine::Event<>& OnRewardedCompleted() override { return n_->OnRewardedCompleted(); }
    engine::Event<>& OnInterstitialShown() override { return n_->OnInterstitialShown(); }
    void RestartInterstitialInterval() override { n_->RestartInterstitialInterval(); }
    std::string ShortName() const override { return n_->ShortName(); }

private:
    std::shared_ptr<AdNetwork> n_;
};

// Shared with the SharedManager wrapper and, outside headless runs, passed to the overlay view;
// resetting it here drops only this file's reference.
std::shared_ptr<AdNetwork> network;
std::unique_ptr<Analytics::AnalyticsStore> sink;
std::unique_ptr<Attribution::LocalAttribution> attribution;

}  // namespace

void Init(engine::World& world, const AdNetworkSettings& loaded, const ServicesOptions& options) {
    AdNetworkSettings settings = loaded;
    if (options.adsFill) {
        // Checked before Shutdown below, so a bad value throws while the services already running
        // are still untouched. NaN is refused by the isfinite test, as both comparisons would let
        // it through.
        float fill = *options.adsFill;
        if (!std::isfinite(fill) || fill < 0 || fill > 1)
            throw engine::DataError("--ads-fill: expected a number from 0 to 1");
        settings.fillRate = fill;
    }
    Shutdown();

    // The store comes first because the attribution recorder below writes into it.
    sink = options.filesUntouched ? Analytics::AnalyticsStore::OpenInMemory()
                                  : Analytics::AnalyticsStore::Open(options.dataDir);
    Analytics::AnalyticsManager::Install(sink.get());

    // The recorder keeps this raw pointer, so the store must outlive the attribution object;
    // Shutdown frees them in that order.
    Analytics::AnalyticsStore* recordInto = sink.get();
    attribution = std::make_unique<Attribution::LocalAttribution>(
        [recordInto](const std::string& action, Attribution::StoreType store) {
            recordInto->Record("attribution", {{"action", action}, {"store", Attribution::ToString(store)}});
        });
    Attribution::Install(attribution.get());
    Attribution::SetConfiguredKey(Attribution::LoadKey());

    network = std::make_shared<AdNetwork>(settings);
    // Headless mode is set before the clock is attached and before AdsController receives the
    // network, so neither meets it in the wrong mode.
    network->SetHeadless(options.headless);
    network->AttachClock(world);
    if (!options.headless) AdOverlayView::Create(world, network, settings.banner);
    AdsController::Initialize(std::make_unique<SharedManager>(network));
}

// Runs roughly backwards through Init: the ads go first, then attribution, then the store its
// recorder writes to. Clearing the key keeps it from outlasting the services.
void Shutdown() {
    AdsController::Shutdown();
    network.reset();
    Attribution::Install(nullptr);
    Attribution::SetConfiguredKey({});
    attribution.reset();
    Analytics::AnalyticsManager::Install(nullptr);
    sink.reset();
}

AdNetwork* Network() { return network.get(); }

}  // namespace Services
