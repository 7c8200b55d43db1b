/*
 * Builds the danger-zone strips, the enemy arrow and the zone timer from code and puts them under
 * the gameplay panel as one template instance. Each indicator is an outer object carrying the
 * behaviour, with a child named Root that holds what is drawn. The behaviour receives Root as its
 * rootObj, so the visible part can be switched off while the behaviour's own object stays active.
 */
#include "ui/hud/zone_indicators_builder.h"

#include "engine/ui.h"
#include "ui/hud/enemy_arrow.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/u_danger_zone.h"
#include "ui/hud/u_zone_timer.h"

namespace {

constexpr float kEdgeThickness = 70;
constexpr float kArrowSize = 120;

engine::GameObject& Child(engine::World& world, const char* name, engine::GameObject& parent) {
    return world.CreateObject(name, &parent.GetTransform());
}

engine::Image& AddImage(engine::GameObject& o, engine::Color color, int sprite = sprites::kPlain) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    image.raycastTarget = false;  // indicators never take a tap
    return image;
}

void BuildDangerZone(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& danger = Child(world, "DangerZone", parent);
    engine::AddRect(danger, {0, 0}, {1, 1});
    engine::GameObject& root = Child(world, "Root", danger);
    engine::AddRect(root, {0, 0}, {1, 1});
    const engine::Color red{0.95f, 0.12f, 0.1f, 0.5f};
    struct Strip {
        const char* name;
        engine::Vector2 min, max, size, pivot;
    };
    // Anchors stretch a strip along its edge, so its size is 0 on that axis and 70 across it. The
    // pivot lies on the edge, which makes the thickness grow inward: Top covers the upper 70
    // units. Left and Right run the full height, so the strips overlap in the corners and the
    // half-transparent red is denser there.
    const Strip strips[] = {
        {"Top", {0, 1}, {1, 1}, {0, kEdgeThickness}, {0.5f, 1}},
        {"Bottom", {0, 0}, {1, 0}, {0, kEdgeThickness}, {0.5f, 0}},
        {"Left", {0, 0}, {0, 1}, {kEdgeThickness, 0}, {0, 0.5f}},
        {"Right", {1, 0}, {1, 1}, {kEdgeThickness, 0}, {1, 0.5f}},
    };
    for (const Strip& s : strips) {
        engine::GameObject& strip = Child(world, s.name, root);
        engine::AddRect(strip, s.min, s.max, {0, 0}, s.size, s.pivot);
        AddImage(strip, red);
    }
    danger.AddComponent<UDangerZone>().rootObj = &root;
}

void BuildZoneTimer(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& timer = Child(world, "ZoneTimer", parent);
    // Hung from the top centre by its upper edge: the panel covers 420 to 504 units below the top
    // of the parent.
    engine::AddRect(timer, {0.5f, 1}, {0.5f, 1}, {0, -420}, {640, 84}, {0.5f, 1});
    engine::GameObject& root = Child(world, "Root", timer);
    engine::AddRect(root, {0, 0}, {1, 1});
    AddImage(root, {0.08f, 0.1f, 0.16f, 0.78f}, sprites::kPanel);
    engine::GameObject& text = Child(world, "ZoneTimerText", root);
    engine::AddRect(text, {0, 0}, {1, 1});
    auto& label = text.AddComponent<engine::Label>();
    label.fontSize = 46;
    label.color = UZoneTimer::kCalmColor;
    auto& behaviour = timer.AddComponent<UZoneTimer>();
    behaviour.rootObj = &root;
    behaviour.timerText = &label;
    // The pulse scales Root, so the background and the text inside it swell together.
    behaviour.pulseTransform = &root.GetTransform();
}

void BuildEnemyArrow(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& arrow = Child(world, "EnemyArrow", parent);
    engine::AddRect(arrow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kArrowSize, kArrowSize});
    engine::GameObject& root = Child(world, "Root", arrow);
    engine::AddRect(root, {0, 0}, {1, 1});
    engine::GameObject& image = Child(world, "Arrow", root);
    engine::AddRect(image, {0, 0}, {1, 1});
    AddImage(image, {1, 0.25f, 0.2f, 0.95f}, hud_sprites::kArrow);
    auto& behaviour = arrow.AddComponent<EnemyArrow>();
    behaviour.rootObj = &root;
    // The arrow image is a separate object from Root, so moving or turning it leaves the object
    // used for hiding untouched.
    behaviour.arrowTransform = &image.GetTransform();
}

}  // namespace

void BuildZoneIndicators(engine::World& world, engine::Transform& gameplayPanel) {
    engine::Template indicators("ZoneIndicators", [&world](engine::GameObject& root) {
        engine::AddRect(root, {0, 0}, {1, 1});
        BuildDangerZone(world, root);
        BuildEnemyArrow(world, root);
        BuildZoneTimer(world, root);
    });
    world.Instantiate(indicators, &gameplayPanel);
}
