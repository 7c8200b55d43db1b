// Sprite numbers of the match HUD's icons (drawn in render/icons_hud.cpp).
#pragma once

#include "ui/sprites.h"

namespace hud_sprites {

inline constexpr int kSkull = sprites::kHudFirst + 0;          // kills
inline constexpr int kTrophy = sprites::kHudFirst + 1;         // rating
inline constexpr int kPause = sprites::kHudFirst + 2;          // two bars
inline constexpr int kSoundOn = sprites::kHudFirst + 3;        // speaker with waves
inline constexpr int kSoundOff = sprites::kHudFirst + 4;       // speaker crossed out
inline constexpr int kVibration = sprites::kHudFirst + 5;      // phone with shake marks
inline constexpr int kJoystickRing = sprites::kHudFirst + 6;   // white ring with a soft fill (tint it)
inline constexpr int kJoystickKnob = sprites::kHudFirst + 7;   // white knob with a rim (tint it)
inline constexpr int kArrow = sprites::kHudFirst + 8;          // white arrow pointing to +x (tint it)
inline constexpr int kPlay = sprites::kHudFirst + 9;           // resume triangle
inline constexpr int kHome = sprites::kHudFirst + 10;          // quit to the start screen
inline constexpr int kVibrationOff = sprites::kHudFirst + 11;  // phone crossed out
inline constexpr int kLanguage = sprites::kHudFirst + 12;      // globe
inline constexpr int kTextSize = sprites::kHudFirst + 13;      // a small and a large letter bar
inline constexpr int kColorVision = sprites::kHudFirst + 14;   // eye
inline constexpr int kMotion = sprites::kHudFirst + 15;        // wave

}  // namespace hud_sprites
