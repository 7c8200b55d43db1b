// Builds a crowd on a character's object: the holder with the starting members, the group circle
// with its trigger and drawn ring, the power label and gain announcer, and the crowd controller
// last, so its creation step finds the members already in place.
//
// Best called from a template builder (engine::Template), so every creation step runs after the
// whole object is built; on a live object it works too (the circle and labels find the controller
// on their first frame). The owner (CrowdOwner) is taken from the root's components unless given;
// add it before calling this.
#pragma once

#include <vector>

#include "crowd/characters_inside_container.h"
#include "crowd/layers.h"

class CharactersInsideController;
class CrowdOwner;

struct CrowdObjectDesc {
    CharactersInsideContainerRef skin;
    std::vector<int> startMemberHPs{1};  // each must be an HP of the skin's templates
    CrowdOwner* owner = nullptr;
    int groupCircleLayer = kLayerGroupCircle;
};

CharactersInsideController& BuildCrowdObject(engine::GameObject& root, const CrowdObjectDesc& desc);
