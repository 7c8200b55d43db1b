// Models: a committed figure reads with its bones and clips, and each kind of damage is one
// DataError line naming the file and the fault.
#include "engine/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/data_error.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// The checkout's data/ (THRONG_ASSETS, which every test gets).
std::string DataRoot() {
    // Without the variable the path is relative to the working directory.
    const char* env = std::getenv("THRONG_ASSETS");
    return env ? env : "data";
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string rather
// than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A .glb taken apart into its JSON and binary chunk, and put back together.
struct Glb {
    json doc;
    std::string bin;

    // Expects a whole file with a JSON chunk followed by a binary one. The header takes 12 bytes
    // and each chunk starts with a 4-byte length and a 4-byte type, so the JSON begins at 20 and
    // the binary data at 28 plus the JSON length. The lengths are copied with memcpy because they
    // sit inside a byte string.
    explicit Glb(const std::string& bytes) {
        uint32_t jsonLength = 0, binLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        doc = json::parse(bytes.substr(20, jsonLength));
        std::memcpy(&binLength, bytes.data() + 20 + jsonLength, 4);
        bin = bytes.substr(28 + jsonLength, binLength);
    }
    // Lengths are worked out anew from the current contents, so an edit to doc or bin still gives
    // a well-formed container and the reader gets as far as the intended fault. The JSON is padded
    // with spaces to a multiple of 4, as the format requires.
    std::string Bytes() const {
        std::string text = doc.dump();
        while (text.size() % 4) text += ' ';
        std::string out = "glTF";
        auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(2);
        // 28 is the 12-byte header plus two chunk headers of 8 bytes.
        u32(static_cast<uint32_t>(28 + text.size() + bin.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);
        out += text;
        u32(static_cast<uint32_t>(bin.size()));
        u32(0x004E4942);
        out += bin;
        return out;
    }
    // Where an attribute of the first primitive starts in the binary chunk.
    size_t AttributeOffset(const char* name) const {
        // Follows the attribute to its accessor and on to the buffer view, then adds both offsets.
        // The accessor's own offset may be left out of the JSON and then counts as 0.
        const json& acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"][name].get<int>()];
        const json& view = doc["bufferViews"][acc["bufferView"].get<int>()];
        return view["byteOffset"].get<size_t>() + acc.value("byteOffset", size_t{0});
    }
};

std::string Figure() {
    return ReadFile(DataRoot() + "/models/ranger.glb");
}

// Starts from a new copy of the figure each time, so one case's damage does not reach another.
std::string Damaged(const std::function<void(Glb&)>& damage) {
    Glb g(Figure());
    damage(g);
    return g.Bytes();
}

TEST(Model, CommittedFigureHasItsBonesClipsAndGear) {
    auto m = engine::ReadModel(Figure(), "data/models/ranger.glb");
    EXPECT_EQ(m->joints,
              (std::vector<std::string>{"root", "body", "head", "arm_l", "arm_r", "leg_l", "leg_r", "tail"}));
    // Frame 0 is the bind pose, so the first clip starts at 1.
    size_t frames = 1;
    for (const char* clip : {"idle", "run", "fight", "cheer", "fall", "merge"}) {
        const engine::ModelClip* c = m->Clip(clip);
        ASSERT_NE(c, nullptr) << clip;
        EXPECT_GT(c->seconds, 0.2f) << clip;
        // Clips are baked at 60 frames a second with both ends included: one second gives 61
        // frames. If idle had that length, run would start at frame 62.
        EXPECT_EQ(c->frameCount, static_cast<int>(std::lround(c->seconds * 60)) + 1) << clip;
        EXPECT_EQ(c->firstFrame, static_cast<int>(frames)) << clip;
        frames += static_cast<size_t>(c->frameCount);
    }
    // Each joint takes 12 floats per frame, so the 8 joints here fill 96 floats a frame.
    EXPECT_EQ(m->frames.size(), frames * m->joints.size() * 12);
    EXPECT_GE(m->TriangleCount(), 300);
    EXPECT_LE(m->TriangleCount(), 800);
    EXPECT_EQ(m->maxGear, 4);
    EXPECT_NEAR(m->height, 1.1f, 0.2f);
    ASSERT_EQ(m->primitives.size(), 2u);
    EXPECT_TRUE(m->primitives[0].team);
    EXPECT_FALSE(m->primitives[1].team);
    // The run's first frame bends the legs; the bind frame 0 does not.
    const size_t leg = 5 * 12, run = static_cast<size_t>(m->Clip("run")->firstFrame) * m->joints.size() * 12;
    // Joint 5 is leg_l in the list above, and element 5 of its 12 is on the diagonal of a 3 by 4
    // matrix, so it is 1 for a joint that isn't turned.
    EXPECT_EQ(m->frames[leg + 5], 1.0f);
    for (float v : m->frames) ASSERT_TRUE(std::isfinite(v));
    // Adds the same element of leg_l and of joint 2, the head. Two unturned joints would give
    // exactly 2.
    EXPECT_NE(m->frames[run + leg + 5] + m->frames[run + 2 * 12 + 5], 2.0f);
}

TEST(Model, PropsReadWithoutSkin) {
    for (const char* name : {"rock", "canopy", "trunk", "cactus_stem", "cactus_arm", "pedestal"}) {
        auto m = engine::ReadModel(ReadFile(DataRoot() + "/models/" + name + ".glb"), name);
        // A model without a skin still gets one joint and a single frame of 12 floats, so it has
        // the same layout as a skinned one.
        EXPECT_EQ(m->joints.size(), 1u) << name;
        EXPECT_TRUE(m->clips.empty()) << name;
        EXPECT_EQ(m->frames.size(), 12u) << name;
    }
}

TEST(Model, EachDamageIsOneLineNamingTheFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string whole = Figure();
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", "", "not a glTF binary"},
        {"not glb", "{\"asset\":{\"version\":\"2.0\"}} padding", "no \"glTF\""},
        {"truncated", whole.substr(0, whole.size() / 2), "truncated"},
        {"cut header", whole.substr(0, 24), "truncated"},
        {"malformed json",
         [&] {
             std::string b = whole;
             // The JSON starts at byte 20, so this spoils its second character and leaves the
             // header and lengths intact.
             b[21] = '!';
             return b;
         }(),
         "malformed glTF"},
        {"nan vertex",
         Damaged([&](Glb& g) { std::memcpy(&g.bin[g.AttributeOffset("POSITION") + 4], &nan, 4); }),
         "POSITION: value 0 is not a number"},
        {"zero weights", Damaged([](Glb& g) { std::memset(&g.bin[g.AttributeOffset("WEIGHTS_0")], 0, 4); }),
         "vertex 0 has zero skin weights"},
        {"too many joints", Damaged([](Glb& g) {
             for (int i = 0; i < 10; ++i) {
                 // The size before the push is the index the new node will get, so both references
                 // must be added before the node itself. Ten extra joints on top of 8 make the 18
                 // in the message.
                 g.doc["nodes"][1]["children"].push_back(g.doc["nodes"].size());
                 g.doc["skins"][0]["joints"].push_back(g.doc["nodes"].size());
                 g.doc["nodes"].push_back({{"name", "extra"}});
             }
         }),
         "18 joints, more than the 16 the shader takes"},
        {"empty clip", Damaged([](Glb& g) { g.doc["animations"][1]["channels"] = json::array(); }),
         "clip \"run\" is empty"},
        {"clip moves a node that is no bone", Damaged([](Glb& g) {
             // The new node joins the tree but not the skin's joint list. Its index is the size
             // before the push and size - 1 after it, which is what the channel is pointed at.
             g.doc["nodes"][0]["children"].push_back(g.doc["nodes"].size());
             g.doc["nodes"].push_back({{"name", "wing"}});
             g.doc["animations"][0]["channels"][0]["target"]["node"] = g.doc["nodes"].size() - 1;
         }),
         "clip \"idle\" moves \"wing\", which is not a bone of the skin"},
        {"index past the vertices", Damaged([](Glb& g) {
             const json& acc = g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["indices"].get<int>()];
             const size_t at = g.doc["bufferViews"][acc["bufferView"].get<int>()]["byteOffset"].get<size_t>();
             const uint16_t big = 60000;
             // Overwrites the first index, which is 16 bits wide; 60000 still fits in that. Only
             // the view's offset is used, so this relies on the accessor starting where its view
             // does.
             std::memcpy(&g.bin[at], &big, 2);
         }),
         "index 60000 past the"},
        {"attribute past its data", Damaged([](Glb& g) {
             g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"].get<int>()]
                  ["count"] = 100000;
         }),
         "runs past the end of its data"},
        {"external buffer", Damaged([](Glb& g) {
             // The expected text is just the file name prefix, so this case pins the refusal but
             // not its wording.
             g.doc["buffers"].push_back({{"byteLength", 4}, {"uri", "/etc/passwd"}});
         }),
         "data/models/x.glb: "},
        {"no mesh", Damaged([](Glb& g) { g.doc["meshes"] = json::array(); }), "expected exactly one mesh"},
        {"a count that wraps the size", Damaged([](Glb& g) {
             // A normal takes 12 bytes, and 12 * 2^62 is 3 * 2^64, which wraps to 0 in 64 bits. A
             // bounds check that simply multiplied would see an empty range and let it through.
             g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"].get<int>()]
                  ["count"] = uint64_t{1} << 62;
         }),
         "runs past the end of its data"},
        {"clips too long in all", Damaged([](Glb& g) {
             // Each clip's last key moved to a minute: six of them bake more frames than allowed.
             for (json& a : g.doc["animations"]) {
                 // The sampler's input accessor holds the key times as floats, so the last one
                 // lies 4 * (count - 1) bytes in. Six clips of 60 seconds make 6 minutes, over the
                 // limit of 5.
                 const json& acc = g.doc["accessors"][a["samplers"][0]["input"].get<int>()];
                 const size_t at =
                     g.doc["bufferViews"][acc["bufferView"].get<int>()]["byteOffset"].get<size_t>() +
                     4 * (acc["count"].get<size_t>() - 1);
                 const float minute = 60;
                 std::memcpy(&g.bin[at], &minute, 4);
             }
         }),
         "the clips are longer than 5 minutes in all"},
    };
    for (const Case& c : cases) {
        try {
            engine::ReadModel(c.bytes, "data/models/x.glb");
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::DataError& e) {
            const std::string message = e.what();
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            EXPECT_EQ(message.rfind("data/models/x.glb: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(Model, LibraryNamesTheMissingFileAndRefusesPaths) {
    test_support::TempDir dir;
    dir.Write("models/ok.glb", Figure());
    engine::Assets assets(dir.Path());
    engine::ModelLibrary library;
    // Loading a name twice must give the same model, and Find must then return that one too.
    EXPECT_EQ(library.Load(assets, "ok"), library.Load(assets, "ok"));
    EXPECT_EQ(library.Find("ok"), library.Load(assets, "ok"));
    // For a name that was not loaded Find answers null, where Load throws.
    EXPECT_EQ(library.Find("gone"), nullptr);
    try {
        library.Load(assets, "gone");
        ADD_FAILURE() << "a missing model loaded";
    } catch (const engine::DataError& e) {
        // The message shows the path under data/, not the temporary directory the library really
        // read from.
        EXPECT_STREQ(e.what(), "data/models/gone.glb: file not found");
    }
    // A model name must be a plain name: one that climbs out of the folder and an empty one are
    // both refused with a DataError.
    EXPECT_THROW(library.Load(assets, "../secret"), engine::DataError);
    EXPECT_THROW(library.Load(assets, ""), engine::DataError);
    EXPECT_TRUE(engine::ModelLibrary::IsBuiltIn("ring"));
    EXPECT_FALSE(engine::ModelLibrary::IsBuiltIn("ranger"));
}

}  // namespace
