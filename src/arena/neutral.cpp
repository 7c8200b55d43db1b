/*
 * Gives the pickup a random heading in whole degrees and hands its power to a crowd on contact.
 * Colliders without a GroupCircle leave it in place, while a circle uses it up even when it has no
 * crowd.
 */
#include "arena/neutral.h"

#include "crowd/characters_inside_controller.h"
#include "crowd/group_circle.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/world.h"

void Neutral::Start() {
    float yaw = static_cast<float>(engine::Rng().Range(0, 360));
    GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

void Neutral::OnTriggerEnter(engine::Collider& other) {
    if (isActivated_) return;
    GroupCircle* circle = other.GetGameObject().GetComponent<GroupCircle>();
    if (!circle) return;
    ::CharactersInsideController* crowd = circle->CharactersInsideController();
    if (crowd) crowd->AddCharactersByNeutrals(power);
    engine::Destroy(GetGameObject());
    isActivated_ = true;
}
