// The developer cheat menu scene, "CheatScene": a GameManager without a level (so the account and
// the services exist even when the game starts here) and the CheatMenu canvas.
#pragma once

#include <memory>

#include "content/main_scene.h"
#include "engine/world.h"

struct GameConfig;

void BuildCheatScene(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                     const MainSceneSettings& settings);
void RegisterCheatScene(engine::World& world, std::shared_ptr<const GameConfig> config,
                        MainSceneSettings settings);
// Five taps in the top-left corner open the menu from any scene (the interactive window only).
void AddCheatGesture(engine::World& world);
