/*
 * Reads the look of each level section (colours, ground, edge, details, props) and dresses a level
 * with it. ReadArenaLooks checks the data and stores the looks by section name; Find picks one,
 * and ApplyArenaLook recolours the level's ground and border, then adds edge, details and props
 * under separate holders. Each of those three draws from its own random sequence seeded from the
 * level's name, so the same name, size and look give the same places again. Renderers are given
 * pointers to the look's materials, so the looks must outlive the level.
 */
#include "content/arena_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/prop_fader.h"
#include "engine/data_error.h"
#include "engine/model.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "ui/motion/motion_effects.h"

namespace {
constexpr int kMaxProps = 200;
constexpr int kMaxEdgePieces = 200;   // a side
constexpr int kMaxDetails = 400;      // of one kind
constexpr float kDetailInset = 0.5f;  // from the walls, so none pokes through the edge
constexpr float kInnerGap = 2.0f;     // from the wall to the nearest prop
// Props thus stand between 2 and 16 beyond the wall, short of the floor's end at 20.
constexpr float kBandWidth = 14.0f;   // the floor goes 20 beyond the walls
const engine::Material kTrunk{"Trunk", {0.45f, 0.3f, 0.18f, 1}};
const engine::Material kPedestal{"Pedestal", {0.85f, 0.85f, 0.82f, 1}};

std::optional<ArenaLook::PropKind> ParseKind(const std::string& s) {
    if (s == "rock") return ArenaLook::PropKind::Rock;
    if (s == "tree") return ArenaLook::PropKind::Tree;
    if (s == "cactus") return ArenaLook::PropKind::Cactus;
    if (s == "statue") return ArenaLook::PropKind::Statue;
    return std::nullopt;
}

std::optional<engine::GroundLook::Pattern> ParsePattern(const std::string& s) {
    using P = engine::GroundLook::Pattern;
    if (s == "plain") return P::Plain;
    if (s == "tiles") return P::Tiles;
    if (s == "grass") return P::Grass;
    if (s == "sand") return P::Sand;
    return std::nullopt;
}

// Only the pattern is required; each other field left out keeps GroundLook's own default. The sky
// colours are not read here but added by ReadArenaLooks.
engine::GroundLook ReadGround(const engine::JsonReader& g) {
    engine::GroundLook look;
    engine::JsonReader pattern = g.Field("pattern");
    auto parsed = ParsePattern(pattern.AsString());
    if (!parsed) pattern.Fail("expected plain, tiles, grass or sand");
    look.pattern = *parsed;
    look.second = g.ColorOr("second", look.second);
    look.path = g.ColorOr("path", look.path);
    look.scale = g.FloatOr("scale", look.scale, 1, 64);
    look.noise = g.FloatOr("noise", look.noise, 0, 1);
    look.paths = g.FloatOr("paths", look.paths, 0, 1);
    g.Finish();
    return look;
}

// "cube" or a model of data/models/; with the data folder at hand, the model is read and checked.
void CheckModel(const engine::JsonReader& field, const engine::Assets* assets, const std::string& mesh) {
    if (!assets) return;
    try {
        engine::ModelLibrary::Shared().Load(*assets, mesh);
    } catch (const engine::DataError& e) {
        field.Fail(std::string("expected cube or a model: ") + e.what());
    }
}

ArenaLook::Edge ReadEdge(const engine::JsonReader& e, const engine::Assets* assets) {
    ArenaLook::Edge edge;
    engine::JsonReader model = e.Field("model");
    edge.model = model.AsString();
    if (edge.model != "cube") CheckModel(model, assets, edge.model);
    edge.length = e.FloatOr("length", edge.length, 0.5f, 20);
    edge.height = e.FloatOr("height", edge.height, 0.25f, 10);
    edge.depth = e.FloatOr("depth", edge.depth, 0.1f, 10);
    edge.jitter = e.FloatOr("jitter", edge.jitter, 0, 1);
    e.Finish();
    return edge;
}

ArenaLook::Detail ReadDetail(const engine::JsonReader& d, const std::string& section,
                             const engine::Assets* assets) {
    ArenaLook::Detail detail;
    engine::JsonReader model = d.Field("model");
    detail.model = model.AsString();
    if (detail.model != "cube") CheckModel(model, assets, detail.model);
    detail.count = d.Int("count", 0, kMaxDetails);
    engine::JsonReader colors = d.Field("colors");
    for (const engine::JsonReader& c : colors.AsArray())
        detail.colors.push_back({"Detail" + section, c.AsColor()});
    // AddDetails picks an index up to size() - 1, which would wrap round to a huge number for an
    // empty list.
    if (detail.colors.empty()) colors.Fail("expected at least one colour");
    detail.size = d.FloatOr("size", detail.size, 0.0625f, 2);
    detail.height = d.FloatOr("height", detail.height, 0.03125f, 0.5f);
    d.Finish();
    return detail;
}

// Mixes the name byte by byte, with 64-bit wrap-around, into a seed that is the same on every
// platform, which std::hash doesn't promise. Changing a constant here rearranges the props and
// details of the levels.
uint64_t NameSeed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// The parts a prop kind is built of, by name.
bool IsPartOf(ArenaLook::PropKind kind, const std::string& part) {
    // These must match the names AddProp passes to Cube, which looks models up by them. A statue's
    // figure is left out: its mesh comes from "meshes".
    switch (kind) {
        case ArenaLook::PropKind::Rock:
            return part == "Rock";
        case ArenaLook::PropKind::Tree:
            return part == "Trunk" || part == "Crown";
        case ArenaLook::PropKind::Cactus:
            return part == "Stem" || part == "Arm";
        case ArenaLook::PropKind::Statue:
            return part == "Pedestal";
    }
    return false;
}

// The name has two jobs: it names the object and is the key into props.models. A part without an
// entry there is drawn as "cube".
void Cube(engine::GameObject& parent, const char* name, engine::Vector3 localPos, engine::Vector3 scale,
          float yaw, const engine::Material* material, const ArenaLook::Props& props) {
    engine::GameObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(localPos);
    o.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    o.GetTransform().SetLocalScale(scale);
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    auto model = props.models.find(name);
    mr.mesh = model == props.models.end() ? "cube" : model->second;
    mr.SetMaterials({material});
}

// One straight run of wall pieces from `from` to `to` (on the floor), each piece's length
// stretched a little so a whole number of them fills the run.
void EdgeRun(engine::GameObject& holder, const ArenaLook& look, engine::Vector3 from, engine::Vector3 to,
             engine::Random& rng) {
    const ArenaLook::Edge& edge = look.edge;
    const engine::Vector3 run = to - from;
    const float length = run.Magnitude();
    // Capped, so a huge arena gets longer pieces rather than thousands of them.
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(length / edge.length - 1e-3f)), 1, kMaxEdgePieces);
    // A run of 10 with pieces of 3 gives 3.33, rounded up to 4 pieces of 2.5. The 0.001 taken off
    // first absorbs rounding errors: a ratio of 4.0001 stays at 4 pieces and doesn't become 5. At
    // the cap, a run of 1000 with pieces of 1 gives 200 pieces of 5.
    const float piece = length / static_cast<float>(pieces);
    const float yaw = engine::Atan2(-run.z, run.x) * engine::kRad2Deg;  // the model runs along x
    for (int i = 0; i < pieces; ++i) {
        const float height = edge.height * (1 + edge.jitter * rng.Range(-1.0f, 1.0f));
        // The middle of piece i: with 4 pieces the fractions are 0.125, 0.375, 0.625 and 0.875, so
        // neighbours meet end to end.
        engine::Vector3 at = from + run * ((static_cast<float>(i) + 0.5f) / static_cast<float>(pieces));
        at.y = height * 0.5f;
        engine::GameObject& o = holder.GetWorld().CreateObject("EdgePiece", &holder.GetTransform());
        o.GetTransform().SetLocalPosition(at);
        o.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
        o.GetTransform().SetLocalScale({piece, height, edge.depth});
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = edge.model;
        mr.SetMaterials({&look.walls});
    }
}

// The edge's pieces just outside the arena's rectangle; the near and far runs reach over the corners.
void AddEdge(engine::GameObject& levelRoot, const ArenaLook& look, const std::string& levelName,
             engine::Vector2 arenaSize) {
    engine::GameObject& holder = levelRoot.GetWorld().CreateObject("Edge", &levelRoot.GetTransform());
    holder.SetScenery(true);
    holder.AddComponent<PropFader>();
    engine::Random rng(NameSeed(levelName + "/edge"));
    // Half the depth moves the pieces' centre line outwards, so their inner face lies on the
    // arena's border. For an arena of 40 by 60 and a depth of 1, d is 0.5, hx 20.5 and hz 30.5:
    // the near and far runs span x from -21 to 21, the side runs z from -30 to 30, and so they
    // meet at the corners without overlapping.
    const float d = look.edge.depth * 0.5f;
    const float hx = arenaSize.x * 0.5f + d, hz = arenaSize.y * 0.5f + d;
    // The four runs go round the arena in one sense, so a model turns the same side outwards on
    // each wall. They share one random sequence: another order of calls would change the heights.
    EdgeRun(holder, look, {-hx - d, 0, -hz}, {hx + d, 0, -hz}, rng);
    EdgeRun(holder, look, {hx + d, 0, hz}, {-hx - d, 0, hz}, rng);
    EdgeRun(holder, look, {-hx, 0, hz - d}, {-hx, 0, -hz + d}, rng);
    EdgeRun(holder, look, {hx, 0, -hz + d}, {hx, 0, hz - d}, rng);
}

// The details on the arena's floor, under one scenery holder: drawn and nothing more, so the
// state hash never sees them, and too low to need the fader.
void AddDetails(engine::GameObject& levelRoot, const ArenaLook& look, const std::string& levelName,
                engine::Vector2 arenaSize) {
    engine::GameObject& holder = levelRoot.GetWorld().CreateObject("Details", &levelRoot.GetTransform());
    holder.SetScenery(true);
    engine::Random rng(NameSeed(levelName + "/details"));
    // An arena less than 1 wide would give a negative half width and a reversed range; at 0 the
    // details gather on the middle line.
    const float hx = std::max(0.0f, arenaSize.x * 0.5f - kDetailInset);
    const float hz = std::max(0.0f, arenaSize.y * 0.5f - kDetailInset);
    for (const ArenaLook::Detail& detail : look.details) {
        for (int i = 0; i < detail.count; ++i) {
            // A braced list is evaluated from left to right, so x is drawn before z. The order and
            // number of draws fix the layout: one more draw per detail would shift all that
            // follow.
            const engine::Vector3 at{rng.Range(-hx, hx), 0, rng.Range(-hz, hz)};
            const float width = detail.size * rng.Range(0.7f, 1.3f);
            const float depth = detail.size * rng.Range(0.7f, 1.3f);
            const float height = detail.height * rng.Range(0.8f, 1.0f);  // "height" is the most
            const float yaw = rng.Range(0.0f, 360.0f);
            // Three colours and a draw of 0.5 give 1.5, index 1. The upper bound covers a product
            // that reaches the size itself, 3, which would be past the end.
            const size_t colour =
                std::min(static_cast<size_t>(rng.Value() * static_cast<float>(detail.colors.size())),
                         detail.colors.size() - 1);
            engine::GameObject& o = holder.GetWorld().CreateObject("Detail", &holder.GetTransform());
            // Models fill their box about its centre: a little sunk, so each sits in the ground.
            o.GetTransform().SetLocalPosition({at.x, height * 0.4f, at.z});
            o.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
            o.GetTransform().SetLocalScale({width, height, depth});
            auto& mr = o.AddComponent<engine::MeshRenderer>();
            mr.mesh = detail.model;
            mr.SetMaterials({&detail.colors[colour]});
        }
    }
}

// Size and yaw are drawn before the switch, for each kind alike; a statue then takes one more draw
// for its seed. The parts' positions and scales are multiplied by the size, so their proportions
// stay the same.
void AddProp(engine::GameObject& parent, const ArenaLook::Props& props, engine::Vector3 at,
             engine::Random& rng) {
    engine::GameObject& prop = parent.GetWorld().CreateObject("Prop", &parent.GetTransform());
    prop.GetTransform().SetLocalPosition(at);
    const float size = rng.Range(0.8f, 1.6f);
    const float yaw = rng.Range(0.0f, 90.0f);
    switch (props.kind) {
        case ArenaLook::PropKind::Tree:
            // At size 1 the trunk reaches from 0 to 1.8 and the crown from 1.65 to 3.15; the
            // overlap leaves no gap between them.
            Cube(prop, "Trunk", {0, 0.9f * size, 0}, {0.35f * size, 1.8f * size, 0.35f * size}, yaw, &kTrunk,
                 props);
            Cube(prop, "Crown", {0, 2.4f * size, 0}, {1.7f * size, 1.5f * size, 1.7f * size}, yaw + 20,
                 &props.material, props);
            break;
        case ArenaLook::PropKind::Cactus:
            Cube(prop, "Stem", {0, 1.1f * size, 0}, {0.45f * size, 2.2f * size, 0.45f * size}, yaw,
                 &props.material, props);
            Cube(prop, "Arm", {0.4f * size, 1.3f * size, 0}, {0.6f * size, 0.3f * size, 0.3f * size}, yaw,
                 &props.material, props);
            break;
        case ArenaLook::PropKind::Statue: {
            // The pedestal is 0.8 * size high and centred at half of that, so its top is where the
            // figure is placed below.
            Cube(prop, "Pedestal", {0, 0.4f * size, 0}, {1.1f * size, 0.8f * size, 1.1f * size}, yaw,
                 &kPedestal, props);
            engine::GameObject& statue = parent.GetWorld().CreateObject("Statue", &prop.GetTransform());
            statue.GetTransform().SetLocalPosition({0, 0.8f * size, 0});
            statue.GetTransform().SetLocalScale({1.6f * size, 1.6f * size, 1.6f * size});
            auto& mr = statue.AddComponent<engine::MeshRenderer>();
            mr.mesh = props.meshes.empty() ? "plain" : props.meshes.front();
            mr.gear = 4;  // a statue wears everything
            mr.SetMaterials({&props.material});
            auto& randomizer = statue.AddComponent<MeshRandomizer>();
            randomizer.targetMeshFilter = &mr;
            randomizer.meshes = props.meshes;
            randomizer.seed = rng.NextU32();  // from the level's name, like the places
            auto& rotator = statue.AddComponent<Rotator>();
            rotator.rotationVector = {0, 1, 0};
            rotator.speed = props.spin;
            break;
        }
        case ArenaLook::PropKind::Rock:
        default:
            Cube(prop, "Rock", {0, 0.3f * size, 0}, {1.4f * size, 0.7f * size, 1.1f * size}, yaw,
                 &props.material, props);
            break;
    }
}
}  // namespace

// The pointer leads into the map and holds as long as this ArenaLooks does; callers must keep that
// alive while they use the look.
const ArenaLook* ArenaLooks::Find(const std::string& section) const {
    auto it = sections.find(section);
    return it == sections.end() ? nullptr : &it->second;
}

// Stops at the first fault by throwing, so no half-read looks come out. Without assets, model
// names are accepted unchecked.
std::shared_ptr<const ArenaLooks> ReadArenaLooks(const engine::JsonReader& root,
                                                 const engine::Assets* assets) {
    if (!root.IsObject()) root.Fail("expected an object");
    auto looks = std::make_shared<ArenaLooks>();
    engine::JsonReader sections = root.Object("sections");
    for (const std::string& name : sections.Keys()) {
        engine::JsonReader s = sections.Object(name);
        ArenaLook look;
        look.floor = {"Floor" + name, s.Color("floor")};
        look.walls = {"Walls" + name, s.Color("walls")};
        // The ground has to be read before the sky: this assignment replaces the whole GroundLook,
        // and would wipe out sky colours already written into it.
        if (s.Has("ground")) look.ground = ReadGround(s.Object("ground"));
        if (s.Has("edge")) look.edge = ReadEdge(s.Object("edge"), assets);
        if (s.Has("sky")) {
            engine::JsonReader sky = s.Object("sky");
            look.ground.skyTop = sky.Color("top");
            look.ground.skyHorizon = sky.Color("horizon");
            sky.Finish();
        }
        for (const engine::JsonReader& d : s.ArrayOr("details"))
            look.details.push_back(ReadDetail(d, name, assets));
        for (const engine::JsonReader& p : s.ArrayOr("props")) {
            ArenaLook::Props props;
            engine::JsonReader kind = p.Field("kind");
            auto parsed = ParseKind(kind.AsString());
            if (!parsed) kind.Fail("expected rock, tree, cactus or statue");
            props.kind = *parsed;
            props.count = p.Int("count", 0, kMaxProps);
            props.material = {"Prop" + name, p.Color("color")};
            if (props.kind == ArenaLook::PropKind::Statue) {
                engine::JsonReader meshes = p.Field("meshes");
                for (const engine::JsonReader& m : meshes.AsArray()) {
                    const std::string mesh = m.AsString();
                    if (mesh != "cube") CheckModel(m, assets, mesh);
                    props.meshes.push_back(mesh);
                }
                if (props.meshes.empty()) meshes.Fail("expected at least one mesh");
                props.spin = p.Float("spin", -720, 720);
            }
            if (p.Has("models")) {
                engine::JsonReader models = p.Object("models");
                for (const std::string& part : models.Keys()) {
                    engine::JsonReader m = models.Field(part);
                    // A part name that Cube never asks for would have no effect and go unnoticed,
                    // so it is refused.
                    if (!IsPartOf(props.kind, part))
                        m.Fail("\"" + part + "\" is not a part of this kind of prop");
                    const std::string mesh = m.AsString();
                    CheckModel(m, assets, mesh);
                    props.models[part] = mesh;
                }
            }
            p.Finish();
            look.props.push_back(props);
        }
        s.Finish();
        looks->sections.emplace(name, std::move(look));
    }
    root.Finish();
    return looks;
}

std::shared_ptr<const ArenaLooks> LoadArenaLooks(const engine::Assets& assets) {
    if (!assets.Exists(kArenaLooksFile)) return nullptr;
    return ReadArenaLooks(assets.LoadJson(kArenaLooksFile), &assets);
}

// Works on the direct children only, and adds new holders on each call, so it should run once per
// level. The recolouring loop comes first because creating holders changes the list of children it
// walks.
void ApplyArenaLook(engine::GameObject& levelRoot, const std::string& levelName, engine::Vector2 arenaSize,
                    const ArenaLook& look) {
    for (engine::Transform* child : levelRoot.GetTransform().Children()) {
        engine::GameObject& o = child->GetGameObject();
        auto* mr = o.GetComponent<engine::MeshRenderer>();
        if (!mr) continue;
        if (mr->mesh == "ground") {
            mr->SetMaterials({&look.floor});
            mr->ground = &look.ground;
        }
        if (mr->mesh == "border") {
            mr->SetMaterials({&look.walls});
            if (!look.edge.model.empty()) mr->visible = false;  // the edge stands in its place
        }
    }
    if (!look.edge.model.empty()) AddEdge(levelRoot, look, levelName, arenaSize);
    if (!look.details.empty()) AddDetails(levelRoot, look, levelName, arenaSize);
    if (look.props.empty()) return;
    engine::GameObject& holder = levelRoot.GetWorld().CreateObject("Props", &levelRoot.GetTransform());
    holder.AddComponent<PropFader>();
    // Seeded with the bare name, while edge and details add a suffix: changing one of the three
    // leaves the other two where they were.
    engine::Random rng(NameSeed(levelName));
    const float hx = arenaSize.x * 0.5f, hz = arenaSize.y * 0.5f;
    for (const ArenaLook::Props& props : look.props) {
        for (int i = 0; i < props.count; ++i) {
            // A point in the band around the walls: pick a side by its length, then a place on it.
            const float depth = rng.Range(kInnerGap, kInnerGap + kBandWidth);
            const float along = rng.Range(-1.0f, 1.0f);
            engine::Vector3 at;
            // The sides are weighted by length, corners included. For an arena of 40 by 60, sideX
            // is 20 + 16 = 36 and sideZ 30 + 16 = 46: a draw from 0 to 82 that falls below 36
            // picks the near or far side, about 44 percent of the time.
            const float sideX = hx + kInnerGap + kBandWidth, sideZ = hz + kInnerGap + kBandWidth;
            if (rng.Range(0.0f, sideX + sideZ) < sideX) {
                at = {along * sideX, 0, (rng.Value() < 0.5f ? -1.0f : 1.0f) * (hz + depth)};
            } else {
                at = {(rng.Value() < 0.5f ? -1.0f : 1.0f) * (hx + depth), 0, along * sideZ};
            }
            // The same sequence goes on into AddProp and the next entry. Raising a count therefore
            // moves the props of later entries, while an entry added at the end leaves earlier
            // ones in place.
            AddProp(holder, props, at, rng);
        }
    }
}
