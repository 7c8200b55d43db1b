#include "frame/game_instance.h"

#include <algorithm>
#include <climits>

#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"

void GameInstance::Awake() {
    playerAccount_ = GameManager::PlayerAccount();
}

void GameInstance::ChangeLevelNumber(bool isVictory) {
    const ::GameConfig* config = GameManager::GameConfig();
    const LevelSectionsContainer* section =
        config && config->levelContainerAsset ? config->levelContainerAsset->CurrentLevelSections() : nullptr;
    const bool isTutorial = section && section->IsTutorialLevels;
    if (isVictory || !isTutorial) {
        if (::PlayerAccount* account = playerAccount_.Get()) {
            // Below zero was played as the first level, so it goes on to the second.
            const int level = std::max(account->CurrentLevel().Value(), 0);
            if (level < INT_MAX) account->CurrentLevel().SetValue(level + 1);  // the top level stays put
        }
    }
    if (currentLevelCount_ < INT_MAX) ++currentLevelCount_;
}
