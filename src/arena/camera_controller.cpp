/*
 * Each late step Follow measures the player's velocity, asks Desired for a focus point and an
 * offset, moves the smoothed pair towards them and places the camera at their sum. Desired builds
 * its framing in layers: power sets the offset, motion shifts the focus, a fight may replace the
 * focus and lengthen the offset, and the arena limits come last. Both the fight and the arena
 * steps rely on Footprint to learn how much ground a given offset shows. Without a player the
 * camera stays where it is.
 */
#include "arena/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "arena/level.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "engine/trig.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_events_manager.h"
#include "frame/stage_manager.h"

using engine::Vector3;

namespace {

constexpr Vector3 kLookAbove{0, 1, 0};  // the camera aims a little above the ground point
constexpr float kMaxFightPullBack = 2;  // a fight never pushes the camera further than this
constexpr float kMinFitZoom = 0.5f;     // nor fitting a wide screen to the arena closer than this
constexpr float kKeepInside = 0.65f;    // the player stays within this share of the view's half

// One step of a critically damped spring toward a target held still over the step, solved exactly.
void Spring(Vector3& x, Vector3& v, Vector3 target, float omega, float dt) {
    // With x = 1, v = 0, target 0, omega 2 and dt 0.5, push is 1 and decay about 0.368, so x
    // becomes about 0.736 and v about -0.736. Both results need the old v, which is why push is
    // computed first.
    const Vector3 y = x - target;
    const Vector3 push = (v + y * omega) * dt;
    const float decay = engine::Exp(-omega * dt);
    x = target + (y + push) * decay;
    v = (v - push * omega) * decay;
}

}  // namespace

CameraController::GroundRect CameraController::Footprint(Vector3 offset, float fieldOfView, float aspect) {
    const Vector3 forward = (kLookAbove - offset).Normalized();
    Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
    // Looking straight down makes forward parallel to the up axis and the cross product zero, so
    // the x axis stands in as the screen's right.
    if (right.SqrMagnitude() == 0) right = {1, 0, 0};
    const Vector3 up = Vector3::Cross(forward, right);
    const float tanV = engine::Tan(fieldOfView * engine::kDeg2Rad * 0.5f);
    const float tanH = tanV * aspect;
    auto hit = [&](float sx, float sy) {
        const Vector3 dir = forward + right * (sx * tanH) + up * (sy * tanV);
        // From height 10, a ray with dir.y = -0.5 meets the ground after 20 times dir. The small
        // threshold keeps nearly level rays out of the division.
        if (dir.y < -1e-4f && offset.y > 0) return offset + dir * (-offset.y / dir.y);
        return Vector3{dir.x, 0, dir.z}.Normalized() * kFarAway;  // above the horizon
    };
    // The ranges start inside out, so the hits below pull each end to a real extent.
    GroundRect g{kFarAway, -kFarAway, kFarAway, -kFarAway, kFarAway, -kFarAway};
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vector3 h = hit(sx, sy);
            g.minX = std::min(g.minX, h.x);
            g.maxX = std::max(g.maxX, h.x);
            g.minZ = std::min(g.minZ, h.z);
            g.maxZ = std::max(g.maxZ, h.z);
        }
        const Vector3 mid = hit(sx, 0);
        g.midMinX = std::min(g.midMinX, mid.x);
        g.midMaxX = std::max(g.midMaxX, mid.x);
    }
    return g;
}

void CameraController::Awake() {
    if (const GameConfig* config = GameManager::GameConfig()) settings_ = config->cameraSettings;
    camera_ = GetGameObject().GetComponent<engine::Camera>();
    if (!camera_) camera_ = &GetGameObject().AddComponent<engine::Camera>();
    camera_->fieldOfView = settings_.fieldOfView;
}

void CameraController::Start() {
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageManager* sm = GameManager::StageManager())
        sm->InvokeOnGameplayStartOrImmediatelyIfStarted(*this, [this] { isGameplayStarted_ = true; });
    if (StageEventsManager* events = GameManager::StageEventsManager())
        events->OnVisualShopOpenEvent().AddListener(*this,
                                                    [this](bool isOpen) { isVisualShopOpen_ = isOpen; });
    // Places the camera at once, so the first frame doesn't show it gliding in from its authored
    // position.
    Follow(true);
}

CameraController::Framing CameraController::Desired(const Player& player) const {
    Framing f{player.Position(), {}};
    // The shop framing applies only before gameplay and returns early, so lead, fight and arena
    // limits don't touch it.
    if (isVisualShopOpen_ && !isGameplayStarted_) {
        f.offset = settings_.visualShopOffset;
        return f;
    }
    const float t = engine::Mathf::InverseLerp(settings_.minMaxPower.x, settings_.minMaxPower.y,
                                               static_cast<float>(player.CurrentPower()));
    f.offset = Vector3::Lerp(settings_.offset, settings_.offsetAtMaxPower, t);
    Vector3 lead = playerVelocity_ * settings_.leadSeconds;
    lead.y = 0;
    // At speed 6 with leadSeconds 0.5 the lead is 3; a maxLead of 2 shortens it to 2 in the same
    // direction.
    if (lead.Magnitude() > settings_.maxLead) lead = lead.Normalized() * settings_.maxLead;
    f.focus += lead;
    FrameFight(player, f);
    // This must come after the fight framing, because the limits depend on the final offset and
    // clamp the final focus.
    KeepOnArena(f);
    return f;
}

void CameraController::FrameFight(const Player& player, Framing& f) const {
    const CharactersInsideController* crowd = player.CharactersInsideController();
    if (!crowd || !crowd->IsFighting()) return;
    const Vector3 p = player.Position();
    // The box starts at the player and grows to take in each opponent's position.
    float minX = p.x, maxX = p.x, minZ = p.z, maxZ = p.z;
    int opponents = 0;
    crowd->ForEachOpponent([&](const CharactersInsideController& other) {
        const Vector3 o = other.Position();
        minX = std::min(minX, o.x);
        maxX = std::max(maxX, o.x);
        minZ = std::min(minZ, o.z);
        maxZ = std::max(maxZ, o.z);
        ++opponents;
    });
    if (opponents == 0) return;
    // Both crowds in the middle of the view, pulled back until the margin around them shows.
    f.focus = {(minX + maxX) * 0.5f, p.y, (minZ + maxZ) * 0.5f};
    // With the player at x = 0, an opponent at x = 10 and a margin of 3, halfX is 8.
    const float halfX = (maxX - minX) * 0.5f + settings_.fightMargin;
    const float halfZ = (maxZ - minZ) * 0.5f + settings_.fightMargin;
    const GroundRect g = Footprint(f.offset, settings_.fieldOfView, camera_ ? camera_->Aspect() : 1);
    // The view needn't be symmetric about the focus, so the shorter side decides what is surely
    // visible.
    const float seenX = std::min(-g.minX, g.maxX), seenZ = std::min(-g.minZ, g.maxZ);
    float scale = 1;
    if (seenX > 0) scale = std::max(scale, halfX / seenX);
    if (seenZ > 0) scale = std::max(scale, halfZ / seenZ);
    // If halfX is 8 and seenX is 5, the offset grows 1.6 times; a seenX of 3 would ask for 2.67
    // and gets 2. The scale starts at 1, so a fight never brings the camera closer.
    f.offset *= std::min(scale, kMaxFightPullBack);
}

void CameraController::KeepOnArena(Framing& f) const {
    StageProgressManager* registry = stageProgressManager_.Get();
    const Level* level = registry ? registry->Level() : nullptr;
    const Player* player = registry ? registry->Player() : nullptr;
    if (!level || !player) return;
    const engine::Vector2 size = level->ArenaSize();
    // An arena without a positive size sets no limits; written this way, the test also rejects
    // NaN.
    if (!(size.x > 0 && size.y > 0)) return;
    const float aspect = camera_ ? camera_->Aspect() : 1;
    const float m = settings_.edgeMargin;
    GroundRect g = Footprint(f.offset, settings_.fieldOfView, aspect);
    // A view wider than the arena comes in until its sides fit (a wide window).
    const float wide = g.midMaxX - g.midMinX, room = size.x + 2 * m;
    // An arena 20 wide with margin 1 gives room 22, so a view 33 wide scales the offset by two
    // thirds. The footprint is then measured again, since the limits below depend on it.
    if (wide > room) {
        f.offset *= std::max(kMinFitZoom, room / wide);
        g = Footprint(f.offset, settings_.fieldOfView, aspect);
    }
    const float lo = -size.x * 0.5f - m - g.midMinX, hi = size.x * 0.5f + m - g.midMaxX;
    // With size 20, margin 1 and a middle row from -8 to 8, the focus may move between -3 and 3.
    // If the view is still too wide, lo exceeds hi and the midpoint shares the overhang equally.
    f.focus.x = lo <= hi ? std::clamp(f.focus.x, lo, hi) : (lo + hi) * 0.5f;
    // The near edge stays on the arena; beyond the far edge lies the horizon.
    if (f.offset.z < 0)
        f.focus.z = std::max(f.focus.z, -size.y * 0.5f - m - g.minZ);
    else if (f.offset.z > 0)
        f.focus.z = std::min(f.focus.z, size.y * 0.5f + m - g.maxZ);
    // Never so far that the player's crowd drifts to the screen's edge.
    const Vector3 p = player->Position();
    // Applied after the arena limits, so keeping the player in view wins over hiding the ground
    // outside. With a middle row from -8 to 8, the focus stays within 5.2 of the player.
    f.focus.x = std::clamp(f.focus.x, p.x - kKeepInside * g.midMaxX, p.x - kKeepInside * g.midMinX);
    // maxZ can reach to the horizon, so the near extent caps it; otherwise the player could drift
    // far up the screen.
    f.focus.z =
        std::clamp(f.focus.z, p.z - kKeepInside * std::min(g.maxZ, -g.minZ), p.z - kKeepInside * g.minZ);
}

Vector3 CameraController::DesiredPosition() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    const Player* player = registry ? registry->Player() : nullptr;
    if (!player) return GetTransform().Position();
    const Framing f = Desired(*player);
    return f.focus + f.offset;
}

void CameraController::LateUpdate() {
    Follow(false);
}

void CameraController::Follow(bool snap) {
    StageProgressManager* registry = stageProgressManager_.Get();
    Player* player = registry ? registry->Player() : nullptr;
    if (!player) return;
    const float dt = engine::Time::DeltaTime();
    const Vector3 p = player->Position();
    // There is no earlier position to compare with on the first placement, so the velocity starts
    // at zero. Testing placed_ also covers a player who first appears after Start.
    if (snap || !placed_)
        playerVelocity_ = {};
    else if (dt > 0)
        playerVelocity_ = (p - lastPlayerPosition_) / dt;
    lastPlayerPosition_ = p;
    const Framing want = Desired(*player);
    if (snap || !placed_) {
        focus_ = want.focus;
        offset_ = want.offset;
        focusVelocity_ = offsetVelocity_ = {};
        placed_ = true;
    } else if (dt > 0) {
        Spring(focus_, focusVelocity_, want.focus, settings_.followSharpness, dt);
        Spring(offset_, offsetVelocity_, want.offset, settings_.followSharpness, dt);
    }
    const Vector3 position = focus_ + offset_;
    GetTransform().SetPosition(position);
    const Vector3 look = focus_ + kLookAbove - position;
    // A look vector of almost no length has no direction, so the old rotation stays.
    if (look.SqrMagnitude() > 1e-6f) GetTransform().SetRotation(engine::Quaternion::LookRotation(look));
}
