/*
 * Finds a skin's container by a linear scan that skips null entries and takes the first match, or
 * draws one by random index.
 */
#include "crowd/characters_inside_container.h"

#include <string>

#include "engine/log.h"
#include "engine/random.h"

CharactersInsideContainerRef CharactersInsideContainersData::GetTargetContainer(SkinName skinName) const {
    for (const auto& c : charactersInsideContainers)
        if (c && c->SkinName() == skinName) return c;
    engine::Log::Error(std::string("Cannot find target skin name: ") + NameForLog(skinName));
    return nullptr;
}

bool CharactersInsideContainersData::Has(SkinName skinName) const {
    for (const auto& c : charactersInsideContainers)
        if (c && c->SkinName() == skinName) return true;
    return false;
}

CharactersInsideContainerRef CharactersInsideContainersData::GetRandomContainer() const {
    if (charactersInsideContainers.empty()) return nullptr;
    int index = engine::Rng().Range(0, static_cast<int>(charactersInsideContainers.size()));
    // The drawn entry is not tested, so a null entry in the list comes back as null, just as an
    // empty list does.
    return charactersInsideContainers[static_cast<size_t>(index)];
}
