/*
 * Builds the cheat menu scene and the object that carries the cheat gesture. RegisterCheatScene
 * stores a builder under the scene's name; when the world runs it, BuildCheatScene sets up the
 * game manager first and then a canvas that BuildMenu fills. The menu's objects are tied to
 * CheatMenu by their names alone, since no pointers are passed to it. AddCheatGesture stands apart
 * and puts its object outside the life of a single scene.
 */
#include "content/cheat_scene.h"

#include <string>

#include "engine/ui.h"
#include "frame/game_manager.h"
#include "ui/cheats/cheat_gesture.h"
#include "ui/cheats/cheat_menu.h"

namespace {

// Top centre of the parent; positions below it therefore have a negative y.
constexpr engine::Vector2 kTop{0.5f, 1};

engine::Label& Text(engine::GameObject& parent, const char* name, const std::string& text, float size,
                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box) {
    engine::GameObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    engine::AddRect(o, anchor, anchor, position, box);
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = size;
    return label;
}

// `textName` names the caption's object. Buttons whose caption starts empty have a name of their
// own for it, such as AdsText, so that the caption can be found and filled later.
engine::GameObject& Button(engine::GameObject& parent, const char* name, const char* textName,
                           const std::string& text, engine::Vector2 position, engine::Vector2 size,
                           engine::Color colour) {
    engine::GameObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    engine::AddRect(o, kTop, kTop, position, size);
    auto& image = o.AddComponent<engine::Image>();
    image.color = colour;
    image.sprite = 1;  // the rounded panel
    o.AddComponent<engine::Button>();
    Text(o, textName, text, 56, {0.5f, 0.5f}, {}, size).color = {1, 1, 1, 1};
    return o;
}

void BuildMenu(engine::GameObject& canvas) {
    engine::World& world = canvas.GetWorld();
    const engine::Color blue{0.22f, 0.42f, 0.88f, 1}, red{0.82f, 0.2f, 0.22f, 1},
        green{0.2f, 0.66f, 0.32f, 1};
    engine::GameObject& panel = world.CreateObject("CheatPanel", &canvas.GetTransform());
    engine::AddRect(panel, {0, 0}, {1, 1});
    panel.AddComponent<engine::Image>();
    Text(panel, "Title", "CHEATS", 96, kTop, {0, -150}, {1000, 150});
    Text(panel, "LevelText", "", 72, kTop, {0, -330}, {1000, 110});
    Button(panel, "LevelDown", "ButtonText", "-1", {-300, -480}, {260, 140}, blue);
    Button(panel, "LevelUp", "ButtonText", "+1", {0, -480}, {260, 140}, blue);
    Button(panel, "LevelUp10", "ButtonText", "+10", {300, -480}, {260, 140}, blue);
    Text(panel, "MoneyText", "", 60, kTop, {0, -660}, {1000, 100});
    Button(panel, "AddMoney", "ButtonText", "+1000 MONEY", {0, -800}, {760, 140}, blue);
    Text(panel, "RatingText", "", 60, kTop, {0, -960}, {1000, 100});
    Button(panel, "AddRating", "ButtonText", "+100 RATING", {0, -1100}, {760, 140}, blue);
    Button(panel, "ToggleAds", "AdsText", "", {0, -1280}, {760, 140}, blue);
    Button(panel, "DarkMode", "DarkModeText", "", {0, -1440}, {760, 140}, blue);
    Button(panel, "ResetSave", "ButtonText", "RESET SAVE", {0, -1600}, {760, 140}, red);
    Button(panel, "Play", "ButtonText", "PLAY", {0, -1780}, {760, 150}, green);

    // Drawn last, so it sits over the menu and takes every tap while it is open.
    engine::GameObject& confirm = world.CreateObject("ResetConfirm", &canvas.GetTransform());
    engine::AddRect(confirm, {0, 0}, {1, 1});
    confirm.AddComponent<engine::Image>().color = {0, 0, 0, 0.82f};
    Text(confirm, "ConfirmText", "RESET THE SAVE?", 80, kTop, {0, -700}, {1000, 120}).color = {1, 1, 1, 1};
    Button(confirm, "ResetYes", "ButtonText", "YES, RESET", {0, -900}, {760, 150}, red);
    Button(confirm, "ResetNo", "ButtonText", "NO", {0, -1100}, {760, 150}, blue);

    // Added after the panel and the confirmation, so the named objects already exist when the
    // component starts. Rename an object above only together with its use in CheatMenu.
    canvas.AddComponent<CheatMenu>();
}

}  // namespace

void BuildCheatScene(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                     const MainSceneSettings& settings) {
    BuildGameManager(world, config, settings, nullptr);  // as in the main scene; no level here

    engine::InstantiateCanvas(world, "CheatMenu", 100, [](engine::GameObject& canvas) { BuildMenu(canvas); });
}

void RegisterCheatScene(engine::World& world, std::shared_ptr<const GameConfig> config,
                        MainSceneSettings settings) {
    // The callback owns its config and settings, so it can build the scene again on a later load,
    // long after this function has returned.
    world.RegisterScene(GameManager::kCheatSceneName,
                        [config = std::move(config), settings = std::move(settings)](engine::World& w) {
                            BuildCheatScene(w, config, settings);
                        });
}

// The object survives scene changes, so one call is enough for the world's whole life; another
// call would add a second gesture beside the first.
void AddCheatGesture(engine::World& world) {
    engine::GameObject& o = world.CreateObject("CheatGesture");
    world.DontDestroyOnLoad(o);
    o.AddComponent<CheatGesture>();
}
