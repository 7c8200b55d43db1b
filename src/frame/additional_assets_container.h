// Small assets that do not belong to one tuning record.
#pragma once

#include <memory>

class CharacterColorSchemeContainer;  // the crowd's colour schemes

struct AdditionalAssetsContainer {
    // The colour schemes characters and crowd members take their colour and material from.
    std::shared_ptr<const CharacterColorSchemeContainer> characterColorSchemeContainer;
};
