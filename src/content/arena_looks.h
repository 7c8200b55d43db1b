// How each section's arenas look: the floor's tint, the walls' colour and a few props (rocks,
// trees, cacti) scattered on the floor outside the walls, where nobody plays. Props are picture
// only: no colliders. Their places come from the level's name, so an arena looks the same every
// time and the game's random sequence is left alone.
//
// data/arena_looks.json (optional; without it every arena keeps the renderer's default colours):
//   { "sections": { "Meadow": { "floor": "#DDEFCB", "walls": "#6F8F4E",
//                               "props": [ { "kind": "tree", "count": 14, "color": "#3E8E41" } ] } } }
// kind: "rock", "tree", "cactus" or "statue"; count 0 to 200. A statue stands on a pedestal and
// spins slowly; its shape is picked from "meshes" (e.g. ["ranger", "cube"]: "cube" or a model of
// data/models/) and "spin" is its speed in degrees per second: { "kind": "statue", "count": 4, "color":
// "#E8B83A", "meshes": ["ranger"], "spin": 30 }. "models" draws a prop's parts as models of
// data/models/ instead of boxes, each filling its box: { "Rock": "rock" } (a rock's part is
// "Rock", a tree's "Trunk" and "Crown", a cactus's "Stem" and "Arm", a statue's "Pedestal").
// "ground" (optional) textures the floor: { "pattern": "tiles", "second": "#D5DBD0", "path": "#E8DCC8",
// "scale": 8, "noise": 0.1, "paths": 0.4 }: pattern "plain", "tiles", "grass" or "sand"; "second"
// is the pattern's other colour, "path" the worn paths' colour; scale 1 to 64 world units per
// repeat; noise and paths 0 to 1. "sky" (optional) is the gradient behind the far edge:
// { "top": "#7FB2E5", "horizon": "#E4EEF5" }.
// "edge" (optional) builds the walls from pieces of a model of data/models/ (or "cube") in the walls' colour,
// laid end to end around the arena instead of the plain wall: { "model": "hedge", "length": 3,
// "height": 1.4, "depth": 1, "jitter": 0.2 }: each piece at most "length" long (0.5 to 20), "height"
// 0.25 to 10 and "depth" 0.1 to 10 units, and up to "jitter" (0 to 1) of its height lower or higher.
// "details" (optional) scatters small low things over the arena's floor, where the crowds walk: tufts,
// flowers, pebbles. Each entry is one kind: { "model": "rock", "count": 80, "colors": ["#6FAA4F"],
// "size": 0.4, "height": 0.15 }: a model of data/models/ (or "cube"), 0 to 400 of them, each in one of
// the colours, about "size" wide (0.0625 to 2 units) and at most "height" high (0.03125 to 0.5: below
// a member's knee, so none ever hides a crowd). Like the edge they are scenery, placed from the level's name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/json_reader.h"
#include "engine/math.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"

struct ArenaLook {
    enum class PropKind { Rock, Tree, Cactus, Statue };
    struct Props {
        PropKind kind = PropKind::Rock;
        int count = 0;
        engine::Material material;
        std::vector<std::string> meshes;            // statues: the shapes to pick from
        float spin = 0;                             // statues: degrees per second
        std::map<std::string, std::string> models;  // part name -> model (else a box)
    };
    engine::Material floor{"Floor", {0.93f, 0.94f, 0.9f, 1}};
    engine::Material walls{"Walls", {0.6f, 0.6f, 0.62f, 1}};
    struct Edge {
        std::string model;  // empty: the plain wall
        float length = 3, height = 1.2f, depth = 0.6f, jitter = 0;
    };
    struct Detail {
        std::string model = "rock";
        int count = 0;
        std::vector<engine::Material> colors;  // one picked for each
        float size = 0.3f, height = 0.1f;
    };
    engine::GroundLook ground;
    Edge edge;
    std::vector<Props> props;
    std::vector<Detail> details;
};

struct ArenaLooks {
    std::map<std::string, ArenaLook> sections;  // by section name
    const ArenaLook* Find(const std::string& section) const;
};

inline constexpr const char* kArenaLooksFile = "arena_looks.json";

// With `assets`, each model a statue names is read and checked too.
std::shared_ptr<const ArenaLooks> ReadArenaLooks(const engine::JsonReader& root,
                                                 const engine::Assets* assets = nullptr);
// Null when the file does not exist; DataError when it is malformed.
std::shared_ptr<const ArenaLooks> LoadArenaLooks(const engine::Assets& assets);

// Tints the level's "Ground" and "Border" (or builds the edge in its place), adds the props
// around an arena of that size and the details on its floor.
// Materials are the look's own, so the look must outlive the level (the game keeps it for good).
void ApplyArenaLook(engine::GameObject& levelRoot, const std::string& levelName, engine::Vector2 arenaSize,
                    const ArenaLook& look);
