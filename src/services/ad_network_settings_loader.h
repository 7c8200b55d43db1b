// Reading of data/ads.json, the simulated ad network's settings. Every field is required and
// range-checked and unknown fields are rejected; a fault throws one DataError naming the file and
// the field ("data/ads.json: fillRate: ...").
#pragma once

#include "engine/assets.h"
#include "engine/json_reader.h"
#include "services/ad_network.h"

inline constexpr const char* kAdNetworkSettingsFile = "ads.json";
inline constexpr const char* kAdBannerCreativeFile = "ui/ad_banner.json";

AdNetworkSettings LoadAdNetworkSettings(const engine::Assets& assets);
AdNetworkSettings ReadAdNetworkSettings(const engine::JsonReader& root);
// data/ui/ad_banner.json: { "badge", "title", "tagline", "action" }, every one a non-empty text key.
AdBannerCreative LoadAdBannerCreative(const engine::Assets& assets);
