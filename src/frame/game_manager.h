// The first object of the main scene and the game's service locator.
//
// The first GameManager (first load of the main scene) keeps its object across scene loads and
// builds the process-wide tree under it: child 0 (authored) carries the AudioPlayer and the
// HapticsPlayer, then the created children "PlayerAccount" and "GameInstance". Every load, the
// first included, builds the per-stage tree: a root "Main" with EventsManager and the children
// "StageManager", "StageProgressManager" and "StageEventsManager"; then the level is placed. A
// later load's GameManager destroys its own object at the end of its first frame, after that
// set-up.
//
// The per-stage managers that live in layers above this one (the match registry of the arena, the
// analytics of the services) are made through StageServices, which whoever builds the scene fills
// in; the frame itself never includes them.
//
// Everyone else reaches the services through the static accessors below (null when not there).
// The statics belong to the world the first instance lives in: they are cleared when that
// instance's object is freed, which also happens when its World is torn down, so a test that
// builds many worlds never sees a service of a dead one.
#pragma once

#include <functional>
#include <memory>

#include "engine/behaviour.h"
#include "engine/game_object.h"

struct GameConfig;
class AudioPlayer;
class HapticsPlayer;
class PlayerAccount;
class GameInstance;
class StageManager;
class StageProgressManager;
class StageEventsManager;

class GameManager : public engine::Behaviour {
public:
    static constexpr const char* kCheatSceneName = "CheatScene";

    // Makers of the per-stage managers from above, called at every load in the stage's order.
    struct StageServices {
        // Adds the StageProgressManager to its "StageProgressManager" child of "Main".
        std::function<engine::Ref<::StageProgressManager>(engine::GameObject& object)>
            addStageProgressManager;
        // Adds what "Main" itself carries (EventsManager).
        std::function<void(engine::GameObject& main)> addMainServices;
    };

    // Authored; set before the object is activated.
    std::shared_ptr<const ::GameConfig> gameConfig;
    bool SpawnLevelsFromContainer = true;
    engine::Ref<engine::GameObject> testLevel;  // a level placed in the scene itself
    StageServices stageServices;

    ~GameManager() override;

    static const ::GameConfig* GameConfig();
    static ::AudioPlayer* AudioPlayer();
    static ::HapticsPlayer* HapticsPlayer();
    static ::PlayerAccount* PlayerAccount();
    static ::GameInstance* GameInstance();
    static ::StageManager* StageManager();
    static ::StageProgressManager* StageProgressManager();
    static ::StageEventsManager* StageEventsManager();

    // Vertical sync off and 300 frames per second.
    static void UpdateFrameRateSettings();

protected:
    void Awake() override;

private:
    void SetUpProcessWideServices();
    void SetUpStage();
    void SpawnLevel();
};
