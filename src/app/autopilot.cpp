#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arena/enemy.h"
#include "arena/floating_joystick.h"
#include "arena/level.h"
#include "arena/neutral.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/layers.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kPlanEveryFrames = 3;
constexpr float kZoneMargin = 2.5f;    // keep this far inside the zone's edge
constexpr float kThreatRange = 13.0f;  // crowds closer than this are watched
constexpr float kHuntRange = 200.0f;   // the HUD points at every bot, near or far
constexpr float kPickupRange = 14.0f;
constexpr float kBorderMargin = 2.0f;
constexpr float kFleeRatio = 0.9f;   // a crowd this strong relative to ours is a threat
constexpr float kHuntRatio = 0.75f;  // a crowd this weak relative to ours is prey
constexpr int kMaxPickups = 64;

Vector2 XZ(Vector3 v) {
    return {v.x, v.z};
}
Vector2 Norm(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-5f ? v / m : Vector2{};
}

// What the autopilot reads off the arena for one plan.
struct Field {
    Vector2 p;  // our crowd, on the ground plane
    float myPower = 0;
    float zone = 0;  // the safe zone's radius
    Vector2 lr{-engine::kFloatMax, engine::kFloatMax}, fb{-engine::kFloatMax, engine::kFloatMax};  // walls
    bool hasZone = false;
    float safe = 0;  // how far out we may go
};

Field ReadField(StageProgressManager& registry, Player& player) {
    Field f;
    f.p = XZ(player.Position());
    f.myPower = static_cast<float>(player.CurrentPower());
    f.zone = registry.SafeZoneRadius();
    float border = engine::kFloatMax;
    if (Level* level = registry.Level()) {
        border = level->InscribedRadius();
        f.lr = level->LeftRightBorderLimits();
        f.fb = level->ForwardBackwardBorderLimits();
    }
    // Without a zone (its radius is the float maximum) only the walls bound the field.
    f.hasZone = f.zone < border;
    f.safe = std::max(f.zone - kZoneMargin, 1.0f);
    return f;
}

// Crowds about as strong or stronger are threats; clearly weaker ones are prey. The HUD's pointers
// show every bot, so prey is sought anywhere.
struct Crowds {
    std::vector<Vector2> threats;
    Vector2 flee{};
    Vector2 prey{};
    float bestPrey = 0;
};

Crowds ScanCrowds(StageProgressManager& registry, const Field& f) {
    Crowds c;
    for (const auto& ref : registry.Enemies()) {
        Enemy* bot = ref.Get();
        if (!bot || bot->IsDead() || !bot->GetGameObject().ActiveInHierarchy()) continue;
        const Vector2 b = XZ(bot->Position());
        const Vector2 d = b - f.p;
        const float dd = d.Magnitude();
        const float power = static_cast<float>(bot->CurrentPower());
        if (power >= f.myPower * kFleeRatio) {
            c.threats.push_back(b);
            if (dd < kThreatRange) {
                const float w = (kThreatRange - dd) / kThreatRange;
                c.flee = c.flee + Norm(d) * (-3.0f * w * w - 0.5f * w);
            }
        } else if (power <= f.myPower * kHuntRatio && dd < kHuntRange &&
                   (!f.hasZone || b.Magnitude() < f.zone)) {
            const float score = 1.0f / (dd + 1.0f);
            if (score > c.bestPrey) {
                c.bestPrey = score;
                c.prey = d;
            }
        }
    }
    return c;
}

// The best pickup nearby: most members per unit of walk, inside the zone, not next to a threat;
// with none in sight, a drift toward the middle.
Vector2 PickupGoal(engine::World& world, const Player& player, const Field& f,
                   const std::vector<Vector2>& threats) {
    engine::Collider* found[kMaxPickups];
    const int n = world.GetPhysics().OverlapSphere(player.Position(), kPickupRange, found, kMaxPickups,
                                                   engine::LayerBit(kLayerNeutral));
    Vector2 goal{};
    float best = 0;
    for (int i = 0; i < n; ++i) {
        const Neutral* neutral = found[i]->GetGameObject().GetComponent<Neutral>();
        if (!neutral || neutral->IsActivated()) continue;
        const Vector2 q = XZ(found[i]->GetTransform().Position());
        if (f.hasZone && q.Magnitude() > f.safe) continue;
        bool guarded = false;
        for (const Vector2& t : threats) guarded = guarded || (q - t).SqrMagnitude() < 5.0f * 5.0f;
        if (guarded) continue;
        const Vector2 d = q - f.p;
        const float score = static_cast<float>(std::max(neutral->power, 1)) / (d.Magnitude() + 1.0f);
        if (score > best) {
            best = score;
            goal = Norm(d);
        }
    }
    if (best == 0) goal = Norm(f.p) * -0.5f;
    return goal;
}

// Guards the zone's edge (running away never carries us out, and past the safe radius the way back
// in comes first; goals themselves are always inside) and keeps off the walls.
Vector2 GuardEdges(const Field& f, Vector2 goal, Vector2 flee) {
    const Vector2 p = f.p;
    const float dist = p.Magnitude();
    const Vector2 out = dist > 1e-3f ? p / dist : Vector2{};
    auto dropOutward = [&out](Vector2 v) {
        const float outward = v.x * out.x + v.y * out.y;
        return outward > 0 ? v - out * outward : v;
    };
    if (f.hasZone && dist > f.safe - 3.0f) flee = dropOutward(flee);
    Vector2 steer = goal + flee;
    if (f.hasZone && dist > f.safe) steer = dropOutward(steer) - out * (2.0f + (dist - f.safe));

    if (p.x - f.lr.x < kBorderMargin) steer.x = std::max(steer.x, 0.0f) + 1;
    if (f.lr.y - p.x < kBorderMargin) steer.x = std::min(steer.x, 0.0f) - 1;
    if (p.y - f.fb.x < kBorderMargin) steer.y = std::max(steer.y, 0.0f) + 1;
    if (f.fb.y - p.y < kBorderMargin) steer.y = std::min(steer.y, 0.0f) - 1;
    return steer;
}

}  // namespace

Vector2 Autopilot::Plan(engine::World& world) const {
    StageProgressManager* registry = GameManager::StageProgressManager();
    Player* player = registry ? registry->Player() : nullptr;
    if (!player || player->IsDead()) return {};
    const Field field = ReadField(*registry, *player);
    const Crowds crowds = ScanCrowds(*registry, field);
    const bool threatened = crowds.flee.SqrMagnitude() > 0;
    const Vector2 goal = crowds.bestPrey > 0 && !threatened
                             ? Norm(crowds.prey)
                             : PickupGoal(world, *player, field, crowds.threats);
    // A finger drags the stick all the way.
    return Norm(GuardEdges(field, goal, crowds.flee));
}

void Autopilot::Tap(engine::World& world, Vector2 pixel, int pauseFrames) {
    world.GetInput().PointerDown(pixel);
    pressed_ = true;
    tapUpNext_ = true;
    nextLookFrame_ = world.Time().frameCount + 1 + static_cast<uint64_t>(std::max(pauseFrames, 0));
}

double Autopilot::Chance() {
    // splitmix64: small, and the same on every platform.
    uint64_t z = (chanceState_ += 0x9E3779B97F4A7C15ull) ^ (seed * 0xD1B54A32D192ED03ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void Autopilot::Drive(engine::World& world) {
    engine::Input& input = world.GetInput();
    const Vector2 centre{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    const uint64_t frame = world.Time().frameCount;
    StageManager* stage = GameManager::StageManager();
    const bool playing = stage && stage->IsGameplayStarted() && !stage->isLevelEnded();

    if (!playing) {
        direction_ = {};
        planned_ = false;
        if (pressed_) {  // a screen tap or the stick: let go
            input.PointerUp(input.PointerPosition());
            pressed_ = false;
            tapUpNext_ = false;
            if (nextLookFrame_ < frame + 10) nextLookFrame_ = frame + 10;
            return;
        }
        if (!playScreens || !stage || frame < nextLookFrame_) return;
        if (!stage->IsGameplayStarted())
            DriveBeforeGameplay(world);
        else
            DriveResults(world);
        return;
    }
    if (tapUpNext_) {  // the tap that started the match
        input.PointerUp(input.PointerPosition());
        pressed_ = false;
        tapUpNext_ = false;
        return;
    }

    if (!planned_ || frame >= lastPlanFrame_ + kPlanEveryFrames) {
        direction_ = Plan(world);
        lastPlanFrame_ = frame;
        planned_ = true;
    }
    const float radius = FloatingJoystick::RadiusPixels(world.ScreenWidth(), world.ScreenHeight());
    if (!pressed_ || !input.PointerHeld()) {
        input.PointerDown(centre);
        pressed_ = true;
        return;
    }
    input.PointerMove(centre + direction_ * radius);
}

bool VisibleButtonCenter(engine::World& world, const char* objectName, Vector2& center) {
    return ScreenButtons(world).Center(objectName, center);
}

ScreenButtons::ScreenButtons(engine::World& world) {
    std::vector<engine::GameObject*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
        const auto* button = o->GetComponent<engine::Button>();
        if (button && button->IsActiveAndEnabled() && button->interactable &&
            o->GetComponent<engine::RectTransform>())
            buttons_.push_back(o);
        auto& ch = o->GetTransform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
}

bool ScreenButtons::Center(const char* objectName, Vector2& center) const {
    for (const engine::GameObject* o : buttons_) {
        if (o->Name() != objectName) continue;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
        if (r.width > 0 && r.height > 0) {
            center = r.Center();
            return true;
        }
    }
    return false;
}
