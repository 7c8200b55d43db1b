// Skins: per skin, the member templates from the smallest (HP 1) to the largest. The roster relies
// on that order: a full group of members of one template merges into the next one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "crowd/skin_name.h"
#include "engine/behaviour.h"
#include "engine/world.h"

// One member template with the HP its CharacterInside carries, readable without instantiating it.
class CharacterInsideTemplate {
public:
    CharacterInsideTemplate(int hp, engine::TemplateRef prefab) : hp_(hp), prefab_(std::move(prefab)) {}
    int HP() const { return hp_; }
    const engine::TemplateRef& Prefab() const { return prefab_; }

private:
    int hp_;
    engine::TemplateRef prefab_;
};

namespace Velmora {

class CharactersInsideContainer {
public:
    ::SkinName skinName = ::SkinName::Soldier;
    std::string displayName;  // the text key of what the shop shows under it; the enum name stays in saves
    std::vector<CharacterInsideTemplate> charactersInside;  // increasing HP, the first of HP 1

    ::SkinName SkinName() const { return skinName; }
};

}  // namespace Velmora

using CharactersInsideContainerRef = std::shared_ptr<const Velmora::CharactersInsideContainer>;

// Kept for authored scenes that still carry the component; it does nothing.
class CharactersInsideContainer : public engine::Behaviour {
protected:
    void Start() override {}
    void Update() override {}
};

class CharactersInsideContainersData {
public:
    std::vector<CharactersInsideContainerRef> charactersInsideContainers;

    // The first container of that skin; null, with an error line, when there is none.
    CharactersInsideContainerRef GetTargetContainer(SkinName skinName) const;
    // Whether a container of that skin is there (for loaders, which report it their own way).
    bool Has(SkinName skinName) const;
    // A uniformly drawn container; null when the list is empty.
    CharactersInsideContainerRef GetRandomContainer() const;
};
