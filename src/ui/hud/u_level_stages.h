// The stage strip of the current level section: the section's icon, the next level's section icon,
// and one marker per level of the section (passed levels green, the current one yellow).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Image;
}

class ULevelStages : public engine::Behaviour {
public:
    static constexpr engine::Color kPassedColor{0, 1, 0, 1};
    static constexpr engine::Color kCurrentColor{1, 0.92156863f, 0.015686275f, 1};

    engine::Ref<engine::Image> firstIconImg;
    engine::Ref<engine::Image> secondIconImg;
    std::vector<engine::Ref<engine::Image>> levelStageImgs;
    // The sprite of a section icon name (authored with the screen).
    std::function<int(const std::string&)> iconSprite;

protected:
    void Awake() override;
};
