// A stand-in match for the renderer's tests and benchmark, built from engine objects only: ground,
// border, safe zone, seven crowds of every skin with rings and power labels, neutral pickups,
// looping effects and a camera; it needs no game code. Members and pickups are the models of
// data/models/ (drawn once loaded into engine::ModelLibrary).
#pragma once

namespace engine {
class World;
}

namespace render {

struct ShowcaseOptions {
    int crowds = 7;
    int membersPerCrowd = 60;
    int pickups = 100;
    bool effects = true;
};

void BuildShowcaseScene(engine::World& world, const ShowcaseOptions& options = {});

}  // namespace render
