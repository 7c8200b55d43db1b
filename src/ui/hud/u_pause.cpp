#include "ui/hud/u_pause.h"

#include "engine/accessibility.h"
#include "engine/input.h"
#include "engine/languages.h"
#include "engine/storage.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/pause_panel_builder.h"

namespace {

bool ReadFlag(const char* key) {
    // Anything but a stored 0 is on: a missing or damaged value must not silence the game.
    const std::optional<int> v = engine::Storage::Settings().GetInt(key);
    return !v || *v != 0;
}

}  // namespace

bool UPause::IsSoundOn() {
    return ReadFlag(kSoundKey);
}
bool UPause::IsVibrationOn() {
    return HapticsPlayer::IsVibrationOn();
}

void UPause::Awake() {
    if (engine::GameObject* panel = panelObj.Get()) panel->SetActive(false);
    Refresh();
}

bool UPause::CanOpen() const {
    // Once the level has ended the results take over; there is nothing left to pause.
    const StageManager* stage = GameManager::StageManager();
    return stage && !stage->isLevelEnded();
}

void UPause::Open() {
    if (open_ || !CanOpen()) return;
    open_ = true;
    resumeScale_ = GetWorld().Time().timeScale > 0 ? GetWorld().Time().timeScale : 1.0f;
    GetWorld().Time().timeScale = 0;
    if (StageManager* stage = GameManager::StageManager()) stage->PauseGame(true);
    EnsureSettingsRows();
    Refresh();
    if (engine::GameObject* panel = panelObj.Get()) panel->SetActive(true);
    if (engine::GameObject* button = pauseButtonObj.Get()) button->SetActive(false);
}

void UPause::EnsureSettingsRows() {
    engine::GameObject* card = cardObj.Get();
    if (settingsRows_ || !card) return;
    settingsRows_ = true;
    BuildPauseSettingsRows(GetWorld(), *card, *this);
    Refresh();
}

void UPause::Resume() {
    if (!open_) return;
    open_ = false;
    GetWorld().Time().timeScale = resumeScale_;
    if (StageManager* stage = GameManager::StageManager()) stage->PauseGame(false);
    if (engine::GameObject* panel = panelObj.Get()) panel->SetActive(false);
}

void UPause::ToggleSound() {
    engine::Storage::Settings().SetInt(kSoundKey, IsSoundOn() ? 0 : 1);
    Refresh();
}

void UPause::ToggleVibration() {
    engine::Storage::Settings().SetInt(kVibrationKey, IsVibrationOn() ? 0 : 1);
    Refresh();
}

void UPause::NextLanguage() {
    const auto& languages = engine::Languages();
    const std::string current = engine::Texts().Code();
    size_t next = 0;
    for (size_t i = 0; i < languages.size(); ++i)
        if (current == languages[i].code) next = (i + 1) % languages.size();
    const std::string code = engine::UseLanguage(languages[next].code, "the picked language");
    engine::Storage::Settings().SetString(engine::kLanguageSettingKey, code);
    // Every screen built so far speaks the new language at once, not only when next built.
    engine::RefreshTexts(GetWorld());
    Refresh();
}

void UPause::NextTextSize() {
    engine::AccessibilityOptions o = engine::Accessibility();
    o.textSizePercent = engine::NextTextSize(o.textSizePercent);
    engine::SetAccessibility(o);
    engine::SaveAccessibility(engine::Storage::Settings(), o);
    Refresh();
}

void UPause::ToggleColorVision() {
    engine::AccessibilityOptions o = engine::Accessibility();
    o.colorVision = !o.colorVision;
    engine::SetAccessibility(o);
    engine::SaveAccessibility(engine::Storage::Settings(), o);
    Refresh();
}

void UPause::ToggleReducedMotion() {
    engine::AccessibilityOptions o = engine::Accessibility();
    o.reducedMotion = !o.reducedMotion;
    engine::SetAccessibility(o);
    engine::SaveAccessibility(engine::Storage::Settings(), o);
    Refresh();
}

void UPause::QuitToStart() {
    Resume();
    // A reload of the stage as it is: no result was set, so it is neither a win nor a loss.
    if (StageManager* stage = GameManager::StageManager()) stage->LoadMainScene();
}

void UPause::Refresh() {
    const bool sound = IsSoundOn(), vibration = IsVibrationOn();
    if (engine::Image* i = soundIcon.Get())
        i->sprite = sound ? hud_sprites::kSoundOn : hud_sprites::kSoundOff;
    if (engine::Image* i = vibrationIcon.Get())
        i->sprite = vibration ? hud_sprites::kVibration : hud_sprites::kVibrationOff;
    const engine::AccessibilityOptions& a = engine::Accessibility();
    auto set = [](engine::Ref<engine::Label>& label, std::string text) {
        if (engine::Label* l = label.Get()) l->text = std::move(text);
    };
    set(titleText, engine::Tr("pause.title"));
    set(resumeText, engine::Tr("pause.resume"));
    set(soundText, engine::Tr(sound ? "pause.sound_on" : "pause.sound_off"));
    set(vibrationText, engine::Tr(vibration ? "pause.vibration_on" : "pause.vibration_off"));
    set(languageText, engine::Tr("pause.language", {{"language", LanguageName()}}));
    set(textSizeText, engine::Tr("pause.text_size", {{"percent", std::to_string(a.textSizePercent)}}));
    set(colorVisionText, engine::Tr(a.colorVision ? "pause.color_vision_on" : "pause.color_vision_off"));
    set(motionText, engine::Tr(a.reducedMotion ? "pause.reduced_motion_on" : "pause.reduced_motion_off"));
    set(quitText, engine::Tr("pause.quit"));
}

std::string UPause::LanguageName() {
    for (const engine::LanguageInfo& l : engine::Languages())
        if (engine::Texts().Code() == l.code) return l.name;
    return engine::Texts().Code();
}

void UPause::Update() {
    // The pause button belongs to the running match only.
    const StageManager* stage = GameManager::StageManager();
    const bool button = !open_ && stage && stage->IsGameplayStarted() && !stage->isLevelEnded();
    if (engine::GameObject* b = pauseButtonObj.Get(); b && b->ActiveSelf() != button) b->SetActive(button);
    // Esc on the desktop, the back key on a phone: opens the panel, or closes it again.
    if (GetWorld().GetInput().GetKeyDown(engine::Key::Escape)) {
        if (open_)
            Resume();
        else
            Open();
    }
}

void UPause::OnApplicationPause(bool paused) {
    // Back from the background the panel waits for the player; the match does not resume by itself.
    if (paused) Open();
}

void UPause::OnDestroy() {
    // A scene switch while paused must not leave the next stage frozen.
    if (open_) GetWorld().Time().timeScale = resumeScale_;
}
