// The results flow of a stage. At the level-end-UI event it computes the reward (10 x |E - 9| for E
// bots left) and opens the first tab: the rating tab in normal sections, then the performance tab;
// in tutorial sections the tutorial performance tab at once. The money reward equals the rating
// reward. Interstitials "LeaderboardNext" and "PerformanceNext" are requested between the tabs.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

class UResultRating;
class UYourPerformance;

class UResult : public engine::Behaviour {
public:
    static constexpr const char* kLeaderboardNextPlacement = "LeaderboardNext";
    static constexpr const char* kPerformanceNextPlacement = "PerformanceNext";

    // Authored.
    engine::Ref<engine::GameObject> rootObj;
    engine::Ref<engine::GameObject> rootTutorialObj;
    engine::Ref<UResultRating> resultRating;
    engine::Ref<UYourPerformance> yourPerformanceTab;
    engine::Ref<UYourPerformance> tutorialYourPerformanceTab;

    int addedRating = 0;

    void OnLevelEnd();

protected:
    void Awake() override;

private:
    void ActivateLeaderboardTab();
    void ActivatePerformanceTab();
    void LoadMainScene();
};
