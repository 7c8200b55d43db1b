// Everything a run needs before its first frame, in one place for the window, screenshots and
// headless runs: authored data, the player's storage and log file, the process-wide services, the
// scenes, and the first load of the main scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/world.h"
#include "services/ad_network.h"

// What a host changes in the world it sets up, so a replay made on one host plays the same on
// another: the ad network waits for the player (the window, the page) or plays the viewer itself
// (headless, screenshots); the cheat menu's corner gesture is there only where a person taps.
struct HostTraits {
    bool playerWatchesAds = false;
    bool cheatGesture = false;
    bool operator==(const HostTraits&) const = default;
};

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

    // Runs before every build of the main scene, i.e. at each stage's start; without one the
    // game's random source is reseeded there for the match (ReseedForMatch).
    void SetStageStart(std::function<void(engine::World&)> hook) { stageStart_ = std::move(hook); }
    // Before Start: the stored values are these (a replay's) and live in memory only; neither the
    // saves nor the analytics in the data directory are opened.
    void UseStoredValues(std::string snapshot) { snapshot_ = std::move(snapshot); }
    // This host's traits, or the ones UseTraits gave (a replay's, before Start).
    HostTraits Traits() const;
    void UseTraits(HostTraits traits) { traits_ = traits; }
    // Of the authored data this session loaded (engine::FolderDigest).
    uint64_t DataDigest() const { return dataDigest_; }

    const GameData& Data() const { return *data_; }
    const std::string& DataDir() const { return dataDir_; }

private:
    void AddDeviceTuning(engine::World& world);
    GameSession() = default;
    AppOptions options_;
    std::shared_ptr<const GameData> data_;
    AdNetworkSettings adSettings_;
    std::string dataDir_;
    std::function<void(engine::World&)> stageStart_;
    std::optional<std::string> snapshot_;
    std::optional<HostTraits> traits_;
    uint64_t dataDigest_ = 0;
    bool started_ = false;
};
