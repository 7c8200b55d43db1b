// Sprite numbers of the before-match screen (shop, upgrades, start reward, stage strip, hint). The
// icons are drawn by code in render/icons_shop.cpp.
#pragma once

#include "ui/sprites.h"

namespace sprites {

inline constexpr int kShopLock = kShopFirst + 0;        // padlock, in colour
inline constexpr int kShopSpeed = kShopFirst + 1;       // winged boot, in colour
inline constexpr int kShopRadius = kShopFirst + 2;      // magnet, in colour
inline constexpr int kShopStartPower = kShopFirst + 3;  // three figures, in colour
inline constexpr int kShopAdFace = kShopFirst + 4;      // green button face with a play badge
inline constexpr int kShopPlay = kShopFirst + 5;        // play triangle in a disc, white (tint it)
inline constexpr int kShopSwatch = kShopFirst + 6;      // a round drop of paint, white (tint it)
inline constexpr int kShopFrame = kShopFirst + 7;       // rounded selection frame, white (tint it)
inline constexpr int kShopShirt = kShopFirst + 8;       // the open-shop button's icon, in colour
inline constexpr int kShopPower = kShopFirst + 9;       // a fist with a plus, in colour
inline constexpr int kShopHand = kShopFirst + 10;       // pointing hand, in colour
inline constexpr int kShopSwipe = kShopFirst + 11;      // the infinity track of the hint, white
inline constexpr int kShopSectionTutorial = kShopFirst + 12;
inline constexpr int kShopSectionMeadow = kShopFirst + 13;
inline constexpr int kShopSectionCanyon = kShopFirst + 14;
inline constexpr int kShopBack = kShopFirst + 15;  // arrow to the left, white
// One small figure per skin, in skin order (SkinName's numbers).
inline constexpr int kShopSkinFirst = kShopFirst + 20;  // 220..224
inline constexpr int kShopSkinCount = 5;

}  // namespace sprites
