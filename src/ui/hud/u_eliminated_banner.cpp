/*
 * Tells the player who beat them when a level is lost. Each watched bot's crowd gets a listener
 * that records the bot's name when it wipes out the player's crowd; the level-end event then
 * starts two tasks, Fade, which raises the fade image's alpha over time, and Show, which picks the
 * words and reveals root. killer_ carries the name from the one event to the other, and stays
 * empty if no bot's crowd struck the last blow.
 */
#include "ui/hud/u_eliminated_banner.h"

#include <algorithm>
#include <functional>

#include "arena/enemy.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void UEliminatedBanner::Start() {
    if (engine::GameObject* r = root.Get()) r->SetActive(false);
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (registry) {
        for (const auto& ref : registry->Enemies())
            if (Enemy* e = ref.Get()) Watch(*e);
        registry->OnEnemyAddedEvent().AddListener(*this, [this](Enemy* e) {
            if (e) Watch(*e);
        });
    }
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndEvent.AddListener(*this, [this](bool isVictory) {
            if (isVictory) return;
            StartTask(Fade());
            StartTask(Show());
        });
}

void UEliminatedBanner::Watch(Enemy& enemy) {
    CharactersInsideController* crowd = enemy.CharactersInsideController();
    if (!crowd) return;
    crowd->OnKilledOtherGroupEvent().AddListener(*this,
                                                 [this, bot = engine::Ref<Enemy>(&enemy)](CrowdOwner* other) {
                                                     // Raised inside the blow, before the end of the frame:
                                                     // the player's crowd is still there.
                                                     Enemy* killer = bot.Get();
                                                     if (other && other->IsPlayersCrowd() && killer)
                                                         killer_ = killer->CharacterName();
                                                 });
}

engine::Task UEliminatedBanner::Show() {
    // Lets the rest of the losing frame run, so the kill event can set killer_ even when the level
    // end is raised first.
    co_await engine::NextFrame();
    std::function<std::string()> words;
    if (!killer_.empty() && !byCrowd.empty())
        words = [key = byCrowd, name = killer_] { return engine::Tr(key, {{"name", name}}); };
    else if (!alone.empty())
        words = [key = alone] { return engine::Tr(key); };
    // With no usable key, root stays hidden and only the fade is seen.
    if (!words) co_return;
    if (engine::Label* label = text.Get()) label->Show(std::move(words));
    if (engine::GameObject* r = root.Get()) r->SetActive(true);
}

// The loop ends by its break with a step after it: clang 14 crashes at -O3 splitting this coroutine
// when the loop returns from inside.
engine::Task UEliminatedBanner::Fade() {
    // Unscaled time, so the fade also runs while the game's time scale is zero.
    const double began = GetWorld().Time().unscaledTime;
    for (;;) {
        const float t = static_cast<float>((GetWorld().Time().unscaledTime - began) / kFadeSeconds);
        if (t >= 1) break;
        if (engine::Image* image = fade.Get()) image->color.a = kFadeAlpha * t;
        co_await engine::NextFrame();
    }
    // The loop breaks before writing at t >= 1, so the final alpha is set here: a step from 0.97
    // to 1.02 would otherwise leave it at 97%.
    if (engine::Image* image = fade.Get()) image->color.a = kFadeAlpha;
}
