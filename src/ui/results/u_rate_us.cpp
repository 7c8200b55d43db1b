/*
 * Shows a one-time rating prompt and handles its single answer. Awake removes the object if the
 * stored key is already set, and otherwise hides the root and waits for a level end, won or lost,
 * at the chosen level. Show writes the key, and OnRateClick and NoThanks share isActivated so that
 * just one answer counts.
 */
#include "ui/results/u_rate_us.h"

#include "engine/ui.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"
#include "persistence/player_prefs_x.h"
#include "services/analytics_manager.h"

engine::Ref<URateUs> URateUs::instance_;

bool URateUs::WasShowed() {
    return PentarcLib::PlayerPrefsX::GetInt(kRateUsWasShowedKey, 0) == 1;
}

void URateUs::Awake() {
    if (WasShowed()) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    // Without an authored root the first child is used, so hiding it leaves this object itself
    // active.
    if (!rootObj.Get())
        if (engine::Transform* first = GetTransform().GetChild(0)) rootObj = &first->GetGameObject();
    if (engine::GameObject* root = rootObj.Get()) root->SetActive(false);
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool) {
            PlayerAccount* account = GameManager::PlayerAccount();
            if (account && account->CurrentLevel().Value() == kShowAtLevel) Show();
        });
}

bool URateUs::Show() {
    // Show is public and can be called again after the key is written, so it repeats the check
    // made in Awake.
    if (WasShowed()) {
        engine::Destroy(GetGameObject());
        return false;
    }
    PentarcLib::PlayerPrefsX::SetInt(kRateUsWasShowedKey, 1);
    if (engine::GameObject* root = rootObj.Get()) root->SetActive(true);
    return true;
}

void URateUs::OnRateClick(int starNumber) {
    // The prompt stays up for kCloseSeconds after a click; this guard drops further clicks in that
    // time.
    if (isActivated) return;
    Analytics::AnalyticsManager::SendOnRateUsEvent(starNumber);
    isActivated = true;
    StartTask(ProcessRateUs(starNumber));
}

engine::Task URateUs::ProcessRateUs(int starNumber) {
    // For 4 stars the images 0 to 3 are coloured; a number above the image count stops at the last
    // image.
    for (size_t i = 0; i < starImages.size() && static_cast<int>(i) < starNumber; ++i)
        if (engine::Image* star = starImages[i].Get()) star->color = highlightStarColor;
    co_await engine::WaitForSeconds(kCloseSeconds);
    // The object has to outlive the wait, because applicationId is read here; that is why Destroy
    // comes last.
    if (starNumber > 3) engine::OpenUrl(engine::kStoreLinkPrefix + applicationId);
    engine::Destroy(GetGameObject());
}

void URateUs::NoThanks() {
    // After a star click the refusal does nothing, and the running task closes the prompt.
    if (isActivated) return;
    Analytics::AnalyticsManager::SendOnRateUsEvent(-1);
    isActivated = true;
    engine::Destroy(GetGameObject());
}
