/*
 * Sets up a run in two steps: Load reads the authored data, and Start chooses the storage, then
 * brings up language, accessibility, services and scenes, and loads the first scene. The order in
 * Start matters, since language and accessibility read their settings from the storage. The
 * setters only fill fields that Start or a later scene build reads, so a snapshot or traits given
 * after Start come too late for its choices. started_ tells the destructor whether there is
 * anything to shut down.
 */
#include "app/game_session.h"

#include "app/match_replay.h"

#include <filesystem>

#include "content/cheat_scene.h"
#include "engine/accessibility.h"
#include "engine/data_dir.h"
#include "engine/data_error.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/random.h"
#include "engine/replay.h"
#include "engine/storage.h"
#include "engine/storage_snapshot.h"
#include "frame/game_manager.h"
#include "frame/render_scale_manager.h"
#include "frame/stage_manager.h"
#include "services/ad_network_settings_loader.h"
#include "services/services.h"

std::unique_ptr<GameSession> GameSession::Load(const AppOptions& options, std::ostream& err) {
    if (options.seed) engine::Rng().Seed(*options.seed);
    std::unique_ptr<GameSession> s(new GameSession());
    s->options_ = options;
    try {
        const std::string assetsDir = LocateAssets();
        engine::Assets assets(assetsDir);
        s->dataDigest_ = engine::FolderDigest(assetsDir);
        s->data_ = LoadGameData(assets);
        s->adSettings_ = LoadAdNetworkSettings(assets);
        s->adSettings_.banner = LoadAdBannerCreative(assets);
        engine::SetTexts(s->data_->english);
        engine::InitLanguages(assets.Root(), s->data_->english);
    } catch (const engine::DataError& e) {
        // Only a DataError turns into a null result; other exceptions pass through to the caller.
        err << e.what() << "\n";
        return nullptr;
    }
    return s;
}

GameSession::~GameSession() {
    if (!started_) return;
    // Services go down before the storage closes, the reverse of the order in which Start brings
    // them up.
    Services::Shutdown();
    engine::Storage::Close();
}

HostTraits GameSession::Traits() const {
    if (traits_) return *traits_;
    HostTraits t;
    t.playerWatchesAds = !options_.headless && options_.screenshot.empty();
    // The corner gesture only where a person taps: never where the autopilot or a script does.
    t.cheatGesture = !options_.headless && options_.screenshot.empty() && !options_.demo;
    return t;
}

void GameSession::AddDeviceTuning(engine::World& world) {
    // Lives for the whole session, outside every scene.
    engine::GameObject& tuning = world.CreateObject("RenderScaleManager");
    world.DontDestroyOnLoad(tuning);
    tuning.AddComponent<RenderScaleManager>();
    if (Traits().cheatGesture) AddCheatGesture(world);
}

bool GameSession::Start(engine::World& world, std::ostream& err) {
    bool taken = false;
    if (snapshot_) {
        // A replay plays from its own copy of the stored values: the save is never opened.
        dataDir_ = engine::ResolveDataDir(options_.dataDir);
        // Must come before RestoreStorage, which writes into the stores that Settings() and Save()
        // return.
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        if (!engine::RestoreStorage(*snapshot_, engine::Storage::Settings(), engine::Storage::Save())) {
            err << "the replay's stored values do not parse\n";
            // started_ is still false here, so the destructor would not close this storage.
            engine::Storage::Close();
            return false;
        }
    } else {
        dataDir_ = OpenStorage(options_.dataDir, taken);
    }
    // Set before the steps that can still fail, so that after a false return below the destructor
    // still shuts down and closes the storage.
    started_ = true;
    if (taken) {
        const std::string save = (std::filesystem::path(dataDir_) / "save.db").string();
        // Two games on one save would each write over the other's progress.
        if (options_.headless) {
            engine::Log::Error("another game is using this save (" + save + "); not starting");
            return false;
        }
        engine::Log::Error("another game is using this save (" + save +
                           "); playing from a copy of it, changes will not be kept");
    }
    StartLanguage(options_.lang);
    engine::SetAccessibility(
        engine::LoadAccessibility(engine::Storage::Settings(), options_.reducedMotionDefault));
    ServicesOptions services;
    services.dataDir = dataDir_;
    // The other game holds analytics.db as well: this copy's events stay in memory, like its progress.
    services.filesUntouched = snapshot_.has_value() || taken;
    services.adsFill = options_.adsFill;
    // Asks Traits() rather than options_.headless: a replay run headless with recorded traits
    // where playerWatchesAds is true gets headless = false here, as on its recording host.
    services.headless = !Traits().playerWatchesAds;
    try {
        Services::Init(world, adSettings_, services);
    } catch (const engine::DataError& e) {
        err << e.what() << "\n";
        return false;
    }
    AddDeviceTuning(world);
    // stageStart_ is read at each build, not copied now, so a hook set later applies from the next
    // build on. The lambda holds this, so the session must outlive the scene builds.
    RegisterScenes(world, data_, [this](engine::World& w) {
        if (stageStart_)
            stageStart_(w);
        else
            ReseedForMatch();
    });
    world.LoadSceneImmediate(options_.cheats ? GameManager::kCheatSceneName : StageManager::kMainSceneName);
    return true;
}
