/*
 * Wraps the frames that a host steps itself. BeforeFrame applies automatic input and any forced
 * result and then calls the recorder; after the step, AfterFrame archives a match that has just
 * ended. The stage-start hook set in Load shares stagesBuilt_ with AfterFrame: it numbers the
 * recorded stages and shows when a new one needs a level-end listener. The sharing and writing
 * methods encode the recorder's last match. Load comes first, then Start, which creates the
 * archive, then the frames.
 */
#include "app/game_driver.h"

#include "engine/input.h"
#include "engine/state_hash.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

namespace {
constexpr const char* kSharePrefix = "replay=";
}

bool ReadShareFragment(const std::string& fragment, std::string& bytes) {
    const std::string prefix = kSharePrefix;
    // The size must exceed the prefix's, so "replay=" with nothing after it is refused before any
    // decoding.
    return fragment.size() > prefix.size() && fragment.compare(0, prefix.size(), prefix) == 0 &&
           engine::FromBase64Url(fragment.substr(prefix.size()), bytes);
}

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
    // Every match is recorded from its stage's build, as the headless runner records them.
    GameDriver* self = driver.get();
    // The hook keeps the raw pointer because the unique_ptr is handed to the caller; the driver
    // object itself does not move, and it owns the session that holds the hook.
    driver->session_->SetStageStart([self](engine::World& w) {
        const uint64_t seed = ReseedForMatch();
        // Cleared before the early return, so a new stage ends sharing of the previous match.
        self->resultsOfLastMatch_ = false;
        // A forced result ends the match by no input a replay holds.
        if (self->options_.forcedResult != ForcedResult::None) return;
        // Not reached with a forced result: stagesBuilt_ then stays 0, equal to watchedStage_, and
        // AfterFrame adds no listener.
        self->recorder_.Begin(w, seed, self->session_->DataDigest(), ++self->stagesBuilt_,
                              self->session_->Traits());
    });
    return driver;
}

bool GameDriver::Start(engine::World& world, std::ostream& err) {
    if (!session_->Start(world, err)) return false;
    archive_ = std::make_unique<ReplayArchive>(session_->DataDir());
    return true;
}

void GameDriver::AfterFrame(engine::World& world) {
    // Adds one listener per recorded stage: watchedStage_ catches up with stagesBuilt_ at the
    // first step that finds the stage, and later steps skip this. The listener holds world by
    // reference, so world must outlive its use.
    if (StageManager* stage = GameManager::StageManager(); stage && watchedStage_ != stagesBuilt_) {
        watchedStage_ = stagesBuilt_;
        stage->OnLevelEndEvent.AddListener([this, &world](bool) { endState_ = engine::StateHash(world); });
    }
    if (!recorder_.AfterStep()) return;
    resultsOfLastMatch_ = true;
    // Without a successful Start there is no archive; the match can still be shared from the
    // recorder.
    if (!archive_) return;
    const StageManager* stage = GameManager::StageManager();
    // With no stage left to ask, the match is stored as not won.
    archive_->Store(recorder_.LastMatch(), stage && stage->isGameWin());
}

std::string GameDriver::ShareFragment() const {
    if (!CanShare()) return {};
    return kSharePrefix + engine::ToBase64Url(engine::EncodeReplay(recorder_.LastMatch()));
}

bool GameDriver::ShareToFile(const std::string& file, const std::string& shareUrl, std::ostream& out) const {
    if (!CanShare() || !engine::WriteReplayFile(file, engine::EncodeReplay(recorder_.LastMatch())))
        return false;
    out << "Replay written to " << file << "\n";
    if (shareUrl.empty())
        out << "Replay link: give --share-url (the browser page's address) for the whole link; its fragment: "
               "#"
            << ShareFragment() << "\n";
    else
        out << "Replay link: " << shareUrl << "#" << ShareFragment() << "\n";
    out.flush();
    return true;
}

bool GameDriver::WriteLastMatch(const std::string& file, std::ostream& err) const {
    if (!recorder_.HasMatch()) {
        err << "throng: --record: no match was played to its end; nothing written to " << file << "\n";
        return false;
    }
    if (!engine::WriteReplayFile(file, engine::EncodeReplay(recorder_.LastMatch()))) {
        err << "throng: --record: could not write " << file << "\n";
        return false;
    }
    return true;
}

void GameDriver::BeforeFrame(engine::World& world) {
    if (options_.demo) autopilot_.Drive(world);
    if (options_.forcedResult != ForcedResult::None) ForceResult(world);
    recorder_.BeforeStep(world);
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
    // Gameplay can begin while the start tap is still down; without this release the pointer would
    // stay pressed.
    if (pointerDown_) input.PointerUp(centre);
    pointerDown_ = false;
    // This runs on each frame, so the check keeps a stage that has already ended from being ended
    // again.
    if (!stage->isLevelEnded()) EndStageWith(*stage, options_.forcedResult);
}
