// Everything a run needs before its first frame, in one place for the window, screenshots and
// headless runs: authored data, the player's storage and log file, the process-wide services, the
// scenes, and the first load of the main scene.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/world.h"
#include "services/ad_network.h"

class GameSession {
public:
    // Seeds the random source with --seed, then loads and checks all authored data, the services'
    // settings included. On a fault, writes the one-line reason to err and returns null; the caller
    // exits with engine::kDataErrorExitCode.
    static std::unique_ptr<GameSession> Load(const AppOptions& options, std::ostream& err);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens storage, starts the services on the world, registers the scenes and loads the main
    // scene. False (with the reason on err) when the services refuse their options, or in a headless
    // run when another game is using the save (the window plays on from a copy of it).
    bool Start(engine::World& world, std::ostream& err);

    const GameData& Data() const { return *data_; }
    const std::string& DataDir() const { return dataDir_; }

private:
    void AddDeviceTuning(engine::World& world);
    GameSession() = default;
    AppOptions options_;
    std::shared_ptr<const GameData> data_;
    AdNetworkSettings adSettings_;
    std::string dataDir_;
    bool started_ = false;
};
