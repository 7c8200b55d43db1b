#include "ui/hud/u_arena_effects.h"

#include <algorithm>
#include <functional>

#include "arena/battle_circle.h"
#include "arena/enemy.h"
#include "arena/level.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/character_color_scheme.h"
#include "crowd/characters_inside_controller.h"
#include "engine/particle_pool.h"
#include "engine/trig.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

using engine::Burst;
using engine::Color;
using engine::Vector3;

namespace {

constexpr Color kGainColor{0.55f, 1, 0.55f, 1};
constexpr Color kFlashColor{1, 1, 0.85f, 1};
constexpr Color kDustColor{0.62f, 0.56f, 0.48f, 0.7f};
constexpr Color kSparkColor{1, 0.85f, 0.35f, 1};
constexpr Color kZoneColor{1, 0.45f, 0.45f, 0.8f};
constexpr Color kConfetti[] = {
    {1, 0.3f, 0.35f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.4f, 0.9f, 0.4f, 1}, {0.8f, 0.45f, 1, 1}};

Color Lighter(Color c, float k) {
    return Color::Lerp(c, {1, 1, 1, c.a}, k);
}

}  // namespace

void UArenaEffects::Awake() {
    pool_ = GetGameObject().GetComponent<engine::ParticlePool>();
    if (!pool_) pool_ = &GetGameObject().AddComponent<engine::ParticlePool>();
}

void UArenaEffects::Start() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (registry) {
        if (Player* p = registry->Player()) Watch(*p);
        for (const auto& ref : registry->Enemies())
            if (Enemy* e = ref.Get()) Watch(*e);
        registry->OnEnemyAddedEvent().AddListener(*this, [this](Enemy* e) {
            if (e) Watch(*e);
        });
        if (const Level* level = registry->Level())
            zone_ = level->GetGameObject().GetComponentInChildren<BattleCircle>();
    }
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndEvent.AddListener(*this, [this](bool isVictory) {
            if (isVictory) Confetti();
        });
}

Color UArenaEffects::ColorOf(const CharacterBase* character) const {
    const CharacterColorScheme* scheme = character ? character->CharacterColorScheme() : nullptr;
    return scheme ? scheme->characterMaterial.color : Color{0.8f, 0.8f, 0.8f, 1};
}

void UArenaEffects::Watch(CharacterBase& character) {
    for (const auto& ref : watched_)
        if (ref.Get() == &character) return;
    watched_.emplace_back(&character);
    CharactersInsideController* crowd = character.CharactersInsideController();
    if (!crowd) return;
    engine::Ref<CharacterBase> who(&character);
    crowd->Health().OnChangedValueEvent().AddListener(*this, [this, who](int, int, int delta) {
        CharacterBase* c = who.Get();
        if (!c || !pool_ || delta == 0) return;
        Burst b;
        b.position = c->Position() + Vector3{0, 0.4f, 0};
        if (delta > 0) {  // a pickup or a won blow: a quick pop
            b.color = Lighter(kGainColor, 0.2f);
            b.count = std::min(6 + delta, 18);
            b.speed = 2.2f;
            b.up = 0.75f;
            b.life = 0.45f;
            b.size = 0.26f;
        } else {  // members fell: a burst in the loser's colour
            b.color = ColorOf(c);
            b.count = std::min(4 - delta * 2, 30);
            b.radius = 0.6f;
            b.speed = 3;
            b.up = 0.6f;
            b.life = 0.8f;
            b.size = 0.3f;
            b.gravity = 9;
        }
        pool_->Emit(b);
    });
    crowd->OnMergedEvent().AddListener(*this, [this, who] {
        CharacterBase* c = who.Get();
        if (!c || !pool_) return;
        Burst b;
        b.position = c->Position() + Vector3{0, 0.5f, 0};
        b.color = kFlashColor;
        b.count = 16;
        b.radius = 0.3f;
        b.speed = 3.5f;
        b.up = 0.15f;
        b.life = 0.35f;
        b.size = 0.4f;
        b.gravity = 0;
        b.drag = 3;
        pool_->Emit(b);
    });
    if (character.IsPlayersCrowd())
        crowd->OnKilledOtherGroupEvent().AddListener(*this, [this](CrowdOwner*) {
            if (pool_) pool_->Shake(kKillShake);
        });
}

void UArenaEffects::LateUpdate() {
    if (!pool_) return;
    const float dt = engine::Time::DeltaTime();
    fightClock_ += dt;
    zoneClock_ += dt;
    if (fightClock_ >= kFightSparkSeconds) {
        fightClock_ = 0;
        FightLines();
    }
    if (zoneClock_ >= kZoneSparkSeconds) {
        zoneClock_ = 0;
        ZoneWall();
    }
}

void UArenaEffects::FightLines() {
    for (const auto& ref : watched_) {
        const CharacterBase* c = ref.Get();
        const CharactersInsideController* crowd = c ? c->CharactersInsideController() : nullptr;
        if (!crowd || !crowd->IsFighting()) continue;
        crowd->ForEachOpponent([&](const CharactersInsideController& other) {
            if (std::less<const void*>()(&other, crowd)) return;  // each line once
            const Vector3 a = crowd->Position(), b = other.Position();
            const float t = 0.3f + 0.4f * pool_->Random();
            const Vector3 at = a + (b - a) * t;
            Burst dust;
            dust.position = at;
            dust.color = kDustColor;
            dust.count = 3;
            dust.radius = 0.8f;
            dust.speed = 0.8f;
            dust.up = 0.3f;
            dust.life = 0.7f;
            dust.size = 0.5f;
            dust.gravity = 0.5f;
            dust.drag = 2;
            pool_->Emit(dust);
            Burst sparks;
            sparks.position = at + Vector3{0, 0.5f, 0};
            sparks.color = kSparkColor;
            sparks.count = 4;
            sparks.speed = 3.5f;
            sparks.up = 0.7f;
            sparks.life = 0.3f;
            sparks.size = 0.16f;
            sparks.gravity = 12;
            pool_->Emit(sparks);
        });
    }
}

void UArenaEffects::ZoneWall() {
    const BattleCircle* zone = zone_.Get();
    if (!zone || !zone->IsActiveAndEnabled()) return;
    const float r = zone->CurrentRadius();
    if (!(r > 0.5f && r < 500)) return;
    const Vector3 centre = zone->GetTransform().Position();
    for (int i = 0; i < 2; ++i) {
        const float angle = pool_->Random() * 2 * engine::kPi;
        Burst b;
        b.position = centre + Vector3{engine::Cos(angle) * r, 0.1f, engine::Sin(angle) * r};
        b.color = kZoneColor;
        b.count = 1;
        b.radius = 0;
        b.speed = 0.9f;
        b.up = 0.95f;
        b.life = 0.9f;
        b.size = 0.34f;
        b.gravity = -0.5f;  // drifts up
        b.drag = 0.5f;
        pool_->Emit(b);
    }
}

void UArenaEffects::Confetti() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    const Player* player = registry ? registry->Player() : nullptr;
    if (!player || !pool_) return;
    for (const Color& c : kConfetti) {
        Burst b;
        b.position = player->Position() + Vector3{0, 1, 0};
        b.color = c;
        b.count = 28;
        b.radius = 1.5f;
        b.speed = 6;
        b.up = 0.85f;
        b.life = 2.2f;
        b.size = 0.3f;
        b.gravity = 5;
        b.drag = 1.2f;
        b.colorJitter = 0.05f;
        pool_->Emit(b);
    }
}
