/*
 * Turns match events into particle bursts. Start subscribes to the characters, to enemies added
 * later and to the level's end; Watch gives each character's crowd its listeners, which emit as
 * soon as they are called. LateUpdate handles what has no single event, the fight lines and the
 * zone's wall, by polling on two clocks. Every burst goes through MakeBurst, which joins a fixed
 * Shape with the event's place, colour and count, and into the one pool that Awake finds or adds.
 */
#include "ui/hud/u_arena_effects.h"

#include <algorithm>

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

// How each event's particles move; the place, colour and count come from the event.
struct Shape {
    float radius, speed, up, size, life, gravity, drag, colorJitter;
};
// Indexes kShapes, so the two lists must keep the same order and length.
enum Effect { kGain, kFall, kMerge, kDust, kSpark, kZone, kConfettiBurst };
constexpr Shape kShapes[] = {
    /* kGain: a quick pop */ {0.2f, 2.2f, 0.75f, 0.26f, 0.45f, 6, 1, 0.1f},
    /* kFall: a heavy burst */ {0.6f, 3, 0.6f, 0.3f, 0.8f, 9, 1, 0.1f},
    /* kMerge: a flat flash */ {0.3f, 3.5f, 0.15f, 0.4f, 0.35f, 0, 3, 0.1f},
    /* kDust */ {0.8f, 0.8f, 0.3f, 0.5f, 0.7f, 0.5f, 2, 0.1f},
    /* kSpark */ {0.2f, 3.5f, 0.7f, 0.16f, 0.3f, 12, 1, 0.1f},
    /* kZone: drifts up */ {0, 0.9f, 0.95f, 0.34f, 0.9f, -0.5f, 0.5f, 0.1f},
    /* kConfettiBurst */ {1.5f, 6, 0.85f, 0.3f, 2.2f, 5, 1.2f, 0.05f},
};

Burst MakeBurst(Effect effect, Vector3 at, Color color, int count) {
    const Shape& s = kShapes[effect];
    Burst b;
    b.position = at;
    b.color = color;
    b.count = count;
    b.radius = s.radius;
    b.speed = s.speed;
    b.up = s.up;
    b.size = s.size;
    b.life = s.life;
    b.gravity = s.gravity;
    b.drag = s.drag;
    b.colorJitter = s.colorJitter;
    return b;
}

// Moves c towards white by k and keeps its alpha: kGainColor at 0.2 goes from 0.55 to 0.64 in red
// and blue, with green already at 1.
Color Lighter(Color c, float k) {
    return Color::Lerp(c, {1, 1, 1, c.a}, k);
}

}  // namespace

void UArenaEffects::Awake() {
    pool_ = GetGameObject().GetComponent<engine::ParticlePool>();
    if (!pool_) pool_ = &GetGameObject().AddComponent<engine::ParticlePool>();
}

void UArenaEffects::Start() {
    if (!GetWorld().IsDrawn()) return;  // particles for nobody to see: listen to nothing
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

// Listeners are added once per character, since a second set would emit its bursts twice. Those
// that need the character hold a Ref and test it on each event, so one that has gone is skipped.
void UArenaEffects::Watch(CharacterBase& character) {
    for (const auto& ref : watched_)
        if (ref.Get() == &character) return;
    watched_.emplace_back(&character);
    CharactersInsideController* crowd = character.CharactersInsideController();
    if (!crowd) return;
    engine::Ref<CharacterBase> who(&character);
    // Bursts grow with the change up to a cap: a gain of 5 gives 6 + 5 = 11 particles, capped at
    // 18 from a gain of 12; a loss of 3 gives 4 + 6 = 10, capped at 30 from a loss of 13.
    crowd->Health().OnChangedValueEvent().AddListener(*this, [this, who](int, int, int delta) {
        CharacterBase* c = who.Get();
        if (!c || !pool_ || delta == 0) return;
        const Vector3 at = c->Position() + Vector3{0, 0.4f, 0};
        if (delta > 0)  // a pickup or a won blow
            pool_->Emit(MakeBurst(kGain, at, Lighter(kGainColor, 0.2f), std::min(6 + delta, 18)));
        else  // members fell: a burst in the loser's colour
            pool_->Emit(MakeBurst(kFall, at, ColorOf(c), std::min(4 - delta * 2, 30)));
    });
    crowd->OnMergedEvent().AddListener(*this, [this, who] {
        CharacterBase* c = who.Get();
        if (!c || !pool_) return;
        pool_->Emit(MakeBurst(kMerge, c->Position() + Vector3{0, 0.5f, 0}, kFlashColor, 16));
    });
    // Checked once, when watching starts; a bot's crowd gets no shake listener.
    if (character.IsPlayersCrowd())
        crowd->OnKilledOtherGroupEvent().AddListener(*this, [this](CrowdOwner*) {
            if (pool_) pool_->Shake(kKillShake);
        });
}

void UArenaEffects::LateUpdate() {
    if (!pool_ || !GetWorld().IsDrawn()) return;
    const float dt = engine::Time::DeltaTime();
    fightClock_ += dt;
    zoneClock_ += dt;
    // The clock restarts from zero instead of carrying the excess over, so a slow frame of 0.35 s
    // gives one puff per line, not three at once.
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
    // Each line once, from the crowd watched first: an order by address would change with the heap's
    // layout from run to run, and with it the pool's draws and the picture.
    auto watchedIndex = [this](const CharactersInsideController& crowd) {
        for (size_t i = 0; i < watched_.size(); ++i) {
            const CharacterBase* c = watched_[i].Get();
            if (c && c->CharactersInsideController() == &crowd) return i;
        }
        // For an unwatched crowd the result is past every index, so its line is still drawn from
        // the watched side.
        return watched_.size();
    };
    for (size_t i = 0; i < watched_.size(); ++i) {
        const CharacterBase* c = watched_[i].Get();
        const CharactersInsideController* crowd = c ? c->CharactersInsideController() : nullptr;
        if (!crowd || !crowd->IsFighting()) continue;
        crowd->ForEachOpponent([&](const CharactersInsideController& other) {
            const size_t j = watchedIndex(other);
            // With crowds 0 and 2 fighting, the line is drawn at i = 0, where j = 2, and skipped
            // at i = 2, where j = 0.
            if (j < i) return;  // drawn from the other side
            const Vector3 a = crowd->Position(), b = other.Position();
            // For a draw from 0 to 1 the point lies 30% to 70% along the line, so puffs stay near
            // the middle and off both crowds' centres.
            const float t = 0.3f + 0.4f * pool_->Random();
            const Vector3 at = a + (b - a) * t;
            pool_->Emit(MakeBurst(kDust, at, kDustColor, 3));
            pool_->Emit(MakeBurst(kSpark, at + Vector3{0, 0.5f, 0}, kSparkColor, 4));
        });
    }
}

void UArenaEffects::ZoneWall() {
    const BattleCircle* zone = zone_.Get();
    if (!zone || !zone->IsActiveAndEnabled()) return;
    const float r = zone->CurrentRadius();
    // Written as a negated range so that a NaN radius is rejected too, along with a nearly closed
    // or huge circle.
    if (!(r > 0.5f && r < 500)) return;
    const Vector3 centre = zone->GetTransform().Position();
    // Two points a call and at most 20 calls a second: no more than 40 sparkles a second, whatever
    // the zone's size.
    for (int i = 0; i < 2; ++i) {
        const float angle = pool_->Random() * 2 * engine::kPi;
        const Vector3 at = centre + Vector3{engine::Cos(angle) * r, 0.1f, engine::Sin(angle) * r};
        pool_->Emit(MakeBurst(kZone, at, kZoneColor, 1));
    }
}

void UArenaEffects::Confetti() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    const Player* player = registry ? registry->Player() : nullptr;
    if (!player || !pool_) return;
    // A burst carries one base colour, so each of the five gets its own: 5 x 28 = 140 particles
    // requested in all.
    for (const Color& c : kConfetti) {
        pool_->Emit(MakeBurst(kConfettiBurst, player->Position() + Vector3{0, 1, 0}, c, 28));
    }
}
