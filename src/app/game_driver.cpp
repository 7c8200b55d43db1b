#include "app/game_driver.h"

#include "engine/input.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void EndStageWith(StageManager& stage, ForcedResult result) {
    if (result == ForcedResult::Win)
        stage.WinGame();
    else if (result == ForcedResult::Fail)
        stage.FailGame();
}

std::unique_ptr<GameDriver> GameDriver::Load(const AppOptions& options, StartTap startTap,
                                             std::ostream& err) {
    std::unique_ptr<GameSession> session = GameSession::Load(options, err);
    if (!session) return nullptr;
    std::unique_ptr<GameDriver> driver(new GameDriver());
    driver->options_ = options;
    driver->startTap_ = startTap;
    driver->session_ = std::move(session);
    // The autopilot plays every screen, its choices varying with --seed as in headless runs.
    driver->autopilot_.playScreens = true;
    driver->autopilot_.seed = options.seed.value_or(1);
    return driver;
}

void GameDriver::BeforeFrame(engine::World& world) {
    if (options_.demo) autopilot_.Drive(world);
    if (options_.forcedResult != ForcedResult::None) ForceResult(world);
}

void GameDriver::ForceResult(engine::World& world) {
    StageManager* stage = GameManager::StageManager();
    if (!stage) return;
    engine::Input& input = world.GetInput();
    const engine::Vector2 centre{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    if (!stage->IsGameplayStarted()) {
        // Without the autopilot, a tap in the middle starts the match: down one frame, up the next.
        if (startTap_ != StartTap::Auto || options_.demo) return;
        if (pointerDown_)
            input.PointerUp(centre);
        else
            input.PointerDown(centre);
        pointerDown_ = !pointerDown_;
        return;
    }
    if (pointerDown_) input.PointerUp(centre);
    pointerDown_ = false;
    if (!stage->isLevelEnded()) EndStageWith(*stage, options_.forcedResult);
}
