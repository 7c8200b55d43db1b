// The pause panel of the match: opened by its button, by Esc or the phone's back key, and whenever
// the application goes to the background (the panel is up when the player comes back). While it is
// open the time scale is 0, so the match stands still while UI motion in unscaled time runs on.
// It offers resume, sound on/off and vibration on/off (stored settings, read by the players of
// sound and vibration), the language, the accessibility settings (text size, colour vision,
// reduced motion; see engine/accessibility.h) and quit to the start screen, which reloads the main
// scene without the level counting as lost. Each setting is stored at once and takes effect at
// once, except a new language, which this panel shows at once and the other screens from the next
// one they build.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "frame/haptics_player.h"

class UPause : public engine::Behaviour {
public:
    static constexpr const char* kSoundKey = "IsSoundOn";  // int 1 / 0, missing reads as on
    static constexpr const char* kVibrationKey = HapticsPlayer::kVibrationOnKey;  // read by HapticsPlayer

    static bool IsSoundOn();
    static bool IsVibrationOn();

    engine::Ref<engine::GameObject> panelObj;  // the panel, shown while paused
    engine::Ref<engine::GameObject> pauseButtonObj;
    engine::Ref<engine::GameObject> cardObj;  // where the settings rows go
    engine::Ref<engine::Image> soundIcon;
    engine::Ref<engine::Image> vibrationIcon;
    engine::Ref<engine::Label> soundText;
    engine::Ref<engine::Label> vibrationText;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> resumeText;
    engine::Ref<engine::Label> languageText;
    engine::Ref<engine::Label> textSizeText;
    engine::Ref<engine::Label> colorVisionText;
    engine::Ref<engine::Label> motionText;
    engine::Ref<engine::Label> quitText;

    bool IsOpen() const { return open_; }
    // Adds the settings rows to the card once (opening the panel does it).
    void EnsureSettingsRows();
    void Open();
    void Resume();
    void ToggleSound();
    void ToggleVibration();
    void NextLanguage();
    void NextTextSize();
    void ToggleColorVision();
    void ToggleReducedMotion();
    void QuitToStart();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool CanOpen() const;
    void Refresh();
    static std::string LanguageName();

    bool open_ = false;
    bool settingsRows_ = false;
    float resumeScale_ = 1;
};
