// The small things on the arena's floor: inside the walls, low, in the listed colours, the same for
// the same level, left out of the state hash and of the game's random sequence; and their faults.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/arena_looks.h"
#include "engine/assets.h"
#include "engine/data_error.h"
#include "engine/json_reader.h"
#include "engine/random.h"
#include "engine/state_hash.h"
#include "engine/world.h"

namespace {

// Builds arena floors from a hand-made look and from the game's own data, then checks what the
// details turn into. The first test applies one look several times and reads the finished objects
// back as plain values, so floors can be compared whole. It also watches two things the scenery
// must not disturb: the shared random generator and the world's state hash. The second test loads
// the real looks, then feeds the reader one broken detail at a time and compares the error text.
engine::Assets Data() {
    return engine::Assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
}

// The counts add up to the 150 pieces the test expects (120 + 30), and the two details list three
// colours between them.
ArenaLook LookWithDetails() {
    ArenaLook look;
    ArenaLook::Detail tufts;
    tufts.count = 120;
    tufts.colors = {{"A", {0.5f, 0.8f, 0.4f, 1}}, {"B", {0.4f, 0.7f, 0.3f, 1}}};
    tufts.size = 0.4f;
    tufts.height = 0.15f;
    ArenaLook::Detail flowers;
    flowers.count = 30;
    flowers.colors = {{"C", {1, 1, 0.8f, 1}}};
    flowers.size = 0.15f;
    flowers.height = 0.5f;  // the tallest the data allows
    look.details = {tufts, flowers};
    return look;
}

// Compared exactly, with no tolerance: a rebuilt floor must give the same floats. Materials
// compare by address, not by colour.
struct Placed {
    engine::Vector3 position, scale;
    const engine::Material* material;
    bool operator==(const Placed& o) const {
        return position == o.position && scale == o.scale && material == o.material;
    }
};

// Keeps the order of the component search, so two floors are equal only if their pieces also come
// in the same order. Looks under the given root alone, which lets several levels stand in one
// world.
std::vector<Placed> Details(engine::GameObject& root) {
    std::vector<Placed> out;
    for (auto* mr : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (mr->GetGameObject().Name() != "Detail") continue;
        EXPECT_EQ(mr->mesh, "rock");
        out.push_back({mr->GetTransform().Position(), mr->GetTransform().LocalScale(), mr->MaterialAt(0)});
    }
    return out;
}

TEST(ArenaDetailsTest, LieLowInsideTheArenaAsSceneryAndTheSameForTheSameLevel) {
    const ArenaLook look = LookWithDetails();
    engine::World world;
    engine::Rng().Seed(7);
    // A separate generator with the same seed tells the first number the shared one should give. A
    // single draw while building would shift it, and the last check on the sequence would fail.
    const uint32_t expected = engine::Random(7).NextU32();
    auto build = [&](const std::string& name) -> engine::GameObject& {
        engine::GameObject& root = world.CreateObject("Level");
        ApplyArenaLook(root, name, {36, 48}, look);
        return root;
    };
    engine::GameObject& a = build("Meadow 1");
    const std::vector<Placed> placed = Details(a);
    ASSERT_EQ(placed.size(), 150u);
    std::set<const engine::Material*> colours;
    for (const Placed& p : placed) {
        // The arena is 36 by 48, so its walls stand at 18 and 24 from the middle. Half a unit of
        // margin leaves x within 17.5 and z within 23.5, plus a little for rounding.
        EXPECT_LE(std::fabs(p.position.x), 18 - 0.5f + 1e-4f) << "on the floor crowds walk over";
        EXPECT_LE(std::fabs(p.position.z), 24 - 0.5f + 1e-4f);
        // The top is the centre plus half the height: a piece 0.5 tall centred at 0.25 just
        // passes.
        EXPECT_LE(p.position.y + p.scale.y * 0.5f, 0.5f) << "below a member's knee";
        EXPECT_GT(p.scale.y, 0);
        colours.insert(p.material);
    }
    // Addresses inside the look itself, so the pieces must use its own materials, not copies.
    std::set<const engine::Material*> listed;
    for (const ArenaLook::Detail& d : look.details)
        for (const engine::Material& m : d.colors) listed.insert(&m);
    EXPECT_EQ(colours, listed) << "every listed colour is used, and only those";
    EXPECT_EQ(Details(build("Meadow 1")), placed) << "the same level looks the same";
    EXPECT_NE(Details(build("Meadow 2")), placed);
    EXPECT_EQ(engine::Rng().NextU32(), expected) << "the game's sequence did not move";

    // Scenery: a world with details hashes like the same world without them.
    engine::World plain, detailed;
    // Both worlds hold one object named "Level", so only what the look adds could make the hashes
    // differ.
    plain.CreateObject("Level");
    ApplyArenaLook(detailed.CreateObject("Level"), "Meadow 1", {36, 48}, look);
    EXPECT_EQ(engine::StateHash(plain), engine::StateHash(detailed));
}

TEST(ArenaDetailsTest, TheGamesLooksHaveDetailsAndFaultsAreNamed) {
    engine::Assets assets = Data();
    std::shared_ptr<const ArenaLooks> looks = LoadArenaLooks(assets);
    ASSERT_NE(looks, nullptr);
    for (const char* section : {"Meadow", "Canyon"}) {
        ASSERT_NE(looks->Find(section), nullptr) << section;
        EXPECT_FALSE(looks->Find(section)->details.empty()) << section;
    }
    // Each entry has one fault, so the message can only come from that field.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"model": "pebble", "count": 1, "colors": ["#FFFFFF"]})",
         "data/arena_looks.json: sections.A.details[0].model: expected cube or a model: "
         "data/models/pebble.glb: "
         "file not found"},
        {R"({"model": "rock", "count": 401, "colors": ["#FFFFFF"]})",
         "data/arena_looks.json: sections.A.details[0].count: 401 is out of range [0, 400]"},
        {R"({"model": "rock", "count": 1, "colors": []})",
         "data/arena_looks.json: sections.A.details[0].colors: expected at least one colour"},
        {R"({"model": "rock", "count": 1, "colors": ["#FFFFFF"], "height": 0.75})",
         "data/arena_looks.json: sections.A.details[0].height: 0.75 is out of range [0.03125, 0.5]"},
        {R"({"model": "rock", "count": 1, "colors": ["#FFFFFF"], "spin": 1})",
         "data/arena_looks.json: sections.A.details[0].spin: unknown field"},
    };
    for (const auto& [field, message] : faults) {
        try {
            // The fragment becomes the first detail of section A, hence "sections.A.details[0]" in
            // the messages. The path given here only names the source in them.
            ReadArenaLooks(
                engine::JsonReader::Parse(
                    std::string(
                        R"({"sections": {"A": {"floor": "#FFFFFF", "walls": "#000000", "details": [)") +
                        field + "]}}}",
                    "data/arena_looks.json"),
                &assets);
            // Reached only when nothing was thrown; the loop still goes on to the other faults.
            ADD_FAILURE() << "accepted " << field;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
