#include "services/ad_network.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/log.h"

namespace {

// Float steps add up to a hair under a deadline; this keeps "after 2 seconds" at the frame of 2 s.
constexpr double kTimeEpsilon = 1e-6;

class AdNetworkClock final : public engine::Behaviour {
public:
    explicit AdNetworkClock(std::weak_ptr<AdNetwork> network) : network_(std::move(network)) {}

protected:
    void Update() override {
        if (auto network = network_.lock()) network->Tick(engine::Time::UnscaledDeltaTime());
    }

private:
    std::weak_ptr<AdNetwork> network_;
};

}  // namespace

AdNetwork::AdNetwork(const AdNetworkSettings& settings) : settings_(settings), random_(settings.seed) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::AttachClock(engine::World& world) {
    engine::GameObject& clock = world.CreateObject("AdNetwork");
    world.DontDestroyOnLoad(clock);
    clock.AddComponent<AdNetworkClock>(weak_from_this());
}

void AdNetwork::Initialize(InitializedCallback onInitialized) {
    if (initializing_ || initialized_) {
        engine::Log::Warning("ad network: already initialised; the second start is ignored");
        return;
    }
    initializing_ = true;
    onInitialized_ = std::move(onInitialized);
    initializedAt_ = now_ + settings_.initDelay;
}

void AdNetwork::Tick(float seconds) {
    if (seconds > 0) now_ += seconds;

    if (initializing_ && now_ + kTimeEpsilon >= initializedAt_) {
        initializing_ = false;
        initialized_ = true;
        StartLoad(rewarded_);
        StartLoad(interstitial_);
        // Moved out first: the callback may well start the next request.
        InitializedCallback callback = std::move(onInitialized_);
        onInitialized_ = nullptr;
        if (callback) callback(true, "");
    }

    if (showing_ != AdOverlay::Kind::None && seconds > 0) {
        shownFor_ += seconds;
        if (shownFor_ + kTimeEpsilon >= showDuration_) {
            Finish(true);
        } else if (headless_ && settings_.headlessViewer == AdNetworkSettings::HeadlessViewer::CloseEarly &&
                   shownFor_ + kTimeEpsilon >= settings_.headlessCloseAfter) {
            Close();
        }
    }

    AdvanceLoad(rewarded_);
    AdvanceLoad(interstitial_);
    RefreshOverlay();
}

void AdNetwork::StartLoad(Slot& slot) {
    slot.ready = false;
    slot.loading = true;
    slot.loadEndsAt = now_ + settings_.loadTime;
}

void AdNetwork::AdvanceLoad(Slot& slot) {
    // The slot on screen does not load its successor until it has left the screen.
    if (!slot.loading || now_ + kTimeEpsilon < slot.loadEndsAt) return;
    bool filled =
        settings_.fillRate >= 1.0f || (settings_.fillRate > 0.0f && random_.Value() < settings_.fillRate);
    if (filled) {
        slot.loading = false;
        slot.ready = true;
    } else {
        slot.loadEndsAt = now_ + settings_.loadTime;  // no fill: try again
    }
}

void AdNetwork::SetBannerVisible(bool visible) {
    overlay_.bannerVisible = visible && initialized_;
}

bool AdNetwork::IsRewardedReady() const {
    return initialized_ && rewarded_.ready && showing_ == AdOverlay::Kind::None;
}

void AdNetwork::ShowInterstitial() {
    if (!initialized_ || showing_ != AdOverlay::Kind::None) {
        engine::Log::Info("ad network: interstitial not shown (not available now)");
        return;
    }
    if (!interstitial_.ready) {
        engine::Log::Info("ad network: interstitial not shown (none loaded)");
        return;
    }
    if (hasIntervalStart_ && now_ + kTimeEpsilon < intervalStart_ + settings_.interstitialInterval) {
        engine::Log::Info("ad network: interstitial not shown (too soon after the last advert)");
        return;
    }
    Show(AdOverlay::Kind::Interstitial, interstitial_, settings_.interstitialDuration);
}

void AdNetwork::ShowRewarded() {
    if (!IsRewardedReady()) {
        engine::Log::Info("ad network: rewarded advert not shown (none ready)");
        return;
    }
    Show(AdOverlay::Kind::Rewarded, rewarded_, settings_.rewardedDuration);
}

void AdNetwork::Show(AdOverlay::Kind kind, Slot& slot, float duration) {
    slot.ready = false;
    showing_ = kind;
    shownFor_ = 0;
    showDuration_ = duration;
    RefreshOverlay();
}

void AdNetwork::Close() {
    if (showing_ == AdOverlay::Kind::None) return;
    Finish(shownFor_ + kTimeEpsilon >= showDuration_);
}

void AdNetwork::Finish(bool watchedToEnd) {
    AdOverlay::Kind kind = showing_;
    showing_ = AdOverlay::Kind::None;
    shownFor_ = 0;
    showDuration_ = 0;
    RefreshOverlay();
    // State first, events last: a listener may ask for the next advert at once.
    if (kind == AdOverlay::Kind::Interstitial) {
        StartLoad(interstitial_);
        hasIntervalStart_ = true;
        intervalStart_ = now_;
        onInterstitialShown_.Invoke();
    } else {
        StartLoad(rewarded_);
        if (watchedToEnd) onRewardedCompleted_.Invoke();
    }
}

void AdNetwork::RestartInterstitialInterval() {
    hasIntervalStart_ = true;
    intervalStart_ = now_;
}

void AdNetwork::RefreshOverlay() {
    overlay_.kind = showing_;
    overlay_.secondsLeft = showing_ == AdOverlay::Kind::None
                               ? 0.0f
                               : static_cast<float>(std::max(0.0, showDuration_ - shownFor_));
}
