/*
 * Awake picks the settings, hands this object to the registry and sets the first radius, or the
 * float maximum when the level section turns the zone off. Start then ties a coroutine to the
 * start of gameplay, and the coroutine walks the stages in order. With the zone on, radius changes
 * go through SetRadius, which keeps the stored value, the registry and the drawn ring in step. The
 * stage index, shrinking flag and next shrink time record the coroutine's progress for the query
 * methods.
 */
#include "arena/battle_circle.h"

#include <algorithm>
#include <vector>

#include "arena/stage_progress_manager.h"
#include "engine/math.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/levels_container.h"
#include "frame/stage_manager.h"

namespace {
// A missing config, level container or section counts as enabled; only a section that says
// otherwise turns the zone off.
bool DangerZoneEnabled() {
    const GameConfig* config = GameManager::GameConfig();
    if (!config || !config->levelContainerAsset) return true;
    const LevelSectionsContainer* section = config->levelContainerAsset->CurrentLevelSections();
    return !section || section->IsEnabledDangerZone;
}
}  // namespace

const BattleZoneCircleSettings& BattleCircle::Settings() const {
    return settings ? *settings : defaults_;
}

void BattleCircle::Awake() {
    if (!settings) {
        if (const GameConfig* config = GameManager::GameConfig()) defaults_ = config->battleZoneSettings;
    }
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->SetBattleCircle(this);
    isEnabled_ = DangerZoneEnabled();
    if (!isEnabled_) {
        currentRadius_ = engine::kFloatMax;
        if (StageProgressManager* registry = stageProgressManager_.Get())
            registry->UpdateSafeZoneRadius(engine::kFloatMax);
        if (ringTransform) ringTransform->GetGameObject().SetActive(false);
        // Returning here also leaves out the level-end listener, and Start checks isEnabled_, so a
        // disabled zone never runs a task.
        return;
    }
    SetRadius(Settings().startRadius);
    if (StageManager* sm = GameManager::StageManager())
        sm->OnLevelEndEvent.AddListener(*this, [this](bool) {
            // Stopping the coroutine in mid-shrink skips the line that clears the flag, so it is
            // cleared here. The radius stays where the shrink had got to.
            StopAllTasks();
            isShrinking_ = false;
        });
}

void BattleCircle::Start() {
    if (!isEnabled_) return;
    StageManager* sm = GameManager::StageManager();
    if (!sm || sm->isLevelEnded()) return;
    sm->InvokeOnGameplayStartOrImmediatelyIfStarted(*this, [this] {
        if (isStarted_) return;
        isStarted_ = true;
        StartTask(ProcessShrinking());
    });
}

void BattleCircle::SetRadius(float radius) {
    currentRadius_ = radius;
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->UpdateSafeZoneRadius(radius);
    // The drawn zone is a unit-diameter ring.
    if (ringTransform) ringTransform->SetLocalScale({radius * 2, 1, radius * 2});
}

float BattleCircle::SecondsToNextShrink() const {
    if (!isStarted_ || isShrinking_ || IsFinished()) return 0;
    return static_cast<float>(std::max(0.0, nextShrinkAt_ - GetWorld().Time().time));
}

bool BattleCircle::IsFinished() const {
    return stageIndex_ >= static_cast<int>(Settings().stages.size());
}

engine::Task BattleCircle::ProcessShrinking() {
    const std::vector<BattleZoneCircleSettings::Stage> stages =
        Settings().stages;  // a copy: settings may be swapped
    for (stageIndex_ = 0; stageIndex_ < static_cast<int>(stages.size()); ++stageIndex_) {
        const auto& stage = stages[static_cast<size_t>(stageIndex_)];
        // A negative delay counts as zero, so the announced time is never in the past.
        nextShrinkAt_ = GetWorld().Time().time + std::max(stage.delay, 0.0f);
        if (stage.delay > 0) co_await engine::WaitForSeconds(stage.delay);
        isShrinking_ = true;
        const float from = currentRadius_;
        const float to = std::max(stage.radius, 0.0f);
        if (stage.shrinkDuration > 0) {
            // Progress from the clock, not summed frame times, so the shrink ends on time.
            const double began = GetWorld().Time().time;
            for (;;) {
                co_await engine::NextFrame();
                // Going from 20 to 10 over 5 seconds, t is 0.4 after 2 seconds and the radius is
                // 16.
                const double t = (GetWorld().Time().time - began) / stage.shrinkDuration;
                if (t >= 1.0 - 1e-6) break;
                float r = engine::Mathf::Lerp(from, to, static_cast<float>(t));
                if (r != currentRadius_) SetRadius(r);
            }
        }
        // The loop leaves just before or after t reaches 1, so the exact target is set here and
        // the next stage starts from it. A stage without a duration jumps straight to this line.
        if (currentRadius_ != to) SetRadius(to);
        isShrinking_ = false;
    }
}
