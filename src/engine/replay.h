// A recorded match: what the simulation consumed, frame by frame, and what it started from, so the
// same build plays it again to the last bit. The file is small by design (a three-minute match is a
// few kilobytes): the stick is one code per frame stored as runs, pointer taps are rare.
//
// Layout (all integers little-endian; "varint" is LEB128, unsigned):
//   "THRP"            4 bytes magic
//   version           u16 (kReplayVersion)
//   body length       u32
//   checksum          u32, FNV-1a of the body
//   body:
//     data digest     u64 (of the authored data the match ran on)
//     seed            varint (the game's random source at the stage's start)
//     screen w, h     varint, varint (pixels the camera projected onto)
//     stage           varint (the run's stage number)
//     clock           varint frame count, then f64 time, f64 unscaled time, f32 time scale,
//                     f32 delta, f32 unscaled delta (as raw bits)
//     frames          varint
//     states          varint count, then each: varint name length, name, varint size, bytes
//     stick runs      varint count, then each: zigzag varint change of the code from the
//                     previous run's (the first from 0), varint run length
//     input events    varint count, then each: varint frame delta, u8 kind, f32 x, f32 y
//                     (kinds: 0 press, 1 release, 2 move, 3 back key, 4 app paused, 5 app
//                     resumed, 6 screen resized to x by y pixels; x and y are 0 where unused)
// Anything that does not parse exactly to the end of the body is refused.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr uint16_t kReplayVersion = 1;
// The screens a replay may have been recorded on, in pixels a side.
inline constexpr float kMinReplayScreen = 64, kMaxReplayScreen = 16384;

// What reached the game between two frame steps, applied before the step of `frame`.
struct ReplayPointerEvent {
    // Move is recorded only where the game reads a pointer's position without a press or release
    // (a finger held from before the match); the stick itself is the per-frame code.
    enum class Kind : uint8_t { Down = 0, Up = 1, Move = 2, Back = 3, Pause = 4, Resume = 5, Screen = 6 };
    uint32_t frame = 0;  // from the first frame of the recording, 0-based
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // pixels from the bottom-left corner; Screen: the new width and height
    bool operator==(const ReplayPointerEvent&) const = default;
};

struct ReplayClock {
    uint64_t frameCount = 0;
    double time = 0, unscaledTime = 0;
    float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0;
    bool operator==(const ReplayClock&) const = default;
};

struct Replay {
    uint64_t dataDigest = 0;
    uint64_t seed = 0;
    uint32_t screenWidth = 0, screenHeight = 0;
    uint32_t stage = 0;
    ReplayClock clock;
    // Named opaque blocks of starting state (the saves, for one), written and read by their owners.
    std::vector<std::pair<std::string, std::string>> states;
    std::vector<uint16_t> stick;              // one code per frame
    std::vector<ReplayPointerEvent> pointer;  // by frame

    uint32_t Frames() const { return static_cast<uint32_t>(stick.size()); }
    const std::string* State(const std::string& name) const;
    bool operator==(const Replay&) const = default;
};

enum class ReplayError {
    None,
    Missing,         // no such file
    Directory,       // a folder, not a file
    Unreadable,      // the file could not be read, or is no regular file (a device, a pipe)
    TooLarge,        // far larger than any replay
    Empty,           // zero bytes
    NotAReplay,      // no replay magic: random bytes or some other file
    UnknownVersion,  // made by a newer (or unknown) build
    Truncated,       // shorter than its header says
    Damaged,         // checksum mismatch or a body that does not parse
};

// One short phrase for the message "<file>: <phrase>".
const char* Describe(ReplayError error);

std::string EncodeReplay(const Replay& replay);
ReplayError DecodeReplay(const std::string& bytes, Replay& out);

inline constexpr uint64_t kMaxReplayFileBytes = 16u << 20;

// The file's bytes, or the reason they could not be read (Missing, Directory, Unreadable,
// TooLarge).
ReplayError ReadReplayBytes(const std::string& path, std::string& out);
bool WriteReplayFile(const std::string& path, const std::string& bytes);

// URL-safe base64 without padding, for a link's fragment; false on any other character.
std::string ToBase64Url(const std::string& bytes);
bool FromBase64Url(const std::string& text, std::string& out);

// FNV-1a over the files under `dir` (relative path and contents, in path order): a replay made
// with other authored data is refused rather than played into nonsense. 0 when nothing is there.
// Models and translations other than English only dress the screen, so they are left out: a new
// skin look or a reworded line does not orphan every replay already shared.
uint64_t FolderDigest(const std::string& dir);
bool DigestSkips(const std::string& relativePath);

}  // namespace engine
