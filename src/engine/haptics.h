// Vibration: the platform's job. The browser host installs one that asks the page
// (navigator.vibrate), the desktop window one that does nothing (a desktop has no motor), headless
// runs and tests a recorder. Nothing installed: pulses are dropped quietly.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    // One pulse of about this many milliseconds (already checked to be in range).
    virtual void Vibrate(int milliseconds) = 0;
};

// Keeps the pulses it was asked for.
class RecordingHaptics : public Haptics {
public:
    void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
    std::vector<int> pulses;
};

// For hosts without a vibration motor.
class NoHaptics : public Haptics {
public:
    void Vibrate(int) override {}
};

// Process-wide; null uninstalls.
void InstallHaptics(std::unique_ptr<Haptics> haptics);
Haptics* InstalledHaptics();

// The longest pulse handed on; longer requests are cut to it (a stuck buzz is worse than a short one).
inline constexpr int kMaxVibrationMs = 1000;
// A pulse through the installed haptics; zero or negative lengths do nothing.
void Vibrate(int milliseconds);

}  // namespace engine
