// Sprite numbers of UI images and of <sprite=N> tags in rich text. There is no artwork: the renderer
// draws every sprite by code (src/render/icons*.cpp). Each screen family owns a range, so adding an
// icon never renumbers another's.
#pragma once

namespace sprites {

inline constexpr int kPlain = -1;  // a plain rectangle in the image's colour
inline constexpr int kCoin = 0;    // the money icon, also <sprite=0> in text
inline constexpr int kPanel = 1;   // a rounded panel, stretched to the rect

// Shared icons: 2..99.
inline constexpr int kCircle = 2;  // a filled disc (tint it)
inline constexpr int kRing = 3;    // a ring (tint it)

// Ranges of the screen families.
inline constexpr int kResultsFirst = 100;  // results screens: 100..199 (ui/results/results_sprites.h)
inline constexpr int kShopFirst = 200;     // before-match shop: 200..299 (ui/shop/shop_sprites.h)
inline constexpr int kHudFirst = 300;      // match HUD: 300..399 (ui/hud/hud_sprites.h)

}  // namespace sprites
