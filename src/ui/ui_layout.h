// Layout records of authored screens (data/ui/*.json): where a rect sits and how a text looks.
// Screens read them at start-up, so a fault is a one-line data error before anything runs, and
// build their objects from them on every stage.
//
//   rect:  { "anchor": [x, y], "pos": [x, y], "size": [w, h], "pivot": [x, y] }
//          "anchor" may be replaced by "anchorMin" and "anchorMax" (stretched); "pos" defaults to
//          [0, 0], "pivot" to [0.5, 0.5]; sizes are UI units of a 1080 x 1920 reference screen.
//   text:  { "fontSize": 48, "color": "#RRGGBB" or [r, g, b, a], "align": "left|center|right" }
#pragma once

#include "engine/json_reader.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace engine {
class GameObject;
}

struct RectLayout {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pos{};
    engine::Vector2 size{100, 100};
    engine::Vector2 pivot{0.5f, 0.5f};
};

struct TextStyle {
    float fontSize = 48;
    engine::Color color{1, 1, 1, 1};
    engine::Label::Align align = engine::Label::Align::Center;
};

// The node is the rect's object; unknown fields fail.
RectLayout ReadRectLayout(const engine::JsonReader& r);
TextStyle ReadTextStyle(const engine::JsonReader& r);

engine::RectTransform& AddRect(engine::GameObject& object, const RectLayout& layout);
// A label with the style's size, colour and alignment.
engine::Label& AddLabel(engine::GameObject& object, const TextStyle& style);
