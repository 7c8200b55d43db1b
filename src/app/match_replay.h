// Recording a match and playing it again, for every host. A stage starts when its scene is built:
// the game's random source is reseeded there from a match seed (drawn from the source itself, so a
// run with --seed stays repeatable), and that is where a recording begins: the seed, the world's
// clock, the screen, every stored value and what of the host the world holds (HostTraits). From
// then on each frame adds what reached the game before it (presses and releases, the back key, the
// app paused or resumed, a new screen size, a held finger's position where the game reads it) and
// the stick code it gave the crowd, until the level ends.
//
// Playing back restores all of that (the stored values into memory only, so nothing the replay
// does is saved) and feeds the recorded frames instead of the player's touches.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_session.h"
#include "engine/math.h"
#include "engine/replay.h"

namespace engine {
class Input;
class World;
}  // namespace engine

// Draws the next match seed from the game's random source and reseeds the source with it.
uint64_t ReseedForMatch();

// Names of the replay's state blocks.
inline constexpr const char* kReplayStorageState = "storage";
inline constexpr const char* kReplayAdsState = "ads";
inline constexpr const char* kReplayCatalogueState = "catalogue";
inline constexpr const char* kReplayHostState = "host";  // absent: a headless run's traits

// The host's traits a replay was recorded with; false when its block is not one a recording writes.
bool ReadHostTraits(const engine::Replay& replay, HostTraits& out);

class MatchRecorder {
public:
    // The stage's scene is about to be built: a new recording (the previous one is dropped).
    void Begin(const engine::World& world, uint64_t seed, uint64_t dataDigest, uint32_t stage,
               HostTraits host = {});
    // Before each frame step: what reached the game for it.
    void BeforeStep(engine::World& world);
    // After each frame step: the stick code the frame gave the crowd. True when the level ended on
    // it: the recording is complete (LastMatch).
    bool AfterStep();

    bool Recording() const { return recording_; }
    // The last match recorded to its end (a stage that timed out is not one).
    bool HasMatch() const { return hasMatch_; }
    const engine::Replay& LastMatch() const { return last_; }

private:
    engine::Replay replay_;
    engine::Replay last_;
    bool recording_ = false;
    bool hasMatch_ = false;
    void RecordPointer(const engine::Input& input, uint32_t frame);
    void Add(uint32_t frame, engine::ReplayPointerEvent::Kind kind, float x = 0, float y = 0) {
        replay_.pointer.push_back({frame, kind, x, y});
    }
    engine::Vector2 lastDirection_{};
    engine::Vector2 position_{};  // the pointer's position as a playback has it
    int screenWidth_ = 0, screenHeight_ = 0;
    uint16_t lastCode_ = 0;
    bool inStep_ = false;
    bool skipAfterStep_ = false;
};

class MatchPlayback {
public:
    explicit MatchPlayback(engine::Replay replay) : replay_(std::move(replay)) {}
    ~MatchPlayback();
    MatchPlayback(const MatchPlayback&) = delete;
    MatchPlayback& operator=(const MatchPlayback&) = delete;

    const engine::Replay& Replay() const { return replay_; }
    // The stage's scene is about to be built: the recorded seed, clock and ad network. False when
    // the network's recorded state does not parse.
    bool Begin(engine::World& world);
    // Before each frame step: feeds the frame's presses and releases and its stick code; false when
    // every recorded frame has been played.
    bool BeforeStep(engine::World& world);
    uint32_t FramesPlayed() const { return frame_; }
    bool Finished() const { return frame_ >= replay_.Frames(); }

private:
    engine::Replay replay_;
    uint32_t frame_ = 0;
    size_t nextEvent_ = 0;
    uint16_t code_ = 0;
    bool begun_ = false;
};
