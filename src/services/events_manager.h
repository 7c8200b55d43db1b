// EventsManager: the stage's analytics and attribution hooks, on the "Main" object.
//   creation      the analytics SDK starts; OnLevelEnd listens to the stage's level end
//   first frame   attribution connects; one frame later the restart listener is added and the
//                 start event waits for gameplay (or is sent at once when it has begun)
//   level end     win or fail event for the stored level + 1, read before it advances
//   resume        attribution connects again; pausing does nothing
// The counts that win and fail events report are read from this stage's StageProgressManager.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/task.h"

class EventsManager : public engine::Behaviour {
public:
    EventsManager();

    // The attribution key, supplied with the build (the configured one by default). Never logged.
    std::string attributionSdkKey;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Task StartRoutine();
    void InitAttribution();
    void ConnectAttribution();
    void OnGameStart();
    void OnLevelEnd(bool ifVictory);
    static int LevelToSend();
};
