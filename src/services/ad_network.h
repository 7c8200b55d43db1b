// AdNetwork: a simulated ad network behind the AdsManager interface, so the game's advert flows run
// for real in the window and in headless runs without any SDK.
//
// Time: the network runs on unscaled seconds that its clock behaviour (one object that survives
// scene loads, made by AttachClock) feeds it every frame; nothing here reads the wall clock, so a
// fixed-step run repeats exactly. Chance: its own seeded engine::Random, so adverts never disturb
// the game's random sequence.
//
// Behaviour: Initialize completes after initDelay. From then on the rewarded and the interstitial
// slot each load for loadTime and are then filled with probability fillRate; an unfilled slot tries
// again after another loadTime. Showing a ready advert puts it on screen for its duration:
//   - an interstitial raises OnInterstitialShown when it leaves the screen (at its end or closed);
//   - a rewarded advert raises OnRewardedCompleted only when it reaches its end; closed early it
//     raises nothing.
// Either way its slot starts loading again. An interstitial is refused while less than
// interstitialInterval seconds have passed since the last one left the screen, or since
// RestartInterstitialInterval. Only one advert is on screen at a time.
//
// Window: the renderer draws Overlay() (a full-screen "Advertisement" with the countdown and a close
// button) and calls Close() from the button. Headless: SetHeadless(true) lets the network act as
// the viewer, watching to the end or closing after headlessCloseAfter seconds, as the settings say.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/random.h"
#include "engine/world.h"
#include "services/ads_manager.h"

// The simulated banner's made-up advert: the text keys of the words it shows (data/ui/ad_banner.json).
struct AdBannerCreative {
    std::string badge;  // marks the strip as an advert
    std::string title;  // the advertised game's name
    std::string tagline;
    std::string action;  // the call to action on its button
};

struct AdNetworkSettings {
    enum class HeadlessViewer { WatchToEnd, CloseEarly };

    std::string shortName = "simulated";
    float initDelay = 0.5f;              // seconds until Initialize completes
    float fillRate = 0.9f;               // 0..1: chance that a load ends with an advert
    float loadTime = 2.0f;               // seconds per load attempt
    float interstitialDuration = 5.0f;   // seconds on screen
    float rewardedDuration = 15.0f;      // seconds to watch for the reward
    float interstitialInterval = 30.0f;  // minimum seconds between interstitials
    uint64_t seed = 1;
    HeadlessViewer headlessViewer = HeadlessViewer::WatchToEnd;
    float headlessCloseAfter = 1.0f;  // seconds, with CloseEarly
    AdBannerCreative banner;          // from its own file (LoadAdBannerCreative)
};

// What the renderer draws; read-only, refreshed every frame.
struct AdOverlay {
    enum class Kind { None, Interstitial, Rewarded };
    Kind kind = Kind::None;  // None: no advert on screen
    float secondsLeft = 0;   // countdown of the advert on screen
    bool bannerVisible = false;
    bool Showing() const { return kind != Kind::None; }
};

class AdNetwork final : public AdsManager, public std::enable_shared_from_this<AdNetwork> {
public:
    explicit AdNetwork(const AdNetworkSettings& settings);
    ~AdNetwork() override;

    // Creates the clock object in `world` (kept across scene loads) that advances this network.
    // The clock holds the network weakly: once the network is gone the clock does nothing.
    void AttachClock(engine::World& world);
    // Advances the network by `seconds` of unscaled time; the clock calls it every frame.
    void Tick(float seconds);

    // AdsManager.
    void Initialize(InitializedCallback onInitialized) override;
    void SetBannerVisible(bool visible) override;
    bool IsRewardedReady() const override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    engine::Event<>& OnRewardedCompleted() override { return onRewardedCompleted_; }
    engine::Event<>& OnInterstitialShown() override { return onInterstitialShown_; }
    void RestartInterstitialInterval() override;
    std::string ShortName() const override { return settings_.shortName; }

    // Window and runner.
    const AdOverlay& Overlay() const { return overlay_; }
    void Close();  // the close button: ends the advert on screen now (harmless when none)

    // The network's whole state as bytes, and back, so a replay starts from the network its match
    // had (what is loaded, what is on screen, where its chance stands). LoadState completes a
    // pending Initialize when the saved network had finished it; false when the bytes do not parse.
    std::string SaveState() const;
    bool LoadState(const std::string& bytes);
    void SetHeadless(bool headless) { headless_ = headless; }

    bool IsInitialized() const { return initialized_; }
    bool IsInterstitialReady() const { return interstitial_.ready; }
    const AdNetworkSettings& Settings() const { return settings_; }

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        double loadEndsAt = 0;
    };

    void StartLoad(Slot& slot);
    void AdvanceLoad(Slot& slot);
    void Show(AdOverlay::Kind kind, Slot& slot, float duration);
    void Finish(bool watchedToEnd);
    void RefreshOverlay();

    AdNetworkSettings settings_;
    engine::Random random_;
    double now_ = 0;
    bool headless_ = false;

    InitializedCallback onInitialized_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initializedAt_ = 0;

    Slot rewarded_;
    Slot interstitial_;
    bool hasIntervalStart_ = false;
    double intervalStart_ = 0;

    AdOverlay::Kind showing_ = AdOverlay::Kind::None;
    double shownFor_ = 0;
    double showDuration_ = 0;
    AdOverlay overlay_;

    engine::Event<> onRewardedCompleted_;
    engine::Event<> onInterstitialShown_;
};
