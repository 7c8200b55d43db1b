/*
 * Runs the simulated network as a small state machine on an accumulated clock, now_. Tick advances
 * that clock, completes a pending Initialize, moves the advert on screen towards its end, then
 * lets loading slots finish. Show and Finish bracket an advert's time on screen: Show empties the
 * slot, Finish starts its next load and raises the event. RefreshOverlay copies the outcome into
 * overlay_ for the view. Load, start-up and interval times are absolute values of now_, so saved
 * state has to carry now_ along with them.
 */
#include "services/ad_network.h"

#include "engine/byte_codec.h"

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
        // lock() also keeps the network alive until Tick returns, even if a callback run inside it
        // drops the last other owner.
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
    // weak_from_this gives a usable pointer only when a shared_ptr already owns the network, so
    // create it through one before calling this; otherwise the clock would tick nothing.
    clock.AddComponent<AdNetworkClock>(weak_from_this());
}

void AdNetwork::Initialize(InitializedCallback onInitialized) {
    if (initializing_ || initialized_) {
        engine::Log::Warning("ad network: already initialised; the second start is ignored");
        return;
    }
    initializing_ = true;
    onInitialized_ = std::move(onInitialized);
    // The callback is not run from here, even with a delay of 0: it waits for a later Tick or
    // LoadState, so the caller can finish its own setup first.
    initializedAt_ = now_ + settings_.initDelay;
}

void AdNetwork::Tick(float seconds) {
    // A zero or negative step leaves the clock alone, but deadlines already reached are still
    // handled below.
    if (seconds > 0) now_ += seconds;

    if (initializing_ && now_ + kTimeEpsilon >= initializedAt_) {
        initializing_ = false;
        initialized_ = true;
        // Loading starts when initialisation completes: with the default 0.5 s delay and 2 s load,
        // the first advert can be ready at about 2.5 s.
        StartLoad(rewarded_);
        StartLoad(interstitial_);
        // Moved out first: the callback may well start the next request.
        InitializedCallback callback = std::move(onInitialized_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        onInitialized_ = nullptr;
        if (callback) callback(true, "");
    }

    if (showing_ != AdOverlay::Kind::None && seconds > 0) {
        shownFor_ += seconds;
        // The natural end is tested before the early close: with headlessCloseAfter 20 and a 15 s
        // rewarded advert, the viewer reaches the end and earns the reward.
        if (shownFor_ + kTimeEpsilon >= showDuration_) {
            Finish(true);
        } else if (headless_ && settings_.headlessViewer == AdNetworkSettings::HeadlessViewer::CloseEarly &&
                   shownFor_ + kTimeEpsilon >= settings_.headlessCloseAfter) {
            Close();
        }
    }

    // Both slots draw from the same random_, so this order is part of what makes a seeded run
    // repeat; swapping the calls would change which slot gets which draw.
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
    // A number is drawn only for rates strictly between 0 and 1, so 0 and 1 leave the random
    // sequence untouched. At 0.9 a draw of 0.95 is a miss, and the slot tries again one loadTime
    // later.
    bool filled =
        settings_.fillRate >= 1.0f || (settings_.fillRate > 0.0f && random_.Value() < settings_.fillRate);
    if (filled) {
        slot.loading = false;
        slot.ready = true;
    } else {
        slot.loadEndsAt = now_ + settings_.loadTime;  // no fill: try again
    }
}

// The write order is the format: LoadState reads the same fields in the same order, so change both
// together. Callbacks, listeners, headless_ and the settings other than fillRate are not included.
std::string AdNetwork::SaveState() const {
    engine::ByteWriter w;
    uint64_t a = 0, b = 0;
    random_.GetState(a, b);
    w.Fixed(a, 8);
    w.Fixed(b, 8);
    w.F64(now_);
    // One bit per flag: an initialised network with a running interval and no banner writes 2 + 4
    // = 6.
    w.Fixed((initializing_ ? 1 : 0) | (initialized_ ? 2 : 0) | (hasIntervalStart_ ? 4 : 0) |
                (overlay_.bannerVisible ? 8 : 0),
            1);
    w.F64(initializedAt_);
    for (const Slot* s : {&rewarded_, &interstitial_}) {
        w.Fixed((s->ready ? 1 : 0) | (s->loading ? 2 : 0), 1);
        w.F64(s->loadEndsAt);
    }
    w.F64(intervalStart_);
    w.Fixed(static_cast<uint8_t>(showing_), 1);
    w.F64(shownFor_);
    w.F64(showDuration_);
    w.F32(settings_.fillRate);  // --ads-fill may have set it
    return w.bytes;
}

// Everything is read into locals and checked before any member changes, so rejected bytes leave
// the network as it was.
bool AdNetwork::LoadState(const std::string& bytes) {
    engine::ByteReader r(bytes.data(), bytes.size());
    const uint64_t a = r.Fixed(8), b = r.Fixed(8);
    const double now = r.F64();
    const uint64_t flags = r.Fixed(1);
    const double initializedAt = r.F64();
    Slot slots[2];
    for (Slot& s : slots) {
        const uint64_t f = r.Fixed(1);
        s.ready = f & 1;
        s.loading = f & 2;
        s.loadEndsAt = r.F64();
    }
    const double intervalStart = r.F64();
    const uint64_t showing = r.Fixed(1);
    const double shownFor = r.F64(), showDuration = r.F64();
    const float fillRate = r.F32();
    // Leftover bytes are refused as well as missing ones, and showing is bounded before its cast
    // to Kind. The negated range test also catches a NaN fillRate, for which both comparisons are
    // false.
    if (!r.Ok() || !r.AtEnd() || showing > static_cast<uint64_t>(AdOverlay::Kind::Rewarded) ||
        !(fillRate >= 0 && fillRate <= 1))
        return false;
    settings_.fillRate = fillRate;
    random_.SetState(a, b);
    now_ = now;
    initializedAt_ = initializedAt;
    rewarded_ = slots[0];
    interstitial_ = slots[1];
    hasIntervalStart_ = flags & 4;
    intervalStart_ = intervalStart;
    showing_ = static_cast<AdOverlay::Kind>(showing);
    shownFor_ = shownFor;
    showDuration_ = showDuration;
    initializing_ = flags & 1;
    // Remembered before the overwrite, so the callback fires only on the change to initialised. If
    // the saved network was still starting, the callback stays pending for Tick.
    const bool wasInitialized = initialized_;
    initialized_ = flags & 2;
    overlay_.bannerVisible = flags & 8;
    RefreshOverlay();
    if (initialized_ && !wasInitialized) {
        InitializedCallback callback = std::move(onInitialized_);
        onInitialized_ = nullptr;
        if (callback) callback(true, "");
    }
    return true;
}

void AdNetwork::SetBannerVisible(bool visible) {
    // A request made before initialisation completes is dropped, not remembered; the caller has to
    // ask again afterwards.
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
    // Until an interval has been started there is nothing to wait for, so the first interstitial
    // passes. With a start at 100 and an interval of 30, requests are refused until 130.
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

// Callers check readiness first. The slot is left neither ready nor loading, so AdvanceLoad skips
// it until Finish starts the next load.
void AdNetwork::Show(AdOverlay::Kind kind, Slot& slot, float duration) {
    slot.ready = false;
    showing_ = kind;
    shownFor_ = 0;
    showDuration_ = duration;
    RefreshOverlay();
}

void AdNetwork::Close() {
    if (showing_ == AdOverlay::Kind::None) return;
    // Closing 3 s into a 15 s advert counts as not watched; closing once the full duration has
    // passed still counts as watched.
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
    // The last step can overshoot the duration, so the countdown is clamped at 0: 15 - 15.01 shows
    // as 0.
    overlay_.secondsLeft = showing_ == AdOverlay::Kind::None
                               ? 0.0f
                               : static_cast<float>(std::max(0.0, showDuration_ - shownFor_));
}
