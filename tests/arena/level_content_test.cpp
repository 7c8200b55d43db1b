// The authored arena data: every level of the catalogue reads, normal levels have room for the
// bots, the tutorial has its hand-placed bots and a sequence, and faults name file and field.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "arena/battle_circle.h"
#include "arena/enemies_spawner.h"
#include "arena/enemy_spawner.h"
#include "arena/entities_spawner.h"
#include "arena_fixture.h"
#include "content/arena_content.h"
#include "content/arena_looks.h"
#include "content/level_builder.h"
#include "content/main_scene.h"
#include "content/prop_fader.h"
#include "engine/assets.h"
#include "engine/data_error.h"
#include "engine/json_reader.h"
#include "engine/random.h"
#include "engine/world.h"
#include "frame/game_config_loader.h"

namespace arena_test {
namespace {

// THRONG_SOURCE_DATA_DIR comes from the build, so these tests read the authored data itself and an
// edit to a level or a look can fail them.
engine::Assets Data() {
    return engine::Assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
}

// Flattens the catalogue to one entry per level, in section order. The tutorial flag belongs to
// the section, so each of its levels gets the same value.
std::vector<std::pair<std::string, bool>> CatalogueLevels(const engine::Assets& assets) {
    std::vector<std::pair<std::string, bool>> levels;  // path, tutorial
    engine::JsonReader root = assets.LoadJson("levels/catalogue.json");
    for (const engine::JsonReader& section : root.Array("levelSectionsContainers"))
        for (const engine::JsonReader& level : section.Array("levelObjs"))
            levels.emplace_back(level.AsString(), section.Bool("IsTutorialLevels"));
    return levels;
}

TEST(LevelContentTest, EveryLevelHasItsArenaAndNormalLevelsRoomForSevenCrowds) {
    engine::Assets assets = Data();
    auto levels = CatalogueLevels(assets);
    // A catalogue that read as empty would let the loop below pass without checking anything.
    ASSERT_GE(levels.size(), 10u);
    bool sequence = false, handPlaced = false;
    for (const auto& [path, tutorial] : levels) {
        SCOPED_TRACE(path);
        LevelDescription d = ReadLevelDescription(assets.LoadJson(path));
        // Has to stop the test on failure, since the checks below dereference both limits. In each
        // limit x is the lower bound and y the upper; a spawn point's y is its place on the
        // forward-backward axis.
        ASSERT_TRUE(d.leftRightBorderLimits && d.forwardBackwardBorderLimits);
        for (engine::Vector2 p : d.spawnPoints) {
            EXPECT_GE(p.x, d.leftRightBorderLimits->x);
            EXPECT_LE(p.x, d.leftRightBorderLimits->y);
            EXPECT_GE(p.y, d.forwardBackwardBorderLimits->x);
            EXPECT_LE(p.y, d.forwardBackwardBorderLimits->y);
        }
        if (tutorial) {
            EXPECT_EQ(d.enemyCount, 1) << "tutorial bots are all hand-placed";
            EXPECT_FALSE(d.enemySpawners.empty() && d.enemySequence.empty());
            // Collected over all tutorial levels, because a single level needs just one of the two
            // kinds of bot, while the catalogue as a whole must use both.
            sequence = sequence || !d.enemySequence.empty();
            handPlaced = handPlaced || !d.enemySpawners.empty();
        } else {
            // Room for the player and six bots, the number the stage test at the end expects.
            EXPECT_GE(d.spawnPoints.size(), 7u);
            ASSERT_NE(d.zone, nullptr);
            EXPECT_GE(d.zone->stages.size(), 3u);
            for (engine::Vector2 p : d.spawnPoints)
                EXPECT_LT(std::sqrt(p.x * p.x + p.y * p.y), d.zone->startRadius)
                    << "nobody starts outside the zone";
        }
    }
    EXPECT_TRUE(sequence);
    EXPECT_TRUE(handPlaced);
}

TEST(LevelContentTest, ArenaDataBotNamesAndPickups) {
    auto content = LoadArenaContent(Data());
    ASSERT_NE(content->botNamesText, nullptr);
    std::vector<std::string> names = StageProgressManager::SplitBotNames(content->botNamesText.get());
    EXPECT_GE(names.size(), 60u);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0)
        << "no empty name, no final line feed";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    ASSERT_TRUE(content->enemyTemplate && content->smallNeutralTemplate && content->middleNeutralTemplate &&
                content->bigNeutralTemplate);
}

TEST(LevelContentTest, LevelFaultsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each document breaks a single rule. An arena of 20 by 20 reaches 10 to each side, so 11 is
    // one too far; a zone that starts at 8 cannot have a stage of radius 9. The whole message is
    // compared, so rewording one in the reader means changing it here.
    const Case cases[] = {
        {R"({"name": "L", "arenaSize": [20, 20], "spawnPoints": [[0, 11]]})",
         "data/levels/x.json: spawnPoints[0]: expected a point inside the arena"},
        {R"({"name": "L", "arenaSize": [20, 20], "zone": {"startRadius": 8, "stages": [{"delay": 1, "shrinkDuration": 1, "radius": 9}]}})",
         "data/levels/x.json: zone.stages[0].radius: expected no larger than the stage before"},
        {R"({"name": "L", "arenaSize": [20, 20], "enemySpawners": [{"position": [0, 0], "movementLogic": "Run"}]})",
         "data/levels/x.json: enemySpawners[0].movementLogic: expected Default, IdleAndChasePlayer or "
         "LimitedMovement"},
        {R"({"name": "L", "arenaSize": [20, 20], "enemySequence": {"spawns": []}})",
         "data/levels/x.json: enemySequence.spawns: expected at least one spawn"},
        {R"({"name": "L", "arenaSize": [20, 20], "spawner": {"enemyCount": 7, "speed": 1}})",
         "data/levels/x.json: spawner.speed: unknown field"},
    };
    for (const Case& c : cases) {
        try {
            ReadLevelDescription(engine::JsonReader::Parse(c.json, "data/levels/x.json"));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Positions of every prop part of a level root, in creation order.
std::vector<engine::Vector3> PropParts(engine::GameObject& root) {
    std::vector<engine::Vector3> out;
    // Looked up by name, since the position of this child depends on what else the level root
    // holds. A root without it gives an empty list.
    engine::GameObject* props = nullptr;
    for (engine::Transform* c : root.GetTransform().Children())
        if (c->GetGameObject().Name() == "Props") props = &c->GetGameObject();
    if (!props) return out;
    for (engine::Transform* prop : props->GetTransform().Children())
        for (engine::Transform* part : prop->Children()) out.push_back(part->Position());
    return out;
}

// Builds the same bare level several times in one world and compares what ApplyArenaLook makes of
// each. The arena of 36 by 48 has its walls 18 and 24 from the centre.
TEST(ArenaLookTest, FloorAndWallsTakeTheSectionColoursAndPropsStandOutsideTheWalls) {
    // Declared before the world, because the renderers point at this look's own materials instead
    // of at copies, so it has to outlive them.
    ArenaLook look;
    look.floor.color = {0.8f, 0.9f, 0.7f, 1};
    look.walls.color = {0.3f, 0.5f, 0.2f, 1};
    look.props = {{ArenaLook::PropKind::Tree, 12, {"T", {0, 1, 0, 1}}, {}, 0, {{"Crown", "canopy"}}},
                  {ArenaLook::PropKind::Rock, 5, {}, {}, 0, {}}};
    // Ground is made first and Border second; the checks below rely on that when they ask for
    // child 0 and child 1. Both exist before ApplyArenaLook, which gives them the section's
    // materials.
    auto build = [&](engine::World& world, const std::string& name) -> engine::GameObject& {
        engine::GameObject& root = world.CreateObject("Level");
        world.CreateObject("Ground", &root.GetTransform()).AddComponent<engine::MeshRenderer>().mesh =
            "ground";
        world.CreateObject("Border", &root.GetTransform()).AddComponent<engine::MeshRenderer>().mesh =
            "border";
        ApplyArenaLook(root, name, {36, 48}, look);
        return root;
    };
    engine::World world;
    engine::GameObject& a = build(world, "Meadow 1");
    EXPECT_EQ(
        a.GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::MeshRenderer>()->MaterialAt(0),
        &look.floor);
    EXPECT_EQ(
        a.GetTransform().GetChild(1)->GetGameObject().GetComponent<engine::MeshRenderer>()->MaterialAt(0),
        &look.walls);
    const std::vector<engine::Vector3> parts = PropParts(a);
    ASSERT_EQ(parts.size(), 12u * 2 + 5) << "a tree is a trunk and a crown";
    for (engine::Vector3 p : parts) {
        // Being more than 1 beyond the wall on one axis is enough: a prop beside the wall at x =
        // 18 may have any z along it.
        EXPECT_TRUE(std::fabs(p.x) > 18 + 1 || std::fabs(p.z) > 24 + 1) << p.x << ", " << p.z;
        EXPECT_LE(std::fabs(p.x), 18 + 20);  // on the floor, which reaches 20 beyond the walls
        EXPECT_LE(std::fabs(p.z), 24 + 20);
    }
    // Compared exactly and in creation order: the layout must follow from the level's name,
    // whatever was built before it.
    EXPECT_EQ(PropParts(build(world, "Meadow 1")), parts) << "the same level looks the same";
    // The parts the data names a model for are drawn as it; the others stay boxes.
    std::map<std::string, std::set<std::string>> meshes;
    for (auto* mr : a.GetComponentsInChildren<engine::MeshRenderer>())
        meshes[mr->GetGameObject().Name()].insert(mr->mesh);
    EXPECT_EQ(meshes["Crown"], (std::set<std::string>{"canopy"}));
    EXPECT_EQ(meshes["Trunk"], (std::set<std::string>{"cube"}));
    EXPECT_EQ(meshes["Rock"], (std::set<std::string>{"cube"}));
    EXPECT_NE(PropParts(build(world, "Meadow 2")), parts);
}

TEST(ArenaLookTest, EverySectionHasALookAndFaultsAreNamed) {
    engine::Assets assets = Data();
    std::shared_ptr<const ArenaLooks> looks = LoadArenaLooks(assets);
    ASSERT_NE(looks, nullptr);
    for (const engine::JsonReader& section :
         assets.LoadJson("levels/catalogue.json").Array("levelSectionsContainers"))
        EXPECT_NE(looks->Find(section.String("name")), nullptr) << section.String("name");
    try {
        ReadArenaLooks(engine::JsonReader::Parse(
            R"({"sections": {"A": {"floor": "#FFFFFF", "walls": "#000000", "props": [{"kind": "hut", "count": 1, "color": "#FFFFFF"}]}}})",
            "data/arena_looks.json"));
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "data/arena_looks.json: sections.A.props[0].kind: expected rock, tree, cactus or statue");
    }
    // The prop in the document these go into is a rock, which has a part named Rock but no Crown.
    // The second entry names a valid part, with a model file that is not in the data.
    const std::pair<const char*, const char*> models[] = {
        {R"({"Crown": "canopy"})",
         "data/arena_looks.json: sections.A.props[0].models.Crown: \"Crown\" is not a part of this kind of "
         "prop"},
        {R"({"Rock": "boulder"})",
         "data/arena_looks.json: sections.A.props[0].models.Rock: expected cube or a model: "
         "data/models/boulder.glb: file not found"},
    };
    // The data has a hedge model, so the second and third entries fail on the length and on the
    // unknown field, and not on the model.
    const std::pair<const char*, const char*> edges[] = {
        {R"({"model": "wall"})",
         "data/arena_looks.json: sections.A.edge.model: expected cube or a model: data/models/wall.glb: file "
         "not "
         "found"},
        {R"({"model": "hedge", "length": 0.1})",
         "data/arena_looks.json: sections.A.edge.length: 0.1 is out of range [0.5, 20.0]"},
        {R"({"model": "hedge", "colour": "#FFFFFF"})",
         "data/arena_looks.json: sections.A.edge.colour: unknown field"},
        {R"({"length": 2})", "data/arena_looks.json: sections.A.edge.model: missing field"},
    };
    for (const auto& [field, message] : edges) {
        try {
            // The fragment is spliced in as the value of edge, and the three braces after it close
            // section A, sections and the document. Passing the assets lets the reader look for
            // the named model files.
            ReadArenaLooks(
                engine::JsonReader::Parse(
                    std::string(R"({"sections": {"A": {"floor": "#FFFFFF", "walls": "#000000", "edge": )") +
                        field + "}}}",
                    "data/arena_looks.json"),
                &assets);
            ADD_FAILURE() << "accepted " << field;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    for (const auto& [field, message] : models) {
        try {
            ReadArenaLooks(
                engine::JsonReader::Parse(
                    std::string(
                        R"({"sections": {"A": {"floor": "#FFFFFF", "walls": "#000000", "props": [{"kind": "rock", "count": 1, "color": "#FFFFFF", "models": )") +
                        field + "}]}}}",
                    "data/arena_looks.json"),
                &assets);
            ADD_FAILURE() << "accepted " << field;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// An edge replaces the plain wall with model pieces that close the arena all round, outside it,
// in the walls' colour, the same for the same level.
TEST(ArenaLookTest, AnEdgeOfModelPiecesClosesTheArenaInPlaceOfThePlainWall) {
    ArenaLook look;
    look.walls.color = {0.3f, 0.5f, 0.2f, 1};
    look.edge = {"hedge", 2.5f, 1.2f, 1.0f, 0.25f};
    engine::World world;
    auto build = [&](const std::string& name) -> engine::GameObject& {
        engine::GameObject& root = world.CreateObject("Level");
        world.CreateObject("Border", &root.GetTransform()).AddComponent<engine::MeshRenderer>().mesh =
            "border";
        ApplyArenaLook(root, name, {36, 48}, look);
        return root;
    };
    engine::GameObject& a = build("Meadow 1");
    // Child 0 is the Border here, as this test makes no Ground. Its renderer stays in place and is
    // only switched off.
    EXPECT_FALSE(a.GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::MeshRenderer>()->visible);
    struct Piece {
        float x0, x1, z0, z1, height;
    };
    // Returns each piece's footprint on the floor and its height, checking mesh, material and
    // length on the way. Only pieces under the given root are read, so two arenas in one world
    // stay apart.
    auto pieces = [&](engine::GameObject& root) {
        std::vector<Piece> out;
        for (auto* mr : root.GetComponentsInChildren<engine::MeshRenderer>()) {
            if (mr->GetGameObject().Name() != "EdgePiece") continue;
            EXPECT_EQ(mr->mesh, "hedge");
            EXPECT_EQ(mr->MaterialAt(0), &look.walls);
            const engine::Vector3 p = mr->GetTransform().Position(), s = mr->GetTransform().LocalScale();
            const engine::Vector3 along = mr->GetTransform().Rotation() * engine::Vector3{1, 0, 0};
            // A piece's length is its local x. On the sides that run along z it is turned, so the
            // extents swap: a piece 2.5 by 1 reaches 1.25 in x and 0.5 in z from its centre, or
            // 0.5 and 1.25 when turned.
            const float hx = (std::fabs(along.x) > 0.5f ? s.x : s.z) * 0.5f;
            const float hz = (std::fabs(along.x) > 0.5f ? s.z : s.x) * 0.5f;
            EXPECT_LE(s.x, 2.5f + 1e-4f);
            EXPECT_NEAR(p.y, s.y * 0.5f, 1e-4f) << "standing on the floor";
            out.push_back({p.x - hx, p.x + hx, p.z - hz, p.z + hz, s.y});
        }
        return out;
    };
    const std::vector<Piece> edge = pieces(a);
    ASSERT_GE(edge.size(), 4u * 8);
    for (const Piece& p : edge) {
        // Lying wholly beyond one wall is enough, so a piece at a corner may run past the end of
        // its own side.
        EXPECT_TRUE(p.x0 >= 18 - 1e-3f || p.x1 <= -18 + 1e-3f || p.z0 >= 24 - 1e-3f || p.z1 <= -24 + 1e-3f)
            << "inside the arena: " << p.x0 << ".." << p.x1 << ", " << p.z0 << ".." << p.z1;
        EXPECT_GE(p.height, 1.2f * 0.75f - 1e-4f);
        EXPECT_LE(p.height, 1.2f * 1.25f + 1e-4f);
    }
    // Walking round just outside the arena, every step is inside a piece: no gap, corners closed.
    for (int i = 0; i < 400; ++i) {
        // The whole part of t picks the side and the fraction the place on it: i = 150 gives 1.5,
        // so the second side at u = 0.5, the point (18.5, 0). Steps are 0.37 long on the short
        // sides and 0.49 on the long ones.
        const float t = static_cast<float>(i) / 100.0f;  // 0-4: one side each
        const float u = t - std::floor(t);
        const engine::Vector2 at = t < 1   ? engine::Vector2{-18.5f + 37 * u, -24.5f}
                                   : t < 2 ? engine::Vector2{18.5f, -24.5f + 49 * u}
                                   : t < 3 ? engine::Vector2{18.5f - 37 * u, 24.5f}
                                           : engine::Vector2{-18.5f, 24.5f - 49 * u};
        bool covered = false;
        for (const Piece& p : edge)
            covered = covered || (at.x >= p.x0 - 1e-3f && at.x <= p.x1 + 1e-3f && at.y >= p.z0 - 1e-3f &&
                                  at.y <= p.z1 + 1e-3f);
        EXPECT_TRUE(covered) << "a gap at " << at.x << ", " << at.y;
    }
    std::set<float> heights;
    for (const Piece& p : edge) heights.insert(p.height);
    EXPECT_GT(heights.size(), 4u) << "jitter varies the pieces";
    // A second level of the same name in the same world, so the jitter has to come from the name
    // and not from a sequence that runs on.
    const std::vector<Piece> again = pieces(build("Meadow 1"));
    ASSERT_EQ(again.size(), edge.size());
    for (size_t i = 0; i < edge.size(); ++i) EXPECT_EQ(again[i].height, edge[i].height);
}

TEST(PropFaderTest, APieceHidesACrowdOnlyBetweenTheCameraAndIt) {
    // The line runs from the eye down to the crowd at the origin. A piece counts up to its radius
    // plus the margin beside it: 1 + 1.5 = 2.5, so a piece 2 to the side hides the crowd and one 4
    // to the side does not. Pieces on the line's extension past either end do not count.
    const engine::Vector3 eye{0, 10, -10}, crowd{0, 0, 0};
    struct Case {
        const char* name;
        engine::Vector3 centre;
        float radius;
        bool hides;
    };
    const Case cases[] = {
        {"on the line, halfway", {0, 5, -5}, 1, true},
        {"beside the line, within its size and the margin", {2, 5, -5}, 1, true},
        {"well beside the line", {4, 5, -5}, 1, false},
        {"behind the crowd", {0, -2, 2}, 1, false},
        {"behind the camera", {0, 12, -12}, 1, false},
        {"a big piece near the crowd's side", {0, 1, -4}, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HidesTarget(eye, crowd, c.centre, c.radius, 1.5f), c.hides) << c.name;
    // With eye and target at one point the line has no length; the answer must be no, even though
    // the piece is centred right there.
    EXPECT_FALSE(HidesTarget(eye, eye, {0, 10, -10}, 1, 1.5f)) << "no line at all";
}

// The box test only passes pieces over: on random lines across an arena, with pieces anywhere and
// pieces right at the edge of their reach, it never turns away one that hides the crowd.
TEST(PropFaderTest, TheSightBoxNeverPassesOverAPieceThatHides) {
    // A generator of its own with a fixed seed, so the same build runs through the same 20000
    // cases each time.
    std::mt19937 gen(7);
    auto in = [&gen](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
    int hiding = 0, nearEdge = 0;
    for (int i = 0; i < 20000; ++i) {
        const engine::Vector3 eye{in(-40, 40), in(5, 30), in(-60, 20)},
            target{in(-40, 40), in(0, 1), in(-40, 40)};
        const float radius = in(0.1f, 5), margin = PropFader::kCrowdMargin, reach = radius + margin;
        engine::Vector3 centre{in(-45, 45), in(-2, 12), in(-45, 45)};
        if (i % 2) {
            // Beside the line at about its reach: where rounding decides.
            const engine::Vector3 line = target - eye;
            // The cross product with a random vector points squarely away from the line. It is
            // near zero when the two are almost parallel, and such a case is skipped because it
            // cannot be scaled to length 1.
            engine::Vector3 side = engine::Vector3::Cross(line, {in(-1, 1), in(-1, 1), in(-1, 1)});
            if (side.SqrMagnitude() < 1e-6f) continue;
            side = side * (1.0f / std::sqrt(side.SqrMagnitude()));
            // A point between 1 and 99 percent along the line, pushed out to within a thousandth
            // of the reach: for a reach of 4, from 3.996 to 4.004.
            centre = eye + line * in(0.01f, 0.99f) + side * (reach * in(0.999f, 1.001f));
            ++nearEdge;
        }
        const bool hides = HidesTarget(eye, target, centre, radius, margin);
        hiding += hides;
        // Checked in one direction only: MayHide may answer yes for a piece that does not hide the
        // crowd, but must not answer no for one that does.
        if (hides) {
            EXPECT_TRUE(SightBox(eye, target).MayHide(centre, radius, margin)) << "case " << i;
        }
    }
    EXPECT_GT(hiding, 4000) << "the set has enough pieces that hide";
    EXPECT_GT(nearEdge, 9000);
}

// Statues pick their shape from the authored list with a source of their own and spin in game
// time; building and waking them leaves the game's random sequence where it was.
TEST(ArenaLookTest, StatuesTakeAListedShapeSpinAndLeaveTheGamesRandomAlone) {
    ArenaLook look;
    ArenaLook::Props statues;
    statues.kind = ArenaLook::PropKind::Statue;
    statues.count = 6;
    statues.material.color = {1, 0.8f, 0.2f, 1};
    statues.meshes = {"cube", "ranger"};
    statues.spin = 90;
    look.props = {statues};
    engine::World world;
    engine::FixedStepDriver driver(world);
    engine::Rng().Seed(42);
    // The first draw of a fresh generator with the same seed is what the shared one must still
    // return at the end; a draw made for the statues in between would move it on.
    const uint32_t expected = engine::Random(42).NextU32();
    engine::GameObject& root = world.CreateObject("Level");
    ApplyArenaLook(root, "Canyon 2", {36, 48}, look);
    driver.Frames(1);
    std::vector<engine::MeshRenderer*> shapes;
    for (auto* mr : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (mr->GetGameObject().Name() == "Statue") shapes.push_back(mr);
    ASSERT_EQ(shapes.size(), 6u);
    std::set<std::string> seen;
    for (auto* mr : shapes) seen.insert(mr->mesh);
    EXPECT_EQ(seen, (std::set<std::string>{"cube", "ranger"})) << "both listed shapes among six statues";
    const engine::Quaternion before = shapes[0]->GetTransform().LocalRotation();
    driver.Frames(30);
    EXPECT_NE(shapes[0]->GetTransform().LocalRotation(), before) << "it spins";
    // Time stands still but frames go on, so a spin counted per frame instead of by game time
    // would show.
    world.Time().timeScale = 0;
    const engine::Quaternion paused = shapes[0]->GetTransform().LocalRotation();
    driver.Frames(30);
    EXPECT_EQ(shapes[0]->GetTransform().LocalRotation(), paused) << "in game time: still while paused";
    // Has to come last, as this call itself takes a number from the sequence.
    EXPECT_EQ(engine::Rng().NextU32(), expected) << "the game's sequence did not move";
}

// Uses the fixture's storage, log and accessors but not StartStage: the world, config and scene
// come from the authored data.
class RealStageTest : public ArenaTest {};

TEST_F(RealStageTest, TheMainSceneBuildsAPlayableNormalStage) {
    engine::Assets assets = Data();
    auto config = LoadGameConfig(assets, &LoadLevelTemplate);
    MainSceneSettings scene = LoadMainSceneSettings(assets);
    // Written before the scene is loaded, because the level to play is chosen from storage as the
    // stage comes up.
    engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey,
                                       3);  // the first level after the tutorial
    world_ = std::make_unique<engine::World>();
    driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
    RegisterMainScene(*world_, config, scene);
    world_->LoadSceneImmediate(StageManager::kMainSceneName);
    Frames(2);
    Player* p = Registry().Player();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(Registry().BattleCircle(), nullptr);
    EXPECT_LT(Registry().SafeZoneRadius(), 100.0f);
    EXPECT_LT(p->Position().Magnitude(), Registry().SafeZoneRadius()) << "on a spawn point inside the zone";
    const ArenaLook* meadow = scene.arena->looks->Find("Meadow");
    ASSERT_NE(meadow, nullptr);
    engine::GameObject* ground = nullptr;  // of the level being played (the scene's own waits unused)
    for (engine::Transform* c : Registry().Level()->GetTransform().Children())
        if (c->GetGameObject().Name() == "Ground") ground = &c->GetGameObject();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetComponent<engine::MeshRenderer>()->MaterialAt(0), &meadow->floor)
        << "the section's look";
    Stage().StartGameplay();
    // Together with the player these six fill the seven spawn points that a normal level must at
    // least have.
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 6);
    for (const auto& e : Registry().Enemies())
        EXPECT_GE(engine::Vector3::Distance(e->Position(), p->Position()), 14.0f) << "a fair start";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    Seconds(2);
    int pickups = 0;
    World().ForEachBehaviour([&](engine::Behaviour& b) { pickups += dynamic_cast<Neutral*>(&b) != nullptr; });
    EXPECT_GT(pickups, 30);
}

}  // namespace
}  // namespace arena_test
