// The rate-us prompt: once per installation, at the results when the stored level is 4. The key is
// written when the prompt is shown, so it never comes back even without an answer. Four or five
// stars open the store page; every answer (a refusal is -1) goes to analytics.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Image;
}

class URateUs : public engine::Behaviour {
public:
    static constexpr const char* kRateUsWasShowedKey = "RateUsWasShowed";
    static constexpr int kShowAtLevel = 4;
    static constexpr float kCloseSeconds = 0.8f;

    static URateUs* Instance() { return instance_.Get(); }

    // Authored.
    engine::Ref<engine::GameObject> rootObj;  // the first child, when not set
    std::vector<engine::Ref<engine::Image>> starImages;
    engine::Color highlightStarColor{1, 0.8f, 0.1f, 1};
    std::string applicationId;

    bool isActivated = false;

    bool Show();
    void OnRateClick(int starNumber);
    void NoThanks();

protected:
    void Awake() override;

private:
    static bool WasShowed();
    engine::Task ProcessRateUs(int starNumber);

    static engine::Ref<URateUs> instance_;
};
