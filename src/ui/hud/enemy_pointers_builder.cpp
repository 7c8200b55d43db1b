/*
 * Builds the HUD layer that holds the enemy pointers, along with the template for a single
 * pointer. The layer's controller receives that template and the layout's insets; no pointer is
 * created here. Each pointer consists of a behaviour on the outer object and a Root child carrying
 * the arrow image and the power label.
 */
#include "ui/hud/enemy_pointers_builder.h"

#include <memory>

#include "engine/ui.h"
#include "engine/world.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/u_enemy_pointer.h"
#include "ui/hud/u_enemy_pointer_controller.h"

namespace {

constexpr int kArrowSprite = hud_sprites::kArrow;  // turned toward the bot, tinted with its colour
constexpr float kPointerSize = 110;

// The builder captures nothing, so the shared template stays valid for as long as the controller
// keeps it.
engine::TemplateRef EnemyPointerTemplate() {
    return std::make_shared<engine::Template>("EnemyPointer", [](engine::GameObject& pointer) {
        engine::World& world = pointer.GetWorld();
        engine::AddRect(pointer, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kPointerSize, kPointerSize});
        auto& behaviour = pointer.AddComponent<UEnemyPointer>();

        // The visible part is one child, so hiding it leaves the pointer itself running.
        engine::GameObject& root = world.CreateObject("Root", &pointer.GetTransform());
        engine::AddRect(root, {0, 0}, {1, 1});

        engine::GameObject& arrow = world.CreateObject("Arrow", &root.GetTransform());
        engine::AddRect(arrow, {0, 0}, {1, 1});
        auto& image = arrow.AddComponent<engine::Image>();
        image.sprite = kArrowSprite;
        image.raycastTarget = false;  // a pointer must never swallow a tap meant for the game

        // A sibling of the arrow, not its child, so the number stays upright when the arrow turns.
        engine::GameObject& power = world.CreateObject("Power", &root.GetTransform());
        engine::AddRect(power, {0, 0}, {1, 1});
        auto& label = power.AddComponent<engine::Label>();
        label.fontSize = 40;
        label.color = {1, 1, 1, 1};
        label.align = engine::Label::Align::Center;

        // Connects the behaviour to the parts just made; all of them belong to this same pointer,
        // so each instance drives only its own arrow and label.
        behaviour.rootObj = &root;
        behaviour.arrowTransform = &arrow.GetTransform();
        behaviour.arrowImage = &image;
        behaviour.enemyPowerText = &label;
    });
}

}  // namespace

void BuildEnemyPointers(engine::World& world, engine::Transform& hudPanel,
                        const EnemyPointersLayout& layout) {
    // Holds the layout by reference, which is fine only because this template is local and used
    // before the function returns. Do not store it for later without copying the layout.
    engine::Template layer("EnemyPointers", [&layout](engine::GameObject& root) {
        engine::AddRect(root, {0, 0}, {1, 1});
        auto& controller = root.AddComponent<UEnemyPointerController>();
        // Set while the layer is being built, so the controller has its template and insets from
        // the outset.
        controller.enemyPointerTemplate = EnemyPointerTemplate();
        controller.topInset = layout.topInset;
        controller.bottomInset = layout.bottomInset;
        controller.sideInset = layout.sideInset;
    });
    world.Instantiate(layer, &hudPanel);
}
