// A random sticker on the results screen.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Image;
}

class UResultSticker : public engine::Behaviour {
public:
    std::vector<int> stickerSprites;  // authored; loading refuses an empty list
    engine::Ref<engine::Image> stickerImg;

protected:
    void Awake() override;
};
