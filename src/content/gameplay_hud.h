// The match HUD's gameplay panel ("Gameplay": level number, off-screen bot markers, leaderboard,
// counters, zone timer, danger warning, threat arrow) and the pause canvas, placed by the layout
// in data/ui/hud.json:
//   { "levelNumber": { "rect": rect, "text": text },   (see content/ui_layout.h)
//     "zoneTimer": rect, "pauseButton": rect,
//     "counters": { "backdrop": colour, "textInset": 40,
//                   "kills": { "rect": rect, "text": text }, "money": ..., "rating": ... },
//     "markers": { "topInset": 500, "bottomInset": 180, "sideInset": 16 },
//     "eliminated": { "rect": rect, "text": text, "backdrop": colour,
//                     "byCrowd": key of "... {name} ...", "alone": key } }
// The eliminated banner shows the player's wipe-out in the moment before the results.
// Each counter (top right) is a pill of the backdrop colour at its rect, its text inset by textInset
// units in all (half at each end).
// The markers' insets are canvas units kept free of markers at the top (the HUD band), at the bottom
// (the advert strip) and at the sides.
#pragma once

#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/world.h"
#include "ui/ui_layout.h"

struct HudCounterLayout {
    RectLayout rect;
    TextStyle text;
};

// The defaults are the shipped layout, for scenes built without the file (tests, tools).
struct HudLayout {
    RectLayout levelNumber{{0.5f, 1}, {0.5f, 1}, {0, -312}, {200, 64}, {0.5f, 1}};
    TextStyle levelNumberText{40, {0.15f, 0.18f, 0.25f, 1}, engine::Label::Align::Center};
    RectLayout zoneTimer{{0.5f, 1}, {0.5f, 1}, {0, -396}, {640, 84}, {0.5f, 1}};
    RectLayout pauseButton{{0.5f, 1}, {0.5f, 1}, {0, -30}, {120, 120}, {0.5f, 1}};
    engine::Color counterBackdrop{0.1f, 0.13f, 0.22f, 0.75f};
    float counterTextInset = 40;
    HudCounterLayout kills{{{1, 1}, {1, 1}, {-30, -30}, {300, 90}, {1, 1}},
                           {72, {1, 1, 1, 1}, engine::Label::Align::Right}};
    HudCounterLayout money{{{1, 1}, {1, 1}, {-30, -132}, {300, 72}, {1, 1}},
                           {52, {1, 1, 1, 1}, engine::Label::Align::Right}};
    HudCounterLayout rating{{{1, 1}, {1, 1}, {-30, -216}, {300, 72}, {1, 1}},
                            {52, {1, 1, 1, 1}, engine::Label::Align::Right}};
    float markerTopInset = 500;
    float markerBottomInset = 180;
    float markerSideInset = 16;
    RectLayout eliminated{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 360}, {940, 120}, {0.5f, 0.5f}};
    TextStyle eliminatedText{60, {1, 1, 1, 1}, engine::Label::Align::Center};
    engine::Color eliminatedBackdrop{0.55f, 0.08f, 0.12f, 0.9f};
    std::string eliminatedByCrowd, eliminatedAlone;  // text keys
};

inline constexpr const char* kHudLayoutFile = "ui/hud.json";

HudLayout LoadHudLayout(const engine::Assets& assets);

// The panel's contents under `gameplayPanel`.
void BuildGameplayHud(engine::World& world, engine::Transform& gameplayPanel, const HudLayout& layout);
// The pause button and panel on their own canvas above the HUD.
void BuildPauseHud(engine::World& world, int sortOrder, const HudLayout& layout);
