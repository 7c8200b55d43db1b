// The process-wide services, started once by main() before the first scene is loaded:
//   - the simulated ad network (settings from data/ads.json, fill rate overridable), started
//     through AdsController, its clock living in `world`;
//   - the local analytics sink, <dataDir>/analytics.db, installed into AnalyticsManager;
//   - the attribution stand-in with the key from the environment or the settings file.
// Shutdown undoes it all (process end, tests).
#pragma once

#include <optional>
#include <string>

#include "engine/world.h"
#include "services/ad_network.h"

struct ServicesOptions {
    std::string dataDir;
    std::optional<float> adsFill;  // --ads-fill 0..1: replaces the settings' fill rate
    bool headless = false;         // the network plays the viewer, as data/ads.json says
    bool filesUntouched = false;   // analytics in memory only (a replay playing)
};

namespace Services {

// `settings` as read from data/ads.json. Throws engine::DataError when adsFill is outside 0..1.
void Init(engine::World& world, const AdNetworkSettings& settings, const ServicesOptions& options);
void Shutdown();

// Null before Init: the renderer draws Network()->Overlay() and calls Network()->Close().
AdNetwork* Network();

}  // namespace Services
