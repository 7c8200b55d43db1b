/*
 * Turns the crowd's health into a radius, applies it to the collider and the ring together, and
 * reports contacts between circles to the controller. A change in the number of characters starts
 * a task that moves the radius to its new target over several frames; Start, SetRadiusMultiplier
 * and UpdateColliderImmediately apply it in one step.
 */
#include "crowd/group_circle.h"

#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "engine/world.h"

void GroupCircle::Awake() {
    // Replaces whatever the field held before Awake with the configured settings.
    groupCircleSettings = CrowdGroupCircleSettings();
    if (!sphereCollider) sphereCollider = GetGameObject().GetComponent<engine::Collider>();
    if (!rootTransform) rootTransform = GetTransform().GetChild(0);
    FindController();
}

// The crowd object may be built piece by piece on a live object, where the controller comes after
// this circle; look again on the first frame.
void GroupCircle::FindController() {
    if (!controller_) controller_ = GetGameObject().GetComponentInParent<::CharactersInsideController>(true);
    // Awake and Start both come here; listening_ keeps the second call from adding a second
    // listener, which would start the resize twice per event.
    if (controller_ && !listening_) {
        listening_ = true;
        controller_->OnChangedCharacterAmount().AddListener(*this, [this] { UpdateCollider(); });
    }
}

void GroupCircle::Start() {
    FindController();
    ApplyRadius(GroupRadius());
}

float GroupCircle::GroupRadius() const {
    const auto* c = controller_.Get();
    int power = c ? c->Health().Value() : 0;
    return groupCircleSettings.GetCurrentRadiusByPower(power) * radiusMultiplier_;
}

float GroupCircle::CurrentRadius() const { return sphereCollider ? sphereCollider->Radius() : 0.0f; }

void GroupCircle::SetRadiusMultiplier(float newMult) {
    radiusMultiplier_ = newMult;
    ApplyRadius(GroupRadius());
}

void GroupCircle::UpdateColliderImmediately() { ApplyRadius(GroupRadius()); }

void GroupCircle::UpdateCollider() {
    StopTask(processUpdatingColliderTask_);
    // The target is computed once, here. A further change stops the task and starts another from
    // the radius reached so far.
    processUpdatingColliderTask_ = StartTask(ProcessUpdatingCollider(GroupRadius()));
}

engine::Task GroupCircle::ProcessUpdatingCollider(float targetRadius) {
    for (;;) {
        float current = CurrentRadius();
        // The exact comparison can succeed because MoveTowards stops on the target instead of
        // passing it.
        if (current == targetRadius) {
            processUpdatingColliderTask_ = {};
            co_return;
        }
        // Scaled by the frame time: at a speed of 1, growing from 1.7 to 2.5 takes 0.8 seconds at
        // any frame rate.
        float step = groupCircleSettings.changingRadiusSpeed * engine::Time::DeltaTime();
        ApplyRadius(engine::Mathf::MoveTowards(current, targetRadius, step));
        co_await engine::NextFrame();
    }
}

void GroupCircle::ApplyRadius(float r) {
    if (rootTransform) rootTransform->SetLocalScale({r, r, r});
    if (sphereCollider) sphereCollider->SetRadius(r);
}

::CharactersInsideController* GroupCircle::OtherController(engine::Collider& other) const {
    const auto* c = controller_.Get();
    // Once this crowd is dead, both entries and exits are ignored.
    if (!c || c->Health().IsDead()) return nullptr;
    auto* otherCircle = other.GetGameObject().GetComponent<GroupCircle>();
    if (!otherCircle) return nullptr;
    auto* otherController = otherCircle->CharactersInsideController();
    return otherController == c ? nullptr : otherController;  // never fight oneself
}

void GroupCircle::OnTriggerEnter(engine::Collider& other) {
    // A non-null result implies that controller_ is set, so it needs no check of its own.
    if (auto* o = OtherController(other)) controller_->OnOtherGroupEntered(*o);
}

void GroupCircle::OnTriggerExit(engine::Collider& other) {
    if (auto* o = OtherController(other)) controller_->OnOtherGroupExited(*o);
}
