// The results screens, built from data/ui/results.json: the tabbed results (rating tab with its
// leaderboard, performance tab with the reward dial, the tutorial performance tab), the rate-us
// prompt, and the older win/lose pair (built on request; the main scene carries the tabbed one).
//
// data/ui/results.json:
//   "storeApplicationId": the store page id of the rate-us link
//   "leaderboard": { "anchors": [{"rank", "rating"}, ...] (two or more, different ranks),
//                    "startYPos", "sectionYOffset", "maxSectionYOffset" (optional: scale the rows'
//                    layout about the leaderboard's centre to fill its rect, up to this gap) }
//   "rewardBar": { "x4ZMax", "x3ZMax", "x2ZMax" (rising, within the sweep), "pointerYPos": [a, b] }
//   "flags", "stickers": names of drawn sprites (ui/results/results_sprites.h), at least one each
//   "highlightStarColor": colour of chosen stars
//   "lost": { "ratingTitle", "performanceTitle", "titleColor", "backdrop" }: the look of a lost match
//   "layout": { name: { "rect": rect, "text": text style, "label": "...",
//                       "image": { "sprite": "panel|circle|ring|coin|star|trophy", "color": c } } }
//             every element the builder places must be there, and nothing else.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "ui/results/u_result_leaderboard_settings.h"
#include "ui/results/u_result_look.h"
#include "ui/ui_layout.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

struct ResultsElement {
    RectLayout rect;
    std::optional<TextStyle> text;
    std::string label;
    bool hasImage = false;
    int sprite = -1;
    engine::Color color{1, 1, 1, 1};
};

struct ResultsScreenSettings {
    std::string storeApplicationId;
    UResultLeaderboardSettings leaderboard;
    float startYPos = -210;
    float sectionYOffset = 100;
    float maxSectionYOffset = 0;  // 0: rows stay sectionYOffset apart from startYPos
    float x2ZMax = 0, x3ZMax = 0, x4ZMax = 0;
    engine::Vector2 pointerYPos{};
    std::vector<int> flagSprites;
    std::vector<int> stickerSprites;
    engine::Color highlightStarColor{1, 0.8f, 0.1f, 1};
    ResultLostLook lost;
    std::map<std::string, ResultsElement> layout;
};

inline constexpr const char* kResultsScreenFile = "ui/results.json";

ResultsScreenSettings ReadResultsScreenSettings(const engine::JsonReader& root);
std::shared_ptr<const ResultsScreenSettings> LoadResultsScreenSettings(const engine::Assets& assets);

// The results canvas of the main scene (tabbed results and rate-us prompt).
void BuildResultsScreen(engine::World& world, std::shared_ptr<const ResultsScreenSettings> settings);
// The older pair of panels, "UWin" and "ULose", on a canvas of their own.
void BuildOldResultsScreen(engine::World& world, std::shared_ptr<const ResultsScreenSettings> settings);
