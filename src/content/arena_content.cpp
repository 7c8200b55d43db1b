/*
 * Loads the arena's authored data into one ArenaContent record and builds the stage's player,
 * camera, joystick and match sounds in a world. Loading takes the skins first, since the player's
 * skin and both lists of start members are checked against them; player, bot, pickups, looks and
 * bot names follow. The templates keep their settings in a captured function and build objects
 * from them later. The pickup templates point at the material inside the record, so the record has
 * to outlive them; ArenaContentFor sees to that by keeping what it loaded.
 */
#include "content/arena_content.h"

#include "arena/match_sounds.h"
#include "content/arena_looks.h"

#include <map>

#include "arena/camera_controller.h"
#include "arena/enemy.h"
#include "arena/floating_joystick.h"
#include "arena/neutral.h"
#include "arena/player.h"
#include "content/before_gameplay_screen.h"
#include "crowd/crowd_data_loader.h"
#include "crowd/crowd_object.h"
#include "crowd/group_circle.h"
#include "crowd/layers.h"
#include "engine/camera.h"
#include "engine/data_error.h"
#include "engine/model.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "ui/hud/hud_sprites.h"

namespace {

// Far beyond any authored value, low enough that a match stays a match.
constexpr float kMinMovementSpeed = 0.25f;
constexpr int kMaxStartMembers = 100;
constexpr int kMaxPickupPower = 10000;

// Gives the HPs in the order they are listed, repeats kept: [1, 1] means two members of HP 1. An
// entry passes if some member template of the loaded skins has that HP; it need not belong to the
// skin the crowd will wear.
std::vector<int> ReadHPs(const engine::JsonReader& r, const std::string& key,
                         const CharactersInsideContainersData& skins) {
    std::vector<int> hps;
    // Counted before the rows are read: a runaway list is refused without a reader per entry.
    const engine::JsonReader list = r.Field(key);
    if (list.IsArray() && list.Node().size() > static_cast<size_t>(kMaxStartMembers))
        r.FailField(key, "expected at most " + std::to_string(kMaxStartMembers) + " members");
    const std::vector<engine::JsonReader> rows = list.AsArray();
    for (const engine::JsonReader& e : rows) {
        int hp = e.AsInt(1);
        bool known = false;
        for (const auto& skin : skins.charactersInsideContainers)
            for (const auto& t : skin->charactersInside) known = known || t.HP() == hp;
        if (!known) e.Fail("no member template has this HP");
        hps.push_back(hp);
    }
    if (hps.empty()) r.FailField(key, "expected at least one member");
    return hps;
}

struct PickupDesc {
    int power;
    float radius, scale;
};

// The fields are read in the order of PickupDesc's members, since a braced list is evaluated from
// left to right; with several faults, the one in power is met first.
PickupDesc ReadPickup(const engine::JsonReader& r) {
    PickupDesc d{r.Int("power", 1, kMaxPickupPower), r.Float("radius", 0.05f, 10),
                 r.Float("scale", 0.05f, 10)};
    r.Finish();
    return d;
}

}  // namespace

uint32_t ArenaScanMask() {
    return engine::LayerBit(kLayerGroupCircle) | engine::LayerBit(kLayerNeutral);
}

// Everything is captured by value, so the function shares ownership of the skins and holds its own
// HP list; the caller's arguments may go away before a bot is built.
engine::TemplateRef MakeEnemyTemplate(std::shared_ptr<const CharactersInsideContainersData> skins,
                                      float chasingPlayerDistance, float movementSpeed,
                                      std::vector<int> startMemberHPs) {
    return std::make_shared<engine::Template>("Enemy", [=](engine::GameObject& root) {
        auto& bot = root.AddComponent<Enemy>();
        bot.layerMaskToScan = ArenaScanMask();
        bot.SetChasingPlayerDistance(chasingPlayerDistance);
        bot.movementSpeed = movementSpeed;
        CrowdObjectDesc desc;
        // Bots wear the first skin of the list. With null or empty skins the description carries a
        // null skin instead of reading past the list.
        desc.skin = skins && !skins->charactersInsideContainers.empty() ? skins->charactersInsideContainers[0]
                                                                        : nullptr;
        desc.startMemberHPs = startMemberHPs;
        desc.owner = &bot;
        BuildCrowdObject(root, desc);
    });
}

// Mesh and numbers are copied into the function, the material only as a pointer: it must live as
// long as the template is used.
engine::TemplateRef MakeNeutralTemplate(const std::string& name, int power, float radius, float scale,
                                        const engine::Material* material, const std::string& mesh) {
    return std::make_shared<engine::Template>(name, [=](engine::GameObject& root) {
        root.SetLayer(kLayerNeutral);
        root.AddComponent<engine::Collider>().SetRadius(radius);
        root.AddComponent<Neutral>().power = power;
        // The model sits on a child so that its scale leaves the collider on the root alone: a
        // pickup with radius 0.45 and scale 0.55 still collides at 0.45.
        engine::GameObject& model = root.GetWorld().CreateObject("Model", &root.GetTransform());
        model.GetTransform().SetLocalScale({scale, scale, scale});
        auto& renderer = model.AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.SetMaterials({material});
    });
}

std::shared_ptr<const ArenaContent> LoadArenaContent(const engine::Assets& assets) {
    auto content = std::make_shared<ArenaContent>();
    content->skins = LoadSkins(assets);
    if (content->skins->charactersInsideContainers.empty())
        throw engine::DataError(engine::Assets::DisplayName(kSkinsFile) + ": expected at least one skin");

    engine::JsonReader root = assets.LoadJson(kArenaFile);
    if (!root.IsObject()) root.Fail("expected an object");

    engine::JsonReader player = root.Object("player");
    // The player's speed may not fall below 0.25, whereas the bots' may be as low as 0.
    content->playerMovementSpeed = player.Float("movementSpeed", kMinMovementSpeed, 1000);
    engine::JsonReader skinField = player.Field("skin");
    std::optional<SkinName> skin = ParseSkinName(skinField.AsString());
    if (!skin) skinField.Fail("unknown skin");
    if (!content->skins->Has(*skin))
        skinField.Fail("no skin \"" + skinField.AsString() + "\" in " +
                       engine::Assets::DisplayName(kSkinsFile));
    content->playerSkin = *skin;
    content->playerStartMemberHPs = ReadHPs(player, "startMemberHPs", *content->skins);
    player.Finish();

    engine::JsonReader bot = root.Object("bot");
    const float chase = bot.Float("chasingPlayerDistance", 0, 1000);
    const float speed = bot.Float("movementSpeed", 0, 1000);
    std::vector<int> botHPs = ReadHPs(bot, "startMemberHPs", *content->skins);
    // Kept beside the template, not in it: it is a rule for placing bots, not a setting of the bot
    // itself.
    content->botSafeStartDistance = bot.FloatOr("safeStartDistance", 0, 0, 1000);
    bot.Finish();
    content->enemyTemplate = MakeEnemyTemplate(content->skins, chase, speed, botHPs);

    engine::JsonReader pickups = root.Object("pickups");
    const PickupDesc small = ReadPickup(pickups.Object("small"));
    const PickupDesc middle = ReadPickup(pickups.Object("middle"));
    const PickupDesc big = ReadPickup(pickups.Object("big"));
    const std::string mesh = pickups.StringOr("mesh", "plain");
    // All three sizes share the mesh, so it is loaded once, here. A model that can't be read is
    // reported as a fault of the "mesh" field rather than as a bare model error.
    try {
        engine::ModelLibrary::Shared().LoadWithClips(assets, mesh, {"idle"});
    } catch (const engine::DataError& e) {
        pickups.FailField("mesh", e.what());
    }
    pickups.Finish();
    root.Finish();
    // This address stays good after the return, because the record lives on the heap and only the
    // shared pointer is handed over. The templates own no share of it, so whoever keeps a template
    // must keep the content too.
    const engine::Material* material = &content->neutralMaterial;
    content->smallNeutralTemplate =
        MakeNeutralTemplate("SmallNeutral", small.power, small.radius, small.scale, material, mesh);
    content->middleNeutralTemplate =
        MakeNeutralTemplate("MiddleNeutral", middle.power, middle.radius, middle.scale, material, mesh);
    content->bigNeutralTemplate =
        MakeNeutralTemplate("BigNeutral", big.power, big.radius, big.scale, material, mesh);

    content->looks = LoadArenaLooks(assets);
    if (assets.Exists("bot_names.txt"))
        content->botNamesText = std::make_shared<const std::string>(assets.LoadText("bot_names"));
    return content;
}

// The cache is keyed by the data folder's root and lives until the process ends, so later changes
// to the data are not picked up. If loading throws, the slot stays null and the next call tries
// again.
std::shared_ptr<const ArenaContent> ArenaContentFor(const engine::Assets& assets) {
    static std::map<std::string, std::shared_ptr<const ArenaContent>> loaded;
    auto& slot = loaded[assets.Root()];
    if (!slot) slot = LoadArenaContent(assets);
    return slot;
}

namespace {

void BuildPlayer(engine::World& world, const ArenaContent& content, const ShopData* shop) {
    const ArenaContent* c = &content;
    // The template is used once, before this function returns, so capturing a plain pointer to the
    // content is enough.
    engine::Template t("Player", [c](engine::GameObject& root) {
        auto& player = root.AddComponent<Player>();
        player.movementSpeed = c->playerMovementSpeed;
        player.charactersInsideContainersData = c->skins;
        CrowdObjectDesc desc;
        desc.skin = c->skins->GetTargetContainer(c->playerSkin);
        // LoadArenaContent has already checked the player's skin; the first skin stands in for a
        // record that was filled some other way.
        if (!desc.skin && !c->skins->charactersInsideContainers.empty())
            desc.skin = c->skins->charactersInsideContainers[0];
        desc.startMemberHPs = c->playerStartMemberHPs;
        desc.owner = &player;
        BuildCrowdObject(root, desc);
    });
    engine::GameObject& player = world.Instantiate(t);
    if (shop) AttachPlayerUpgrades(player, *shop);
    // The player's own ring is drawn with a highlight.
    if (auto* circle = player.GetComponentInChildren<GroupCircle>())
        if (circle->rootTransform)
            if (auto* ring =
                    circle->rootTransform->GetGameObject().GetComponentInChildren<engine::MeshRenderer>())
                ring->variant = "player";
}

void BuildCamera(engine::World& world) {
    engine::GameObject& cam = world.CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>();
    cam.AddComponent<CameraController>();
}

engine::RectTransform& StickImage(engine::World& world, const char* name, engine::Transform& parent,
                                  float size, engine::Color color, int sprite) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    auto& rect = engine::AddRect(o, {0, 0}, {0, 0}, {}, {size, size});
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    image.raycastTarget = false;  // the stick never hides a button
    return rect;
}

// The joystick holds plain pointers to the rectangles of its two children, so Base and Knob must
// not be destroyed before it.
void BuildJoystick(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("JoystickCanvas");
    canvas.AddComponent<engine::Canvas>().SetSortOrder(10);
    engine::AddRect(canvas, {0, 0}, {1, 1});
    engine::GameObject& stick = world.CreateObject("Joystick", &canvas.GetTransform());
    auto& joystick = stick.AddComponent<FloatingJoystick>();
    // A ring where the touch began and a knob under the finger, only while held; a dark tint
    // so they read on the pale floor.
    joystick.baseRect = &StickImage(world, "Base", stick.GetTransform(), 280, {0.12f, 0.15f, 0.25f, 0.4f},
                                    hud_sprites::kJoystickRing);
    joystick.knobRect = &StickImage(world, "Knob", stick.GetTransform(), 110, {0.12f, 0.15f, 0.25f, 0.45f},
                                    hud_sprites::kJoystickKnob);
}

}  // namespace

void BuildArenaObjects(engine::World& world, const ArenaContent& content, const ShopData* shop) {
    SetUpCrowdLayerCollisions(world.GetPhysics());
    BuildPlayer(world, content, shop);
    BuildCamera(world);
    BuildJoystick(world);
    world.CreateObject("MatchSounds").AddComponent<MatchSounds>();
}
