// Adapts the resolution of the 3D scene to the frame rate the window measures, in steps: level 1
// is the coarsest, kMaxLevel full resolution. The level is stored ("renderScaleLevel"; a stored 0,
// or none, is taken as level 4), so a slow phone starts where it left off. Off, at full
// resolution, unless "IsEnabledRenderScale" reads true.
//
// Frame times come in one by one (the window reports them; frames while the game is paused in
// the background are left out); every kWindowFrames frames their mean decides: slower than
// kSlowFrameSeconds steps down at once, faster than kFastFrameSeconds for kFastWindowsToStepUp
// windows in a row steps back up. The slow side is quick so a struggling device recovers within a
// second; the fast side is patient so the level does not flicker.
#pragma once

#include <array>

#include "engine/behaviour.h"

class RenderScaleManager : public engine::Behaviour {
public:
    static constexpr const char* kLevelKey = "renderScaleLevel";
    static constexpr int kStoredZeroLevel = 4;
    static constexpr int kMaxLevel = 4;
    static constexpr std::array<float, kMaxLevel + 1> kScales{1.0f, 0.5f, 0.65f, 0.8f, 1.0f};  // [0] unused
    static constexpr int kWindowFrames = 60;
    static constexpr float kSlowFrameSeconds = 1.0f / 40;
    static constexpr float kFastFrameSeconds = 1.0f / 55;
    static constexpr int kFastWindowsToStepUp = 3;
    // Longer frames are hitches (loading, a dragged window), not the device's pace: not counted.
    static constexpr float kLongestCountedFrame = 0.25f;

    bool IsActive() const { return active_; }
    int Level() const { return level_; }
    float Scale() const;

    // One measured frame.
    void OnFrameTime(float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;
    // Hidden, the window sleeps between frames: that says nothing about the device.
    void OnApplicationPause(bool paused) override;

private:
    void SetLevel(int level);

    bool active_ = false;
    bool paused_ = false;
    int level_ = kStoredZeroLevel;
    int frames_ = 0;
    float sum_ = 0;
    int fastWindows_ = 0;
};
