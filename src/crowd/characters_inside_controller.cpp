/*
 * Runs a crowd whose power is its health value: adding, removing and fighting all change that one
 * number. Meeting another crowd starts two tasks, one dealing timed blows and one stepping the
 * members along a curved line each frame. Both watch isFighting_, which also keeps the peacetime
 * ring from moving the same members. When the last opponent leaves or dies, the flag is cleared
 * and the ring is formed again.
 */
#include "crowd/characters_inside_controller.h"

#include <climits>
#include <cmath>
#include <memory>

#include "crowd/character_inside.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_owner.h"
#include "engine/trig.h"
#include "engine/world.h"

void CharactersInsideController::Awake() {
    BaseCharactersInsideController::Awake();
    battleSettings = CrowdBattleSettings();
    idleSettings = CrowdIdleCharactersGroupSettings();
}

int CharactersInsideController::CurrentPower() const {
    return characterBase ? characterBase->CurrentPower() : RealPower();
}

std::vector<CharactersInsideController*> CharactersInsideController::Opponents() const {
    std::vector<CharactersInsideController*> out;
    for (const auto& o : otherCharactersInsideControllers_)
        if (auto* p = o.Get()) out.push_back(p);
    return out;
}

void CharactersInsideController::AddCharacters(int amount) { Health().Regenerate(amount); }

void CharactersInsideController::AddCharactersByNeutrals(int amount) {
    Health().Regenerate(amount);
    onNeutralsAdded_.Invoke(amount);
}

bool CharactersInsideController::RemoveCharacters(int amount) { return Health().Damage(amount); }

void CharactersInsideController::RemoveAllCharacters() { Health().Destroy(); }

void CharactersInsideController::OnOtherGroupEntered(CharactersInsideController& other) {
    // Appended without a search for duplicates, while an exit erases one entry only: a crowd that
    // entered twice has to exit twice.
    otherCharactersInsideControllers_.emplace_back(&other);
    TryActivateFighting();
}

void CharactersInsideController::OnOtherGroupExited(CharactersInsideController& other) {
    auto& list = otherCharactersInsideControllers_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == &other) {
            list.erase(it);
            break;
        }
    }
    if (list.empty()) DeactivateFighting();
}

void CharactersInsideController::TryActivateFighting() {
    if (isFighting_) return;
    for (auto* m : Roster()) m->ActivateAttack();
    StopTask(processUpdatingPlacementTask_);
    // Must be set before the tasks start: the line task loops on this flag and would end at once.
    isFighting_ = true;
    // One line-keeping task at a time: a fight that ends and restarts in one frame must not leave
    // two of them moving the members at double speed.
    StopTask(fightingPositionsTask_);
    fightingPositionsTask_ = StartTask(SetFightingPositions());
    StopTask(processBattleTask_);
    processBattleTask_ = StartTask(ProcessBattle());
}

void CharactersInsideController::DeactivateFighting() {
    if (!isFighting_) return;
    // Cleared before UpdatePlacement starts, which would otherwise return before forming the ring.
    // The battle task is not stopped here; it sees the flag after its current wait and ends
    // itself.
    isFighting_ = false;
    for (auto* m : Roster()) m->DeactivateAttack();
    StartTask(UpdatePlacement());
}

void CharactersInsideController::TryRemoveKilledCharacters() {
    auto& list = otherCharactersInsideControllers_;
    // Walks backwards so that an erase shifts only entries already visited.
    for (size_t i = list.size(); i-- > 0;) {
        CharactersInsideController* other = list[i].Get();
        if (!other || other->GetGameObject().IsDestroying() || other->Health().IsDead())
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
    }
}

engine::Task CharactersInsideController::ProcessBattle() {
    co_await engine::WaitForSeconds(battleSettings.startDelay);
    for (;;) {
        TryRemoveKilledCharacters();
        if (!isFighting_ || otherCharactersInsideControllers_.empty()) {
            DeactivateFighting();
            processBattleTask_ = {};
            co_return;
        }
        const auto opponents = otherCharactersInsideControllers_;  // a listener may change the list
        // One damage value serves the whole round, even as this crowd gains power during it. With
        // a multiplier of 0.1, power 50 and two opponents, raw is 2.5 and each blow takes 2. The
        // list was checked above, so the divisor is not 0.
        float raw = battleSettings.damagePerPowerMult * static_cast<float>(RealPower()) /
                    static_cast<float>(opponents.size());
        int damage = 1;
        // Capped before the cast, because converting a float beyond the int range is undefined
        // behaviour.
        if (raw >= static_cast<float>(INT_MAX))
            damage = INT_MAX;
        else if (raw >= 1.0f)
            damage = static_cast<int>(raw);  // truncates; below 1 (and NaN) becomes 1
        for (const auto& ref : opponents) {
            CharactersInsideController* other = ref.Get();
            // One listed twice and killed by the first entry is not hit again: a dead health
            // would return "not lethal" and hand this crowd power from nothing.
            if (!other || other->Health().IsDead()) continue;
            // Leading in either figure is enough to strike, and equal real power counts as
            // leading. Each crowd runs its own battle task, so two crowds of 30 strike each other.
            if (CurrentPower() > other->CurrentPower() || RealPower() >= other->RealPower())
                AttackCharacter(*other, damage);
            if (Health().IsDead()) co_return;  // our own end came from a listener
        }
        co_await engine::WaitForSeconds(battleSettings.delayBetweenAttacks);
    }
}

void CharactersInsideController::AttackCharacter(CharactersInsideController& other, int damage) {
    // Read before the blow, since a kill yields only what was left: damage 25 against power 10
    // gains 10, not 25. The kill event fires before that gain is added, the hit event after it.
    const int before = other.Health().Value();
    CrowdOwner* otherCharacter = other.CharacterBase();
    const bool lethal = other.Health().Damage(damage);
    int gain = damage;
    if (lethal) {
        onKilledOtherGroup_.Invoke(otherCharacter);
        gain = before;
    }
    Health().Regenerate(gain);
    if (!lethal) onHitOtherGroup_.Invoke(gain);
}

void CharactersInsideController::FightingLine(std::vector<engine::Vector3>& targets, engine::Vector3& direction) const {
    targets.clear();
    direction = {};
    engine::Vector3 self = Position();
    engine::Vector3 sum = self;
    size_t count = 0;
    for (const auto& ref : otherCharactersInsideControllers_) {
        if (auto* o = ref.Get()) {
            sum += o->Position();
            ++count;
        }
    }
    if (count == 0) return;
    // The average of this crowd and its opponents: with this crowd at x = 0 and one opponent at x
    // = 10 the centre is x = 5, and a stand-off of 1 puts the line's ends at x = 4.
    const engine::Vector3 center = sum / static_cast<float>(count + 1);
    const engine::Vector3 toCenter = center - self;
    const float length = toCenter.Magnitude();
    // Crowds on the same spot give no direction. The side vector is then zero too, and every
    // target falls on the centre.
    direction = length > 1e-5f ? toCenter / length : engine::Vector3{};
    const float standOff = battleSettings.distanceFromCenterFightingPoint;
    const int n = CharactersCount();
    const float spacing = battleSettings.GetDistanceByCharactersCount(n);
    const engine::Vector3 side = engine::Vector3::Cross(direction, engine::Vector3::Up());
    float offset = -0.5f * spacing * static_cast<float>(n - 1);
    const float firstBend = offset * battleSettings.arcCurveMultiplier;
    // Subtracting the end's bend leaves both ends at the stand-off and sets the middle back. Three
    // members at spacing 1 and multiplier 0.5 have offsets -1, 0 and 1, so the middle one stands
    // 0.25 behind the ends.
    const float baseBend = firstBend * firstBend;
    targets.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float bend = offset * battleSettings.arcCurveMultiplier;
        targets.push_back(center - direction * standOff + side * offset + direction * (bend * bend - baseBend));
        offset += spacing;
    }
}

engine::Task CharactersInsideController::SetFightingPositions() {
    std::vector<engine::Vector3> targets;
    engine::Vector3 direction;
    while (isFighting_) {
        TryRemoveKilledCharacters();
        if (!otherCharactersInsideControllers_.empty()) {
            LiveRoster();
            FightingLine(targets, direction);
            size_t i = 0;
            for (const auto& ref : charactersInside) {
                if (i >= targets.size()) break;
                ref->MoveStepToTargetPos(targets[i++]);
                ref->TryChangeRotationForAttacking(direction);
            }
        }
        co_await engine::NextFrame();
    }
    fightingPositionsTask_ = {};
}

engine::Task CharactersInsideController::UpdatePlacement() {
    // Raised before the fighting check, so listeners hear of changes in amount during a fight as
    // well.
    OnChangedCharacterAmount().Invoke();
    if (isFighting_) co_return;  // the fighting line owns the members
    SortRosterByHP();
    UpdateMainCharacterHP();
    StopTask(processUpdatingPlacementTask_);
    processUpdatingPlacementTask_ =
        StartTask(SetPositionsAroundCircle(idleSettings.GetRadiusByCharactersCount(RealPower()), nullptr));
    co_await engine::WaitTask(processUpdatingPlacementTask_);
}

engine::Task CharactersInsideController::SetPositionsAroundCircle(float radius, std::function<void()> OnComplete) {
    // Starts at 1 for the main member. It is shared with the callbacks because a member may still
    // hold one after this task has been stopped and its frame is gone.
    auto moving = std::make_shared<int>(1);
    const auto members = Roster();
    auto done = [moving] { --*moving; };
    if (!members.empty() && !members[0]->IsDead())
        members[0]->SetNewLocalPosition(engine::Vector3::Zero(), done);
    else
        --*moving;
    const size_t n = members.size();
    for (size_t k = 1; k < n; ++k) {
        // The main member takes the centre and the others share the circle: five members give 0,
        // 90, 180 and 270 degrees. A lone member never enters the loop, so n - 1 is not 0 here.
        float degrees = static_cast<float>(k - 1) * 360.0f / static_cast<float>(n - 1);
        float angle = degrees * engine::kDeg2Rad;
        if (members[k]->IsDead()) continue;  // would never report
        ++*moving;
        members[k]->SetNewLocalPosition({engine::Sin(angle) * radius, 0, engine::Cos(angle) * radius}, done);
    }
    // The predicate captures a plain pointer: the compiler mishandles awaiter temporaries with
    // non-trivial captures. The counter itself lives on in this frame.
    const int* movingNow = moving.get();
    co_await engine::WaitWhile([movingNow] { return *movingNow > 0; });
    if (OnComplete) OnComplete();
}
