#include "app/headless_runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/game_driver.h"
#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/match_replay.h"
#include "app/replay_archive.h"
#include "arena/enemy.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/data_error.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/memory_storage.h"
#include "engine/replay.h"
#include "engine/state_hash.h"
#include "engine/storage.h"
#include "engine/storage_snapshot.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"
#include "persistence/saved_int_variable.h"
#include "services/ad_network.h"
#include "ui/shop/player_upgrade_controllers.h"
#include "ui/shop/shop_data.h"

namespace {

enum class Outcome { Win, Fail, Timeout };

struct StageReport {
    int stage = 0;
    int level = 0;
    int section = -1;
    Outcome result = Outcome::Win;
    double seconds = 0;  // simulated, from the start of gameplay to the level end
    uint64_t frames = 0;
    int kills = 0;
    int place = 0;  // one-based
    int neutrals = 0;
    int power = 0;
    int botPower = 0;                                           // the strongest bot left; 0 when none is
    int upgradeSpeed = 0, upgradeRadius = 0, upgradeStart = 0;  // levels after the stage
    int rating = 0;                                             // after the stage
    int money = 0;                                              // after the stage
    int64_t reward = 0;                                         // money awarded on the results screens
    std::string stateHash;  // with --state-hash: engine::StateHash at the level end, 16 hex digits
};

// Simulated seconds after which a stage counts as stuck.
constexpr double kStageTimeoutSeconds = 600;

// Rounded to `decimals` places, printed without float noise.
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

class HeadlessStages {
public:
    HeadlessStages(engine::World& world, std::ostream& out, std::ostream& err, uint64_t seed,
                   std::shared_ptr<const ShopData> shop, bool stateHash, MatchRecorder* recorder = nullptr,
                   ReplayArchive* archive = nullptr)
        : world_(world),
          driver_(world),
          out_(out),
          err_(err),
          shop_(std::move(shop)),
          stateHash_(stateHash),
          recorder_(recorder),
          archive_(archive) {
        autopilot_.playScreens = true;
        autopilot_.seed = seed;
    }

    int Wins() const { return wins_; }
    int64_t MoneyEarned() const { return moneyEarned_; }
    // Per level section: (stages played, stages won), by section index.
    const std::map<int, std::pair<int, int>>& SectionResults() const { return sections_; }
    // The same by band of kLevelBand level numbers (band 0 is levels 1 to kLevelBand).
    const std::map<int, std::pair<int, int>>& LevelBandResults() const { return bands_; }
    static constexpr int kLevelBand = 20;
    bool AnyTimeout() const { return anyTimeout_; }

    // One stage, played through its screens by the autopilot: the start screen until it taps to
    // start, the match (the autopilot, or the forced result at once), the results until they load
    // the next stage. False when the stage could not be played through.
    bool PlayStage(int stageNumber, ForcedResult forced) {
        StageManager* stage = GameManager::StageManager();
        const GameConfig* config = GameManager::GameConfig();
        if (!stage || !config || !config->levelContainerAsset)
            return Fail(stageNumber, "the stage was not set up");
        const LevelsContainer& catalogue = *config->levelContainerAsset;
        const engine::ObjectId stageObject = stage->GetGameObject().Id();

        StageReport report;
        report.stage = stageNumber;
        report.level = catalogue.CurrentLevel();
        report.section = catalogue.CurrentLevelSectionsIndex();

        Step();  // the stage's first frame
        for (int i = 0; i < kScreenFrameLimit && !stage->IsGameplayStarted(); ++i) {
            autopilot_.Drive(world_);
            Step();
        }
        if (!stage->IsGameplayStarted()) return Fail(stageNumber, "the start screen never started gameplay");
        const uint64_t startFrame = world_.Time().frameCount;
        const double startTime = world_.Time().time;

        bool ended = false;
        stage->OnLevelEndEvent.AddListener([&](bool isVictory) {
            ended = true;
            report.result = isVictory ? Outcome::Win : Outcome::Fail;
            Record(report, startFrame, startTime);
        });

        if (forced != ForcedResult::None) {
            EndStageWith(*stage, forced);
        } else {
            const auto limit = static_cast<uint64_t>(std::ceil(kStageTimeoutSeconds / driver_.StepSeconds()));
            while (!ended && world_.Time().frameCount - startFrame < limit) {
                autopilot_.Drive(world_);
                Step();
            }
            if (!ended) {
                report.result = Outcome::Timeout;
                Record(report, startFrame, startTime);
                anyTimeout_ = true;
            }
            if (ended && archive_ && recorder_ && !recorder_->Recording() && recorder_->HasMatch())
                archive_->Store(recorder_->LastMatch(), report.result == Outcome::Win);
        }

        if (report.result != Outcome::Timeout) {
            // The results screens, until they load the next stage (the stage's objects go).
            for (int i = 0; i < kScreenFrameLimit && world_.IsAlive(stageObject); ++i) {
                autopilot_.Drive(world_);
                Step();
            }
            if (world_.IsAlive(stageObject))
                return Fail(stageNumber, "the results screens never loaded the next stage");
        }
        if (PlayerAccount* account = GameManager::PlayerAccount()) {
            report.rating = account->Rating().CurrentAmount();
            report.money = account->Money().CurrentAmount();
            if (report.result != Outcome::Timeout)
                report.reward = static_cast<int64_t>(report.money) - moneyAtEnd_;
        }
        moneyEarned_ += report.reward;
        if (report.result == Outcome::Win) ++wins_;
        for (auto* tally :
             {&sections_[report.section], &bands_[(std::max(report.level, 1) - 1) / kLevelBand]}) {
            ++tally->first;
            if (report.result == Outcome::Win) ++tally->second;
        }

        Print(report, true);
        if (report.result == Outcome::Timeout) {
            stage->LoadMainScene();
            driver_.Frames(1);  // the scene switches at the end of this frame
        }
        return true;
    }

    // The replay's match from the stage's first frame to its level end, then its stage line. False
    // (with the reason on err) when it went otherwise than recorded.
    bool PlayReplay(MatchPlayback& playback, const std::string& file) {
        if (!ArmReplay(playback)) return false;
        while (!replay_.ended && playback.BeforeStep(world_)) {
            driver_.Frames(1);
            AfterReplayStep();
        }
        return FinishReplay(playback, file);
    }

    // The same in pieces, for a host that steps the world itself: ArmReplay once before the first
    // step, AfterReplayStep after each, FinishReplay when the level has ended or the input ran out.
    bool ArmReplay(const MatchPlayback& playback) {
        StageManager* stage = GameManager::StageManager();
        const GameConfig* config = GameManager::GameConfig();
        if (!stage || !config || !config->levelContainerAsset) return Fail(1, "the stage was not set up");
        replay_ = ReplayProgress();
        replay_.report.stage = static_cast<int>(std::min<uint32_t>(playback.Replay().stage, INT_MAX));
        replay_.report.level = config->levelContainerAsset->CurrentLevel();
        replay_.report.section = config->levelContainerAsset->CurrentLevelSectionsIndex();
        stage->OnLevelEndEvent.AddListener([this](bool isVictory) {
            if (replay_.ended) return;
            replay_.ended = true;
            replay_.report.result = isVictory ? Outcome::Win : Outcome::Fail;
            Record(replay_.report, replay_.startFrame, replay_.startTime);
        });
        return true;
    }

    void AfterReplayStep() {
        StageManager* stage = GameManager::StageManager();
        if (!replay_.started && stage && stage->IsGameplayStarted()) {
            replay_.started = true;
            replay_.startFrame = world_.Time().frameCount;
            replay_.startTime = world_.Time().time;
        }
    }

    bool ReplayEnded() const { return replay_.ended; }

    bool FinishReplay(const MatchPlayback& playback, const std::string& file) {
        if (!replay_.ended || !playback.Finished()) {
            err_ << "throng: " << file << ": the match " << (replay_.ended ? "ended" : "had not ended")
                 << " after " << playback.FramesPlayed() << " of its " << playback.Replay().Frames()
                 << " recorded frames: this build plays it otherwise than the one that recorded it\n";
            return false;
        }
        Print(replay_.report, false);
        return true;
    }

private:
    void Step() {
        if (recorder_) recorder_->BeforeStep(world_);
        driver_.Frames(1);
        if (recorder_) recorder_->AfterStep();
    }

    // Simulated frames a screen may take before the run gives up on it (two minutes at 60 fps).
    static constexpr int kScreenFrameLimit = 7200;

    // The match as it stands: kills, place and power are read before the scene goes.
    void Record(StageReport& r, uint64_t startFrame, double startTime) {
        r.frames = world_.Time().frameCount - startFrame;
        r.seconds = Round(world_.Time().time - startTime, 3);
        if (StageProgressManager* registry = GameManager::StageProgressManager()) {
            r.kills = registry->KilledEnemiesByPlayer();
            r.neutrals = registry->AddedNeutralsToPlayer();
            r.place = registry->GetPlayerPlace() + 1;
            Player* player = registry->Player();
            r.power = player ? player->CurrentPower() : 0;
            const std::vector<Enemy*> bots = registry->GetSortedEnemiesByPower();
            r.botPower = bots.empty() ? 0 : bots.front()->CurrentPower();
        }
        if (shop_) {
            r.upgradeSpeed = ReadUpgradeLevel(*shop_->speed.level);
            r.upgradeRadius = ReadUpgradeLevel(*shop_->radius.level);
            r.upgradeStart = ReadUpgradeLevel(*shop_->start.level);
        }
        PlayerAccount* account = GameManager::PlayerAccount();
        moneyAtEnd_ = account ? account->Money().CurrentAmount() : 0;
        if (stateHash_) {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(engine::StateHash(world_)));
            r.stateHash = hex;
        }
    }

    // Without the results screens' part (a replay ends at the level end), the line leaves out what
    // they decide.
    void Print(const StageReport& r, bool afterResults) {
        nlohmann::ordered_json line;
        line["stage"] = r.stage;
        line["level"] = r.level;
        line["section"] = r.section;
        line["result"] = r.result == Outcome::Win ? "win" : (r.result == Outcome::Fail ? "fail" : "timeout");
        line["seconds"] = r.seconds;
        line["frames"] = r.frames;
        line["kills"] = r.kills;
        line["place"] = r.place;
        line["neutrals"] = r.neutrals;
        line["power"] = r.power;
        line["bot_power"] = r.botPower;
        if (afterResults) {
            line["rating"] = r.rating;
            line["money"] = r.money;
            line["reward"] = r.reward;
        }
        line["upgrades"] = {
            {"speed", r.upgradeSpeed}, {"radius", r.upgradeRadius}, {"start", r.upgradeStart}};
        if (!r.stateHash.empty()) line["state"] = r.stateHash;
        out_ << line.dump() << "\n";
        out_.flush();
    }

    bool Fail(int stageNumber, const std::string& why) {
        err_ << "throng: stage " << stageNumber << ": " << why << "\n";
        return false;
    }

    engine::World& world_;
    engine::FixedStepDriver driver_;
    Autopilot autopilot_;
    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<const ShopData> shop_;  // the upgrade levels the stage lines report
    bool stateHash_ = false;
    MatchRecorder* recorder_ = nullptr;
    ReplayArchive* archive_ = nullptr;
    int wins_ = 0;
    int64_t moneyAtEnd_ = 0;
    int64_t moneyEarned_ = 0;
    bool anyTimeout_ = false;
    std::map<int, std::pair<int, int>> sections_;
    struct ReplayProgress {
        StageReport report;
        uint64_t startFrame = 0;
        double startTime = 0;
        bool started = false, ended = false;
    } replay_;
    std::map<int, std::pair<int, int>> bands_;
};

// --record: the run's last match to its end; false with the reason on err.
bool WriteRecording(const std::string& file, const MatchRecorder& recorder, std::ostream& err) {
    if (!recorder.HasMatch()) {
        err << "throng: --record: no match was played to its end; nothing written to " << file << "\n";
        return false;
    }
    if (!engine::WriteReplayFile(file, engine::EncodeReplay(recorder.LastMatch()))) {
        err << "throng: --record: could not write " << file << "\n";
        return false;
    }
    return true;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int RunHeadlessStages(const AppOptions& options, std::ostream& out, std::ostream& err) {
    const ForcedResult forced = options.forcedResult;
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());  // no browser here
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());      // nor a motor
    if (options.stages < 0) {
        err << "throng: --stages needs a number of stages of 0 or more\n";
        return 2;
    }

    // The same start-up as the window: data, storage, services, scenes.
    AppOptions sessionOptions = options;
    sessionOptions.headless = true;
    std::unique_ptr<GameSession> session = GameSession::Load(sessionOptions, err);
    if (!session) return engine::kDataErrorExitCode;
    engine::World world;
    world.SetDrawn(false);
    // The screen the camera projects onto (bots hide off it): portrait 1080 x 1920 unless --size.
    if (options.sizeGiven) world.SetScreenSize(options.width, options.height);
    // Every match is recorded: the last one and the won ones are kept in the data directory.
    MatchRecorder recorder;
    uint32_t stagesBuilt = 0;
    session->SetStageStart([&](engine::World& w) {
        const uint64_t seed = ReseedForMatch();
        recorder.Begin(w, seed, session->DataDigest(), ++stagesBuilt);
    });
    if (!session->Start(world, err)) return engine::kDataErrorExitCode;
    ReplayArchive archive(session->DataDir());

    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    auto lastProgress = wallStart;
    auto wallSeconds = [&] { return std::chrono::duration<double>(Clock::now() - wallStart).count(); };

    HeadlessStages stages(world, out, err, options.seed.value_or(1), session->Data().mainScene.shop,
                          options.stateHash, &recorder, &archive);
    for (int k = 1; k <= options.stages; ++k) {
        if (!stages.PlayStage(k, forced)) return 1;
        // Progress for long runs, at most every two seconds.
        const auto now = Clock::now();
        if (now - wallStart > std::chrono::seconds(3) && now - lastProgress > std::chrono::seconds(2)) {
            lastProgress = now;
            err << "throng: " << k << "/" << options.stages << " stages, " << stages.Wins() << " won, "
                << static_cast<long long>(world.Time().time) << " simulated seconds\n";
        }
    }

    // Win rates per level section and per band of levels, for balancing; stdout keeps only the
    // JSON lines.
    if (forced == ForcedResult::None) {
        auto rate = [&err](const std::string& what, std::pair<int, int> r) {
            err << "throng: " << what << ": " << r.second << "/" << r.first << " won ("
                << static_cast<int>(std::lround(100.0 * r.second / r.first)) << "%)\n";
        };
        for (const auto& [section, result] : stages.SectionResults())
            rate("section " + std::to_string(section), result);
        for (const auto& [band, result] : stages.LevelBandResults()) {
            // Wide enough for the top band, whose last level would lie past INT_MAX.
            const long long first = static_cast<long long>(band) * HeadlessStages::kLevelBand + 1;
            const long long last = std::min<long long>(first + HeadlessStages::kLevelBand - 1, INT_MAX);
            rate("levels " + std::to_string(first) + "-" + std::to_string(last), result);
        }
    }

    const double wall = wallSeconds();
    const double sim = world.Time().time;
    nlohmann::ordered_json summary;
    summary["stages"] = options.stages;
    summary["wins"] = stages.Wins();
    summary["money_earned"] = stages.MoneyEarned();
    summary["sim_seconds"] = Round(sim, 3);
    summary["wall_seconds"] = Round(wall, 3);
    summary["speedup"] = wall > 0 ? Round(sim / wall, 1) : 0.0;
    summary["peak_rss_mb"] = Round(PeakRssMegabytes(), 1);
    out << summary.dump() << "\n";
    out.flush();
    if (!options.record.empty() && !WriteRecording(options.record, recorder, err)) return 1;
    return stages.AnyTimeout() ? 1 : 0;
}

namespace {

// The replay's file read and checked; the one-line reason on err when it is not one to play.
bool LoadReplay(const std::string& file, engine::Replay& replay, std::ostream& err) {
    std::string bytes;
    engine::ReplayError e = engine::ReadReplayBytes(file, bytes);
    if (e == engine::ReplayError::None) e = engine::DecodeReplay(bytes, replay);
    if (e == engine::ReplayError::None) {
        // Sound framing with contents no recording makes: damaged all the same.
        const std::string* stored = replay.State(kReplayStorageState);
        engine::MemoryStorage check;
        const auto side = [](uint32_t v) {
            return v >= engine::kMinReplayScreen && v <= engine::kMaxReplayScreen;
        };
        const bool screenOk = side(replay.screenWidth) && side(replay.screenHeight);
        const std::string* ads = replay.State(kReplayAdsState);
        AdNetwork network{AdNetworkSettings()};
        HostTraits host;
        if (!stored || !screenOk || !ReadHostTraits(replay, host) ||
            !engine::RestoreStorage(*stored, check.Settings(), check.Save()) ||
            (ads && !network.LoadState(*ads)))
            e = engine::ReplayError::Damaged;
    }
    if (e == engine::ReplayError::None) return true;
    err << "throng: " << file << ": " << engine::Describe(e) << "\n";
    return false;
}

// Of a replay LoadReplay accepted.
HostTraits RecordedTraits(const engine::Replay& replay) {
    HostTraits host;
    ReadHostTraits(replay, host);
    return host;
}

}  // namespace

int RunHeadlessReplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
    engine::Replay replay;
    if (!LoadReplay(options.replay, replay, err)) return 2;

    AppOptions sessionOptions = options;
    sessionOptions.headless = true;
    std::unique_ptr<GameSession> session = GameSession::Load(sessionOptions, err);
    if (!session) return engine::kDataErrorExitCode;
    if (session->DataDigest() != replay.dataDigest) {
        err << "throng: " << options.replay
            << ": made with other game data (data/ is not the one it was recorded with)\n";
        return 2;
    }
    session->UseStoredValues(*replay.State(kReplayStorageState));
    session->UseTraits(RecordedTraits(replay));
    const int width = static_cast<int>(replay.screenWidth), height = static_cast<int>(replay.screenHeight);
    MatchPlayback playback(std::move(replay));
    // A later stage than the process's first is built beside the objects the first one left to
    // last the whole session: a scene is built first to leave them, then the stage itself.
    const int builds = playback.Replay().stage > 1 ? 2 : 1;
    int built = 0;
    bool begun = false;
    session->SetStageStart([&](engine::World& w) {
        if (++built == builds) begun = playback.Begin(w);
    });
    engine::World world;
    world.SetDrawn(false);
    world.SetScreenSize(width, height);
    if (!session->Start(world, err)) return engine::kDataErrorExitCode;
    if (builds > 1) world.LoadSceneImmediate(StageManager::kMainSceneName);
    if (!begun) {
        err << "throng: " << options.replay << ": " << engine::Describe(engine::ReplayError::Damaged) << "\n";
        return 2;
    }
    HeadlessStages stages(world, out, err, 1, session->Data().mainScene.shop, options.stateHash);
    return stages.PlayReplay(playback, options.replay) ? 0 : 1;
}

struct ReplayViewer::Parts {
    std::string file;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<MatchPlayback> playback;
    std::unique_ptr<HeadlessStages> stages;
    int builds = 1, built = 0;
    bool begun = false, armed = false, finished = false;
    int exitCode = 0;
    bool stateHash = false;
};

ReplayViewer::ReplayViewer() : parts_(std::make_unique<Parts>()) {}
ReplayViewer::~ReplayViewer() = default;

std::unique_ptr<ReplayViewer> ReplayViewer::Load(const AppOptions& options, std::ostream& err,
                                                 int& exitCode) {
    engine::Replay replay;
    exitCode = 2;
    if (!LoadReplay(options.replay, replay, err)) return nullptr;
    std::unique_ptr<ReplayViewer> viewer(new ReplayViewer());
    Parts& p = *viewer->parts_;
    p.file = options.replay;
    p.stateHash = options.stateHash;
    // The services as the recording's host had them (HostTraits; headless when it was).
    AppOptions sessionOptions = options;
    sessionOptions.headless = true;
    p.session = GameSession::Load(sessionOptions, err);
    if (!p.session) {
        exitCode = engine::kDataErrorExitCode;
        return nullptr;
    }
    if (p.session->DataDigest() != replay.dataDigest) {
        err << "throng: " << options.replay
            << ": made with other game data (data/ is not the one it was recorded with)\n";
        return nullptr;
    }
    // Played from a copy of the recorded values in memory: the save is never opened.
    p.session->UseStoredValues(*replay.State(kReplayStorageState));
    p.session->UseTraits(RecordedTraits(replay));
    viewer->width_ = static_cast<int>(replay.screenWidth);
    viewer->height_ = static_cast<int>(replay.screenHeight);
    p.playback = std::make_unique<MatchPlayback>(std::move(replay));
    p.builds = p.playback->Replay().stage > 1 ? 2 : 1;
    Parts* parts = &p;
    p.session->SetStageStart([parts](engine::World& w) {
        if (++parts->built == parts->builds) parts->begun = parts->playback->Begin(w);
    });
    exitCode = 0;
    return viewer;
}

bool ReplayViewer::Start(engine::World& world, std::ostream& out, std::ostream& err) {
    Parts& p = *parts_;
    if (!p.session->Start(world, err)) {
        p.exitCode = engine::kDataErrorExitCode;
        return false;
    }
    if (p.builds > 1) world.LoadSceneImmediate(StageManager::kMainSceneName);
    if (!p.begun) {
        err << "throng: " << p.file << ": " << engine::Describe(engine::ReplayError::Damaged) << "\n";
        p.exitCode = 2;
        return false;
    }
    p.stages =
        std::make_unique<HeadlessStages>(world, out, err, 1, p.session->Data().mainScene.shop, p.stateHash);
    p.armed = p.stages->ArmReplay(*p.playback);
    if (!p.armed) p.exitCode = 1;
    return p.armed;
}

void ReplayViewer::BeforeStep(engine::World& world) {
    Parts& p = *parts_;
    if (!p.armed || p.finished) return;
    p.stages->AfterReplayStep();  // of the step before this one
    if (p.stages->ReplayEnded() || !p.playback->BeforeStep(world)) {
        p.finished = true;
        if (!p.stages->FinishReplay(*p.playback, p.file)) p.exitCode = 1;
    }
}

bool ReplayViewer::Finished() const {
    return parts_->finished;
}

int ReplayViewer::ExitCode() const {
    const Parts& p = *parts_;
    if (p.exitCode == 0 && p.armed && !p.finished) {
        // Stopped before the match's end: no stage line, and nothing went wrong.
        return 0;
    }
    return p.exitCode;
}
