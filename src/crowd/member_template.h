// Member templates: a member object is CharacterInside + its animation and VFX controllers on the
// root, a "Model" child with the animator, under it a "Body" with the renderer and its material
// setter, and the recruit / merge / attack / death effects as children.
#pragma once

#include <string>

#include "crowd/characters_inside_container.h"
#include "crowd/skin_name.h"

struct MemberTemplateDesc {
    SkinName skin = SkinName::Soldier;
    int hp = 1;
    float scale = 1;             // the figure's size
    std::string mesh = "plain";  // a model of data/models/
    int gear = 0;                // the model's tier parts shown
    int materialSlots = 1;       // slots of the body renderer
    int colorSlot = 0;           // the slot that takes the crowd's colour
};

CharacterInsideTemplate MakeMemberTemplate(const MemberTemplateDesc& desc);
