#include "app/match_replay.h"

#include "arena/floating_joystick.h"
#include "arena/joystick_code.h"
#include "arena/stage_progress_manager.h"
#include "engine/byte_codec.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/storage.h"
#include "engine/storage_snapshot.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/levels_container.h"
#include "frame/stage_manager.h"
#include "services/ad_network.h"
#include "services/services.h"

namespace {
LevelsContainer* Catalogue() {
    const GameConfig* config = GameManager::GameConfig();
    return config ? config->levelContainerAsset.get() : nullptr;
}
}  // namespace

bool ReadHostTraits(const engine::Replay& replay, HostTraits& out) {
    out = HostTraits();
    const std::string* block = replay.State(kReplayHostState);
    if (!block) return true;
    if (block->size() != 1 || (static_cast<unsigned char>((*block)[0]) & ~3u) != 0) return false;
    out.playerWatchesAds = ((*block)[0] & 1) != 0;
    out.cheatGesture = ((*block)[0] & 2) != 0;
    return true;
}

uint64_t ReseedForMatch() {
    const uint64_t high = engine::Rng().NextU32();
    const uint64_t seed = (high << 32) | engine::Rng().NextU32();
    engine::Rng().Seed(seed);
    return seed;
}

void MatchRecorder::Begin(const engine::World& world, uint64_t seed, uint64_t dataDigest, uint32_t stage,
                          HostTraits host) {
    replay_ = engine::Replay();
    replay_.dataDigest = dataDigest;
    replay_.seed = seed;
    replay_.screenWidth = static_cast<uint32_t>(world.ScreenWidth());
    replay_.screenHeight = static_cast<uint32_t>(world.ScreenHeight());
    replay_.stage = stage;
    const engine::TimeState& t = world.Time();
    replay_.clock = {t.frameCount, t.time, t.unscaledTime, t.timeScale, t.deltaTime, t.unscaledDeltaTime};
    replay_.states.emplace_back(
        kReplayStorageState, engine::SnapshotStorage(engine::Storage::Settings(), engine::Storage::Save()));
    if (const LevelsContainer* catalogue = Catalogue(); catalogue && catalogue->UpdatedForLevel() >= 0) {
        engine::ByteWriter w;
        w.Varint(static_cast<uint64_t>(catalogue->UpdatedForLevel()));
        replay_.states.emplace_back(kReplayCatalogueState, w.bytes);
    }
    if (const AdNetwork* network = Services::Network())
        replay_.states.emplace_back(kReplayAdsState, network->SaveState());
    // A headless run's replay goes without: its bytes stay as they were before hosts differed.
    if (!(host == HostTraits()))
        replay_.states.emplace_back(
            kReplayHostState,
            std::string(1, static_cast<char>((host.playerWatchesAds ? 1 : 0) | (host.cheatGesture ? 2 : 0))));
    screenWidth_ = world.ScreenWidth();
    screenHeight_ = world.ScreenHeight();
    position_ = {};  // a playback's world has had no pointer yet
    // About 40 minutes of frames reserved at once: no allocation while a frame is recorded.
    replay_.stick.reserve(1 << 17);
    recording_ = true;
    // Built at the end of a frame the recorder is wrapped around: that frame was the last stage's.
    skipAfterStep_ = inStep_;
}

void MatchRecorder::BeforeStep(engine::World& world) {
    inStep_ = true;
    if (!recording_) return;
    using Kind = engine::ReplayPointerEvent::Kind;
    const auto frame = static_cast<uint32_t>(replay_.stick.size());
    for (bool paused : world.PendingApplicationPauses()) Add(frame, paused ? Kind::Pause : Kind::Resume);
    if (world.ScreenWidth() != screenWidth_ || world.ScreenHeight() != screenHeight_) {
        screenWidth_ = world.ScreenWidth();
        screenHeight_ = world.ScreenHeight();
        Add(frame, Kind::Screen, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    }
    RecordPointer(world.GetInput(), frame);
    if (world.GetInput().PendingKeyDown(engine::Key::Escape)) Add(frame, Kind::Back);
}

void MatchRecorder::RecordPointer(const engine::Input& input, uint32_t frame) {
    using Kind = engine::ReplayPointerEvent::Kind;
    const engine::Vector2 now = input.PointerPosition();
    const std::vector<engine::Input::PointerEdge>& edges = input.PendingPointerEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        // The frame reads the position the pointer has at its step, which a move after the last
        // press or release may have changed.
        const engine::Vector2 p = i + 1 == edges.size() ? now : edges[i].position;
        Add(frame, edges[i].down ? Kind::Down : Kind::Up, p.x, p.y);
    }
    if (!edges.empty()) {
        position_ = now;
        return;
    }
    // A finger held without the joystick following it is read where it is (the joystick picks it
    // up there); while the joystick follows, the stick code is all the frame needs.
    const StageProgressManager* registry = GameManager::StageProgressManager();
    const bool following = registry && registry->JoystickDragging();
    if (input.PendingPointerHeld() && !following && !(now == position_)) {
        Add(frame, Kind::Move, now.x, now.y);
        position_ = now;
    }
}

bool MatchRecorder::AfterStep() {
    inStep_ = false;
    if (skipAfterStep_) {
        skipAfterStep_ = false;
        return false;
    }
    if (!recording_) return false;
    StageProgressManager* registry = GameManager::StageProgressManager();
    const engine::Vector2 direction = registry ? registry->JoystickDirection() : engine::Vector2{};
    // The stick holds still for frames at a time: encode only a change.
    if (!(direction == lastDirection_)) {
        lastDirection_ = direction;
        lastCode_ = joystick_code::Encode(direction);
    }
    replay_.stick.push_back(lastCode_);
    // The frame that ended the level is the recording's last.
    StageManager* stage = GameManager::StageManager();
    if (stage && stage->isLevelEnded()) {
        recording_ = false;
        last_ = std::move(replay_);
        replay_ = engine::Replay();
        hasMatch_ = true;
        return true;
    }
    return false;
}

MatchPlayback::~MatchPlayback() {
    if (begun_) FloatingJoystick::SetReplayedCode(nullptr);
}

bool MatchPlayback::Begin(engine::World& world) {
    const std::string* ads = replay_.State(kReplayAdsState);
    AdNetwork* network = Services::Network();
    if (ads && network && !network->LoadState(*ads)) return false;
    // The level catalogue as the recording's scene was built with it (the section's look).
    if (const std::string* catalogue = replay_.State(kReplayCatalogueState)) {
        engine::ByteReader r(catalogue->data(), catalogue->size());
        const uint64_t level = r.Varint();
        if (!r.Ok() || !r.AtEnd() || level > INT32_MAX) return false;
        if (LevelsContainer* levels = Catalogue()) levels->UpdateLevelData(static_cast<int>(level));
    }
    engine::Rng().Seed(replay_.seed);
    engine::TimeState& t = world.Time();
    t.frameCount = replay_.clock.frameCount;
    t.time = replay_.clock.time;
    t.unscaledTime = replay_.clock.unscaledTime;
    t.timeScale = replay_.clock.timeScale;
    t.deltaTime = replay_.clock.deltaTime;
    t.unscaledDeltaTime = replay_.clock.unscaledDeltaTime;
    frame_ = 0;
    nextEvent_ = 0;
    code_ = joystick_code::kRest;
    FloatingJoystick::SetReplayedCode(&code_);
    begun_ = true;
    return true;
}

bool MatchPlayback::BeforeStep(engine::World& world) {
    if (!begun_ || Finished()) return false;
    engine::Input& input = world.GetInput();
    using Kind = engine::ReplayPointerEvent::Kind;
    for (; nextEvent_ < replay_.pointer.size() && replay_.pointer[nextEvent_].frame == frame_; ++nextEvent_) {
        const engine::ReplayPointerEvent& e = replay_.pointer[nextEvent_];
        switch (e.kind) {
            case Kind::Down:
                input.PointerDown({e.x, e.y});
                break;
            case Kind::Up:
                input.PointerUp({e.x, e.y});
                break;
            case Kind::Move:
                input.PointerMove({e.x, e.y});
                break;
            case Kind::Back:
                input.KeyDown(engine::Key::Escape);
                input.KeyUp(engine::Key::Escape);
                break;
            case Kind::Pause:
            case Kind::Resume:
                world.SetApplicationPaused(e.kind == Kind::Pause);
                break;
            case Kind::Screen:  // whole pixels in range: the decoder checked
                world.SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
                break;
        }
    }
    code_ = replay_.stick[frame_];
    ++frame_;
    return true;
}
