// A crowd's sense of touch: a trigger sphere drawn as a ring on the ground, whose radius follows the
// crowd's real power. Two crowds fight while their circles overlap.
#pragma once

#include "crowd/crowd_settings.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/physics.h"

class CharactersInsideController;

class GroupCircle final : public engine::Behaviour {
public:
    using GroupCircleSettings = ::GroupCircleSettings;

    GroupCircleSettings groupCircleSettings;
    // Authored: the collider on the same object, the drawn ring (the first child), the crowd.
    engine::Collider* sphereCollider = nullptr;
    engine::Transform* rootTransform = nullptr;

    ::CharactersInsideController* CharactersInsideController() const { return controller_.Get(); }
    float GroupRadius() const;
    float RadiusMultiplier() const { return radiusMultiplier_; }
    // The radius applied now (the sphere's).
    float CurrentRadius() const;

    void SetRadiusMultiplier(float newMult);
    void UpdateColliderImmediately();

    // Trigger reactions; public so the arena's tools can feed contacts by hand.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void FindController();
    void UpdateCollider();
    void ApplyRadius(float r);
    engine::Task ProcessUpdatingCollider(float targetRadius);
    ::CharactersInsideController* OtherController(engine::Collider& other) const;

    engine::Ref<::CharactersInsideController> controller_;
    bool listening_ = false;
    engine::TaskHandle processUpdatingColliderTask_{};
    float radiusMultiplier_ = 1;
};
