// The older pair of result panels: UWin shows its panel after a win, ULose after a loss; both
// buttons go straight on to the next stage, with no advert and no reward.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

class StageManager;

class UResult_Old : public engine::Behaviour {
public:
    engine::Ref<StageManager> stageManager;         // set on the first frame
    engine::Ref<engine::GameObject> resultRootObj;  // the first child, set at creation

    virtual void OnLevelEnd(bool isVictory) = 0;

protected:
    void Awake() override;
    void Start() override;
    void LoadMainScene();
};

class UWin : public UResult_Old {
public:
    void OnLevelEnd(bool isVictory) override;
    void OnWinButtonClick() { LoadMainScene(); }
};

class ULose : public UResult_Old {
public:
    void OnLevelEnd(bool isVictory) override;
    void OnLoseButtonClick() { LoadMainScene(); }
};
