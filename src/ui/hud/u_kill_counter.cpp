/*
 * Reacts to the registry's killed-enemy event by rewriting the count and replaying two prepared
 * tween sequences, one scaling a pop-up and one sliding an announcer. Start subscribes, shows the
 * current count and builds both sequences paused, so nothing plays until a kill restarts them.
 */
#include "ui/hud/u_kill_counter.h"

#include <string>

#include "arena/character_base.h"
#include "arena/stage_progress_manager.h"
#include "engine/number_format.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "frame/game_manager.h"

void UKillCounter::Start() {
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageProgressManager* registry = stageProgressManager_.Get())
        registry->OnKilledEnemyEvent().AddListener(*this, [this](CharacterBase* c) { OnKilledEnemy(c); });
    UpdateCountText();
    InitNiceSequence();
    InitKilledTextSequence();
}

void UKillCounter::UpdateCountText() {
    engine::Label* label = text.Get();
    StageProgressManager* registry = stageProgressManager_.Get();
    if (label && registry)
        label->Show([p = prefix, n = registry->KilledEnemiesByPlayer()] { return p + engine::FormatHud(n); });
}

void UKillCounter::InitNiceSequence() {
    engine::Transform* nice = niceTransform.Get();
    if (!nice) return;
    // Zero scale keeps the pop-up invisible until the first kill, and the sequence returns it
    // there after 0.3 + 0.6 + 0.3 = 1.2 seconds.
    nice->SetLocalScale({0, 0, 0});
    engine::TweenManager& tweens = engine::Tweens();
    niceSequence_ = tweens.Sequence();
    // Auto-kill is off so that the finished sequence survives to be restarted by the next kill.
    niceSequence_.Append(tweens.Scale(*nice, 1.0f, kPopSeconds))
        .AppendInterval(kNiceHoldSeconds)
        .Append(tweens.Scale(*nice, 0.0f, kPopSeconds))
        .SetAutoKill(false)
        .Pause();
}

std::string UKillCounter::KilledText(const std::string& name) {
    return engine::Tr("hud.destroyed", {{"name", name}});
}

void UKillCounter::InitKilledTextSequence() {
    engine::RectTransform* announcer = killedAnnouncerTransform.Get();
    if (!announcer) return;
    // Measured once, at build time, and used as both the resting place and the slide's end: a
    // width of 400 gives a rest at -400, a slide to 150 and a return to -400.
    const float hiddenX = -announcer->Size().x;  // just off the left edge
    announcer->anchoredPosition.x = hiddenX;
    engine::TweenManager& tweens = engine::Tweens();
    killedTextSequence_ = tweens.Sequence();
    killedTextSequence_.Append(tweens.AnchoredPositionX(*announcer, kAnnouncerShownX, kSlideSeconds))
        .AppendInterval(kKilledTextHoldSeconds)
        .Append(tweens.AnchoredPositionX(*announcer, hiddenX, kSlideSeconds))
        .SetAutoKill(false)
        .Pause();
}

void UKillCounter::OnKilledEnemy(CharacterBase* character) {
    UpdateCountText();
    niceSequence_.Restart();
    if (engine::Label* label = killedText.Get()) {
        // The name is copied into the callback, so the text does not need the character to outlive
        // its kill. With no character the label is given no text source, yet the announcer still
        // slides.
        if (character)
            label->Show([name = character->CharacterName()] { return KilledText(name); });
        else
            label->Show(nullptr);
    }
    killedTextSequence_.Restart();
}
