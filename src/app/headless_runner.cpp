#include "app/headless_runner.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/data_error.h"
#include "engine/input.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

namespace {

enum class Outcome { Win, Fail };

// Closes the storage however the run ends, so the database is left consistent.
struct StorageSession {
    ~StorageSession() { engine::Storage::Close(); }
};

struct StageReport {
    int stage = 0;
    int level = 0;
    int section = -1;
    Outcome result = Outcome::Win;
};

class HeadlessStages {
public:
    HeadlessStages(engine::World& world, std::ostream& out, std::ostream& err)
        : world_(world), driver_(world), out_(out), err_(err) {}

    // One stage: tap to start, play, wait for the results, report, load the next stage.
    bool PlayStage(int stageNumber, Outcome forced) {
        StageManager* stage = GameManager::StageManager();
        const GameConfig* config = GameManager::GameConfig();
        if (!stage || !config || !config->levelContainerAsset)
            return Fail(stageNumber, "the stage was not set up");
        const LevelsContainer& catalogue = *config->levelContainerAsset;

        StageReport report;
        report.stage = stageNumber;
        report.level = catalogue.CurrentLevel();
        report.section = catalogue.CurrentLevelSectionsIndex();

        if (!TapToStart(*stage)) return Fail(stageNumber, "the tap did not start gameplay");

        // Until matches are played here, the stage ends with the chosen result.
        report.result = forced;
        bool resultsShown = false;
        stage->OnLevelEndUIEvent.AddListener([&resultsShown](bool) { resultsShown = true; });
        if (forced == Outcome::Win)
            stage->WinGame();
        else
            stage->FailGame();

        const float delay =
            forced == Outcome::Win ? config->delayBeforeResultWin : config->delayBeforeResultLose;
        const int limit = static_cast<int>(std::ceil(delay / driver_.StepSeconds())) + kSpareFrames;
        for (int i = 0; i < limit && !resultsShown; ++i) driver_.Frames(1);
        if (!resultsShown) return Fail(stageNumber, "the results never came");

        Print(report);
        // No results screen yet: continue as its button would.
        stage->LoadMainScene();
        driver_.Frames(1);  // the scene switches at the end of this frame
        return true;
    }

private:
    static constexpr int kSpareFrames = 120;

    // A tap in the middle of the screen through the input model, as a player's finger would give
    // it: down, one frame, up, one frame. The full-screen tap-to-start button takes the click.
    bool TapToStart(StageManager& stage) {
        engine::Input& input = world_.GetInput();
        const engine::Vector2 centre{world_.ScreenWidth() * 0.5f, world_.ScreenHeight() * 0.5f};
        driver_.Frames(1);  // the stage's first frame
        input.PointerDown(centre);
        driver_.Frames(1);
        input.PointerUp(centre);
        driver_.Frames(1);
        return stage.IsGameplayStarted();
    }

    void Print(const StageReport& r) {
        nlohmann::ordered_json line;
        line["stage"] = r.stage;
        line["level"] = r.level;
        line["section"] = r.section;
        line["result"] = r.result == Outcome::Win ? "win" : "fail";
        out_ << line.dump() << "\n";
        out_.flush();
    }

    bool Fail(int stageNumber, const std::string& why) {
        err_ << "throng: stage " << stageNumber << ": " << why << "\n";
        return false;
    }

    engine::World& world_;
    engine::FixedStepDriver driver_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

int RunHeadlessStages(const AppOptions& options, std::ostream& out, std::ostream& err) {
    Outcome forced;
    if (options.forcedResult == "win") {
        forced = Outcome::Win;
    } else if (options.forcedResult == "fail") {
        forced = Outcome::Fail;
    } else {
        err << "throng: --stages needs --result win|fail (stages end with the chosen result for now)\n";
        return 2;
    }
    if (options.stages < 0) {
        err << "throng: --stages needs a number of stages of 0 or more\n";
        return 2;
    }

    std::shared_ptr<const GameData> data;
    try {
        engine::Assets assets(LocateAssets());
        data = LoadGameData(assets);
    } catch (const engine::DataError& e) {
        err << e.what() << "\n";
        return engine::kDataErrorExitCode;
    }

    OpenStorage(options.dataDir);
    StorageSession storage;
    engine::World world;
    RegisterScenes(world, data);
    world.LoadSceneImmediate(StageManager::kMainSceneName);

    HeadlessStages stages(world, out, err);
    for (int k = 1; k <= options.stages; ++k)
        if (!stages.PlayStage(k, forced)) return 1;
    return 0;
}
