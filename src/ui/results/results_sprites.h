// Sprite numbers of the results screens (range 100..199 of ui/sprites.h), drawn by
// render/icons_results.cpp. Flags and stickers are named in data/ui/results.json.
#pragma once

#include <string_view>

#include "ui/sprites.h"

namespace sprites::results {

inline constexpr int kStar = sprites::kResultsFirst + 0;    // white, tint it
inline constexpr int kTrophy = sprites::kResultsFirst + 1;  // gold, draw under a white image

inline constexpr int kFlagFirst = sprites::kResultsFirst + 10;
inline constexpr int kFlagCount = 12;
inline constexpr int kStickerFirst = sprites::kResultsFirst + 30;
inline constexpr int kStickerCount = 4;

// The names used in data, in sprite order.
inline constexpr std::string_view kFlagNames[kFlagCount] = {
    "tricolor_blue", "tricolor_green", "bands_red", "bands_gold", "nordic_blue", "nordic_red",
    "sun_white",     "sun_green",      "star_red",  "star_blue",  "diagonal",    "chevron"};
inline constexpr std::string_view kStickerNames[kStickerCount] = {"burst", "crown", "heart", "bolt"};

// The sprite of a name, or -1.
inline int FlagSprite(std::string_view name) {
    for (int i = 0; i < kFlagCount; ++i)
        if (kFlagNames[i] == name) return kFlagFirst + i;
    return -1;
}
inline int StickerSprite(std::string_view name) {
    for (int i = 0; i < kStickerCount; ++i)
        if (kStickerNames[i] == name) return kStickerFirst + i;
    return -1;
}

}  // namespace sprites::results
