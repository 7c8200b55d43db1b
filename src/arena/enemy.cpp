#include "arena/enemy.h"

#include <cmath>

#include "arena/neutral.h"
#include "arena/player.h"
#include "arena/pointer_indicator_core.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/group_circle.h"
#include "crowd/health.h"
#include "engine/camera.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/levels_container.h"

using engine::Vector3;

namespace {
constexpr float kScanPause = 1.5f;
constexpr float kRetargetDelay = 1.0f;
constexpr float kIdleScanPause = 0.1f;
constexpr float kExtraPowerPause = 1.0f;
constexpr float kExtraPowerCooldown = 5.0f;
constexpr int kMinExtraPower = 1;
constexpr int kMaxExtraPower = 5;

bool FreePowerEnabled() {
    const GameConfig* config = GameManager::GameConfig();
    if (!config || !config->levelContainerAsset) return false;
    const LevelSectionsContainer* section = config->levelContainerAsset->CurrentLevelSections();
    return section && section->IsEnabledFreePowerForEnemyIfPlayerLeads;
}
}  // namespace

void Enemy::Awake() {
    CharacterBase::Awake();
    StageProgressManager* registry = stageProgressManager_.Get();
    if (registry) {
        SetCharacterName(registry->GetRandomBotName());
        registry->AddEnemy(this);
    }
}

void Enemy::Start() {
    CharacterBase::Start();
    InitColor();
    targetPos_ = Position();
}

void Enemy::InitColor(ColorSchemeName color) {
    if (isInitedColor_) return;
    isInitedColor_ = true;
    ChangeCharactersColor(color);
}

void Enemy::InitColor() {
    if (isInitedColor_) return;
    StageProgressManager* registry = stageProgressManager_.Get();
    InitColor(registry ? registry->GetEnemyColorName() : ColorSchemeName::Red);
}

bool Enemy::IsLevelWinner(bool isVictory) const {
    if (isVictory || IsDead()) return false;
    StageProgressManager* registry = stageProgressManager_.Get();
    if (!registry) return false;
    const std::vector<Enemy*> ranking = registry->GetSortedEnemiesByPower();
    return !ranking.empty() && ranking.front() == this;
}

void Enemy::OnGameplayStart() {
    switch (movementLogic) {
        case EnemyMovementLogic::LimitedMovement:
            StartTask(ProcessLimitedMovement());
            break;
        case EnemyMovementLogic::IdleAndChasePlayer:
            StartTask(ProcessIdleAndScanningForPlayer());
            break;
        case EnemyMovementLogic::Default:
        default:
            StartTask(ProcessMoving());
            StartTask(ProcessScanningForPlayer());
            break;
    }
    if (FreePowerEnabled()) StartTask(TryAddExtraPowerIfPlayerNumberOne());
}

void Enemy::DestroyThis() {
    CharacterBase::DestroyThis();
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->RemoveEnemy(this);
}

float Enemy::SafeZoneRadius() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    return registry ? registry->SafeZoneRadius() : engine::kFloatMax;
}

bool Enemy::IsFighting() const {
    return charactersInsideController_ && charactersInsideController_->IsFighting();
}

bool Enemy::IsAtTarget(Vector3 target) const {
    return Position().ApproxEquals(target);
}

void Enemy::MoveTowards(Vector3 target) {
    GetTransform().SetPosition(
        Vector3::MoveTowards(Position(), target, movementSpeed * engine::Time::DeltaTime()));
}

int Enemy::Query(float radius) {
    int n = GetWorld().GetPhysics().OverlapSphere(Position(), radius, collidersCollection_.data(),
                                                  kQueryBufferSize, layerMaskToScan);
    for (int i = 0; i < n; ++i)
        collidersIds_[static_cast<size_t>(i)] =
            collidersCollection_[static_cast<size_t>(i)]->GetGameObject().Id();
    return n;
}

engine::Collider* Enemy::Entry(int index) const {
    if (index < 0 || index >= kQueryBufferSize) return nullptr;
    engine::Collider* c = collidersCollection_[static_cast<size_t>(index)];
    return c && engine::IsAlive(collidersIds_[static_cast<size_t>(index)]) ? c : nullptr;
}

Player* Enemy::PlayerOfEntry(int index) const {
    engine::Collider* c = Entry(index);
    if (!c) return nullptr;
    GroupCircle* circle = c->GetGameObject().GetComponent<GroupCircle>();
    if (!circle || !circle->CharactersInsideController()) return nullptr;
    return circle->CharactersInsideController()->GetGameObject().GetComponent<Player>();
}

void Enemy::UpdateTargetPos() {
    int n = Query(kScanRadius);
    float r = SafeZoneRadius();
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = collidersCollection_[static_cast<size_t>(i)];
        if (!c->GetGameObject().GetComponent<Neutral>()) continue;
        Vector3 p = c->GetTransform().Position();
        if (p.Magnitude() < r) {
            targetPos_ = p;
            return;  // a retry scheduled earlier stays scheduled
        }
    }
    targetPos_ = Vector3::Zero();
    StopTask(updateTargetPosInvoke_);
    updateTargetPosInvoke_ = Invoke([this] { UpdateTargetPos(); }, kRetargetDelay);
}

engine::Task Enemy::ProcessMoving() {
    for (;;) {
        while (IsAtTarget(targetPos_)) {
            UpdateTargetPos();
            co_await engine::NextFrame();
        }
        if (IsFighting()) co_await engine::WaitWhile([this] { return IsFighting(); });
        float r = SafeZoneRadius();
        if (Position().Magnitude() >= r || targetPos_.Magnitude() >= r) UpdateTargetPos();
        MoveTowards(targetPos_);
        co_await engine::NextFrame();
    }
}

engine::Task Enemy::ProcessScanningForPlayer() {
    for (;;) {
        int n = Query(kScanRadius);
        for (int i = 0; i < n; ++i) {
            Player* player = PlayerOfEntry(i);
            if (!player) continue;
            bool near = Vector3::Distance(player->Position(), Position()) <= chasingPlayerDistance_;
            bool playerInside = player->Position().Magnitude() < SafeZoneRadius();
            bool strongEnough = CurrentPower() >= player->CurrentPower();
            if (!(near && playerInside && strongEnough)) break;

            // The chase: keeps the target on the player while strictly stronger and close enough.
            StopTask(updateTargetPosInvoke_);
            engine::Ref<Player> chased(player);
            for (;;) {
                Player* p = chased.Get();
                if (!p || !(p->CurrentPower() < CurrentPower()) ||
                    !(Vector3::Distance(p->Position(), Position()) < chasingPlayerDistance_))
                    break;
                targetPos_ = p->Position();
                co_await engine::NextFrame();
            }
            UpdateTargetPos();
            co_await engine::WaitForSeconds(kScanPause);
        }
        co_await engine::WaitForSeconds(kScanPause);
    }
}

engine::Task Enemy::ProcessIdleAndScanningForPlayer() {
    for (;;) {
        int n = Query(idleAndChasePlayerDistance);
        for (int i = 0; i < n; ++i) {
            Player* player = PlayerOfEntry(i);
            if (!player) continue;
            engine::Ref<Player> followed(player);
            while (followed) {
                if (IsFighting()) {
                    co_await engine::WaitWhile([this] { return IsFighting(); });
                    continue;
                }
                MoveTowards(followed->Position());
                co_await engine::NextFrame();
            }
        }
        co_await engine::WaitForSeconds(kIdleScanPause);
    }
}

engine::Task Enemy::ProcessLimitedMovement() {
    const Vector3 start = Position();
    auto pick = [this, start] {
        float u = engine::Rng().Range(-1.0f, 1.0f);
        float v = engine::Rng().Range(-1.0f, 1.0f);
        return start + Vector3{engine::Sin(u) * movementRadius, 0, engine::Cos(v) * movementRadius};
    };
    limitedTarget_ = pick();
    for (;;) {
        if (IsAtTarget(limitedTarget_)) limitedTarget_ = pick();
        if (IsFighting()) co_await engine::WaitWhile([this] { return IsFighting(); });
        MoveTowards(limitedTarget_);
        co_await engine::NextFrame();
    }
}

engine::Task Enemy::TryAddExtraPowerIfPlayerNumberOne() {
    engine::Ref<engine::Camera> camera(engine::Camera::Main());
    for (;;) {
        StageProgressManager* registry = stageProgressManager_.Get();
        int place = registry ? registry->GetPlayerPlace() : -1;
        if (place == 0 || place == 1) {
            // Without a camera nothing is on screen.
            engine::Camera* cam = camera.Get();
            bool visible = cam && PointerIndicatorCore::IsTargetVisible(
                                      PointerIndicatorCore::GetScreenPosition(*cam, Position()));
            if (!visible && charactersInsideController_) {
                charactersInsideController_->Health().Regenerate(
                    engine::Rng().Range(kMinExtraPower, kMaxExtraPower + 1));
                co_await engine::WaitForSeconds(kExtraPowerCooldown);
            }
        }
        co_await engine::WaitForSeconds(kExtraPowerPause);
    }
}
