/*
 * Turns the two JSON files of the simulated network into its settings and banner structs. The Load
 * functions open a file and check that its root is an object; each field is then read with its
 * limits. Finish comes after the last read of an object, when every expected field has been asked
 * for.
 */
#include "services/ad_network_settings_loader.h"

#include <climits>

namespace {

constexpr float kMaxSeconds = 3600;
// A zero-length advert or load would finish in the frame it began, which no real network does.
constexpr float kMinSeconds = 0.01f;

}  // namespace

// The banner member keeps its defaults here; the caller fills it from LoadAdBannerCreative.
AdNetworkSettings ReadAdNetworkSettings(const engine::JsonReader& r) {
    AdNetworkSettings s;
    s.shortName = r.String("shortName");
    if (s.shortName.empty()) r.FailField("shortName", "expected a non-empty name");
    // Zero is allowed here: initialisation then completes on the next Tick.
    s.initDelay = r.Float("initDelay", 0, kMaxSeconds);
    s.fillRate = r.Float("fillRate", 0, 1);
    s.loadTime = r.Float("loadTime", kMinSeconds, kMaxSeconds);
    s.interstitialDuration = r.Float("interstitialDuration", kMinSeconds, kMaxSeconds);
    s.rewardedDuration = r.Float("rewardedDuration", kMinSeconds, kMaxSeconds);
    s.interstitialInterval = r.Float("interstitialInterval", 0, kMaxSeconds);
    // The seed is read as a non-negative int, so widening it to 64 bits cannot wrap.
    s.seed = static_cast<uint64_t>(r.Int("seed", 0, INT_MAX));
    engine::JsonReader headless = r.Object("headless");
    std::string viewer = headless.String("viewer");
    if (viewer == "watch") {
        s.headlessViewer = AdNetworkSettings::HeadlessViewer::WatchToEnd;
    } else if (viewer == "close") {
        s.headlessViewer = AdNetworkSettings::HeadlessViewer::CloseEarly;
    } else {
        headless.FailField("viewer", "expected \"watch\" or \"close\"");
    }
    // Read for both viewers, although the network uses it only with CloseEarly.
    s.headlessCloseAfter = headless.Float("closeAfter", 0, kMaxSeconds);
    headless.Finish();
    r.Finish();
    return s;
}

AdNetworkSettings LoadAdNetworkSettings(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kAdNetworkSettingsFile);
    if (!root.IsObject()) root.Fail("expected an object");
    return ReadAdNetworkSettings(root);
}

AdBannerCreative LoadAdBannerCreative(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kAdBannerCreativeFile);
    if (!root.IsObject()) root.Fail("expected an object");
    AdBannerCreative c;
    // Each key is paired with the member it fills, so a new text needs one more row, and all rows
    // share the empty check.
    const std::pair<const char*, std::string*> fields[] = {
        {"badge", &c.badge}, {"title", &c.title}, {"tagline", &c.tagline}, {"action", &c.action}};
    for (const auto& [key, out] : fields) {
        *out = root.String(key);
        if (out->empty()) root.FailField(key, "expected a non-empty text key");
    }
    root.Finish();
    return c;
}
