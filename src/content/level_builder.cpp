/*
 * Turns a level's JSON into a LevelDescription and wraps that in a template which builds the level
 * object on demand. Reading does the checking: ranges, positions inside the arena and skin names
 * are rejected while the reader can still point at the field. Building trusts the description and
 * repeats none of those checks. LoadLevelTemplate joins the two halves and adds the shared
 * ArenaContent, without which BuildLevel stops after the floor and the border. GameConfig is
 * consulted at build time, not at load time, for spawner settings and the section's look.
 */
#include "content/level_builder.h"

#include <memory>

#include "arena/battle_circle.h"
#include "arena/enemies_spawner.h"
#include "arena/enemy_spawner.h"
#include "arena/entities_spawner.h"
#include "arena/level.h"
#include "content/arena_content.h"
#include "content/arena_looks.h"
#include "crowd/crowd_data_loader.h"
#include "engine/mesh_renderer.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/level_sections_container.h"
#include "frame/levels_container.h"

namespace {
// Bounds the arena's sides and the zone's radii alike. The message for a bad arenaSize spells the
// number out, so the two have to change together.
constexpr float kMaxArenaSize = 10000;
constexpr int kMaxEnemyCount = 64;
constexpr int kMaxNeutralCount = 2000;

// The match is exact, including case. An unknown name gives an empty optional, which leaves the
// caller to report it against the JSON field.
std::optional<EnemyMovementLogic> ParseMovementLogic(const std::string& s) {
    if (s == "Default") return EnemyMovementLogic::Default;
    if (s == "IdleAndChasePlayer") return EnemyMovementLogic::IdleAndChasePlayer;
    if (s == "LimitedMovement") return EnemyMovementLogic::LimitedMovement;
    return std::nullopt;
}

// Reads one bot, for enemySpawners and enemySequence alike. Absent optional fields end up with the
// same values as EnemySpawnerDescription's initialisers, but the numeric defaults are written out
// again here, so a change to one place needs the other.
EnemySpawnerDescription ReadEnemySpawner(const engine::JsonReader& r, engine::Vector2 arenaSize,
                                         const CharactersInsideContainersData* skins) {
    EnemySpawnerDescription d;
    engine::JsonReader position = r.Field("position");
    d.position = position.AsVec2();
    // The origin is the arena's centre, so half the size is the limit on either side: in a 36 by
    // 48 arena x runs from -18 to 18 and z from -24 to 24, edges included.
    if (std::fabs(d.position.x) > arenaSize.x * 0.5f || std::fabs(d.position.y) > arenaSize.y * 0.5f)
        position.Fail("expected a point inside the arena");
    if (auto f = r.OptionalField("skin")) {
        // Parsing proves that the name is a known skin; the check against the loaded skins follows
        // only when the caller supplied them.
        auto skin = ParseSkinName(f->AsString());
        if (!skin) f->Fail("unknown skin");
        // Found now rather than when the bot spawns mid-match.
        if (skins && !skins->Has(*skin))
            f->Fail("no skin \"" + f->AsString() + "\" in " + engine::Assets::DisplayName(kSkinsFile));
        d.skin = *skin;
    }
    if (auto f = r.OptionalField("color")) {
        auto color = ParseColorSchemeName(f->AsString());
        if (!color) f->Fail("unknown colour");
        d.color = *color;
    }
    d.startPower = r.IntOr("startPower", 0, 0, 1000000);
    d.movementSpeed = r.FloatOr("movementSpeed", 2, 0, 100);
    if (auto f = r.OptionalField("movementLogic")) {
        auto logic = ParseMovementLogic(f->AsString());
        if (!logic) f->Fail("expected Default, IdleAndChasePlayer or LimitedMovement");
        d.movementLogic = *logic;
    }
    d.chasingPlayerDistance = r.FloatOr("chasingPlayerDistance", 10, 0, 1000);
    d.movementRadius = r.FloatOr("movementRadius", 3, 0, 1000);
    r.Finish();
    return d;
}

// The radii may stay equal or shrink from stage to stage, but not grow. Starting at 24, stages of
// 16, 16 and 10 pass, while 16 followed by 18 fails. A radius of 0 is accepted, as are zero delays
// and durations.
std::shared_ptr<const BattleZoneCircleSettings> ReadZone(const engine::JsonReader& r) {
    auto zone = std::make_shared<BattleZoneCircleSettings>();
    zone->startRadius = r.Float("startRadius", 0.5f, kMaxArenaSize);
    // Seeded with the start radius so that the first stage is held to the same rule as the later
    // ones.
    float previous = zone->startRadius;
    for (const engine::JsonReader& s : r.Array("stages")) {
        BattleZoneCircleSettings::Stage stage;
        stage.delay = s.Float("delay", 0, 3600);
        stage.shrinkDuration = s.Float("shrinkDuration", 0, 3600);
        stage.radius = s.Float("radius", 0, kMaxArenaSize);
        if (stage.radius > previous) s.FailField("radius", "expected no larger than the stage before");
        previous = stage.radius;
        s.Finish();
        zone->stages.push_back(stage);
    }
    r.Finish();
    return zone;
}

// The description's second coordinate is depth, so a position of [0, 10] becomes the local point
// (0, 0, 10). It is relative to the parent, which for sequence spawns is a row object left at its
// default transform inside the level.
void AddSpawner(engine::GameObject& parent, const EnemySpawnerDescription& d, const ArenaContent& content,
                const std::string& name) {
    engine::GameObject& o = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition({d.position.x, 0, d.position.y});
    auto& s = o.AddComponent<EnemySpawner>();
    s.skin = d.skin;
    s.color = d.color;
    s.startPower = d.startPower;
    s.movementSpeed = d.movementSpeed;
    s.movementLogic = d.movementLogic;
    s.chasingPlayerDistance = d.chasingPlayerDistance;
    s.movementRadius = d.movementRadius;
    s.showGizmo = false;
    s.enemyTemplate = content.enemyTemplate;
    s.charactersInsideContainersData = content.skins;
}

// The look of the section being played (the catalogue's current one when the level is built).
void ApplySectionLook(engine::GameObject& root, const LevelDescription& level, const ArenaContent& content) {
    if (!content.looks) return;
    const GameConfig* config = GameManager::GameConfig();
    const LevelSectionsContainer* section =
        config && config->levelContainerAsset ? config->levelContainerAsset->CurrentLevelSections() : nullptr;
    // Reached with null when there is no config, no catalogue or no current section. The level
    // then keeps its plain look, as it does when the section's name has no look of its own.
    if (!section) return;
    if (const ArenaLook* look = content.looks->Find(section->name))
        ApplyArenaLook(root, level.name, level.arenaSize, *look);
}

// Runs once per instantiation on a fresh root, so what it reads from GameManager reflects the
// moment of building. Objects are created under the root and go with it.
void BuildLevel(engine::GameObject& root, const LevelDescription& level) {
    engine::World& world = root.GetWorld();
    auto& component = root.AddComponent<Level>();
    component.SetArenaSize(level.arenaSize);
    // A description made in code may set one pair of limits alone; the other then keeps what the
    // component reports after SetArenaSize, which is why the size is set first.
    if (level.leftRightBorderLimits || level.forwardBackwardBorderLimits)
        component.SetBorderLimits(
            level.leftRightBorderLimits.value_or(component.LeftRightBorderLimits()),
            level.forwardBackwardBorderLimits.value_or(component.ForwardBackwardBorderLimits()));
    engine::GameObject& ground = world.CreateObject("Ground", &root.GetTransform());
    // The extra 40 extends the ground scale past the arena by 20 on either side: a 36 by 48 arena
    // gets a ground scaled 76 by 88, while the border below keeps the exact size.
    ground.GetTransform().SetLocalScale({level.arenaSize.x + 40, 1, level.arenaSize.y + 40});
    ground.AddComponent<engine::MeshRenderer>().mesh = "ground";
    engine::GameObject& border = world.CreateObject("Border", &root.GetTransform());
    border.GetTransform().SetLocalScale({level.arenaSize.x, 1.2f, level.arenaSize.y});
    border.AddComponent<engine::MeshRenderer>().mesh = "border";

    // A description without content is complete at this point: it has a Level, a ground and a
    // border, but no zone and no spawners.
    const ArenaContent* content = level.content.get();
    if (!content) return;

    engine::GameObject& zone = world.CreateObject("BattleCircle", &root.GetTransform());
    engine::GameObject& ring = world.CreateObject("ZoneRing", &zone.GetTransform());
    ring.AddComponent<engine::MeshRenderer>().mesh = "zone";
    auto& circle = zone.AddComponent<BattleCircle>();
    circle.settings = level.zone;
    circle.ringTransform = &ring.GetTransform();

    engine::GameObject& spawnerObject = world.CreateObject("EntitiesSpawner", &root.GetTransform());
    // The points are made before EntitiesSpawner is added, so its object already has them as
    // children when the component arrives.
    for (size_t i = 0; i < level.spawnPoints.size(); ++i) {
        engine::GameObject& point =
            world.CreateObject("SpawnPoint" + std::to_string(i), &spawnerObject.GetTransform());
        point.GetTransform().SetLocalPosition({level.spawnPoints[i].x, 0, level.spawnPoints[i].y});
    }
    auto& spawner = spawnerObject.AddComponent<EntitiesSpawner>();
    // The overrides go into a copy of the config's record, leaving the shared one unchanged. With
    // enemyCount 1 and no startNeutralCount, the copy has one enemy and the config's neutral
    // count. The tests ask whether a value is present, so an authored 0 counts as an override.
    if (level.enemyCount || level.startNeutralCount) {
        auto settings = std::make_shared<SpawnerSettings>();
        if (const GameConfig* config = GameManager::GameConfig()) *settings = config->spawnerSettings;
        if (level.enemyCount) settings->enemyCount = *level.enemyCount;
        if (level.startNeutralCount) settings->startNeutralCount = *level.startNeutralCount;
        spawner.settingsOverride = settings;
    }
    spawner.scanLayerMask = ArenaScanMask();
    spawner.safeStartDistance = content->botSafeStartDistance;
    spawner.enemyTemplate = content->enemyTemplate;
    spawner.charactersInsideContainersData = content->skins;
    spawner.smallNeutralTemplate = content->smallNeutralTemplate;
    spawner.middleNeutralTemplate = content->middleNeutralTemplate;
    spawner.bigNeutralTemplate = content->bigNeutralTemplate;

    for (size_t i = 0; i < level.enemySpawners.size(); ++i)
        AddSpawner(root, level.enemySpawners[i], *content, "EnemySpawner" + std::to_string(i));
    ApplySectionLook(root, level, *content);
    // Sequence spawners hang under their own row object instead of the level root, which keeps
    // them apart from the hand-placed ones. EnemiesSpawner is added last, when its children are in
    // place.
    if (!level.enemySequence.empty()) {
        engine::GameObject& row = world.CreateObject("EnemiesSpawner", &root.GetTransform());
        for (size_t i = 0; i < level.enemySequence.size(); ++i)
            AddSpawner(row, level.enemySequence[i], *content, "SequenceSpawn" + std::to_string(i));
        row.AddComponent<EnemiesSpawner>().delayBeforeSpawn = level.sequenceDelayBeforeSpawn;
    }
}

}  // namespace

// The arena size is read early because spawn points and bots are checked against it. The content
// member stays null here; LoadLevelTemplate fills it in.
LevelDescription ReadLevelDescription(const engine::JsonReader& root,
                                      const CharactersInsideContainersData* skins) {
    if (!root.IsObject()) root.Fail("expected an object");
    LevelDescription level;
    level.name = root.String("name");
    if (level.name.empty()) root.FailField("name", "expected a name");
    engine::JsonReader size = root.Field("arenaSize");
    level.arenaSize = size.AsVec2();
    // Written as a negated range so that a NaN, which fails every comparison, is rejected too.
    if (!(level.arenaSize.x >= 1 && level.arenaSize.x <= kMaxArenaSize && level.arenaSize.y >= 1 &&
          level.arenaSize.y <= kMaxArenaSize))
        size.Fail("expected a width and a depth from 1 to 10000");
    if (auto borders = root.OptionalField("borders")) {
        // The vector holds a range, with x the minimum and y the maximum. [-17, 17] passes; [-0.3,
        // 0.4] has the right signs but spans just 0.7 and is refused.
        auto limits = [&](const char* key) {
            engine::Vector2 v = borders->Vec2(key);
            if (!(v.x < 0 && v.y > 0))
                borders->FailField(key, "expected a negative minimum and a positive maximum");
            // Narrower than a crowd, the player could not move between them.
            if (!(v.y - v.x >= 1)) borders->FailField(key, "expected limits at least 1 apart");
            return v;
        };
        level.leftRightBorderLimits = limits("leftRight");
        level.forwardBackwardBorderLimits = limits("forwardBackward");
        borders->Finish();
    }
    for (const engine::JsonReader& p : root.ArrayOr("spawnPoints")) {
        engine::Vector2 v = p.AsVec2();
        if (std::fabs(v.x) > level.arenaSize.x * 0.5f || std::fabs(v.y) > level.arenaSize.y * 0.5f)
            p.Fail("expected a point inside the arena");
        level.spawnPoints.push_back(v);
    }
    if (auto zone = root.OptionalField("zone")) level.zone = ReadZone(*zone);
    if (auto spawner = root.OptionalField("spawner")) {
        if (!spawner->IsObject()) spawner->Fail("expected an object");
        // Testing for the key first keeps an absent count distinct from 0, which BuildLevel relies
        // on when it merges the overrides.
        if (spawner->Has("enemyCount")) level.enemyCount = spawner->Int("enemyCount", 0, kMaxEnemyCount);
        if (spawner->Has("startNeutralCount"))
            level.startNeutralCount = spawner->Int("startNeutralCount", 0, kMaxNeutralCount);
        spawner->Finish();
    }
    for (const engine::JsonReader& e : root.ArrayOr("enemySpawners"))
        level.enemySpawners.push_back(ReadEnemySpawner(e, level.arenaSize, skins));
    if (auto sequence = root.OptionalField("enemySequence")) {
        level.sequenceDelayBeforeSpawn = sequence->FloatOr("delayBeforeSpawn", 0.2f, 0, 60);
        for (const engine::JsonReader& e : sequence->Array("spawns"))
            level.enemySequence.push_back(ReadEnemySpawner(e, level.arenaSize, skins));
        // BuildLevel takes an empty vector to mean that the level has no sequence, so a sequence
        // written without spawns would otherwise vanish unnoticed.
        if (level.enemySequence.empty()) sequence->FailField("spawns", "expected at least one spawn");
        sequence->Finish();
    }
    root.Finish();
    return level;
}

// The description is captured by value, so the caller's copy may go away. Its zone and content are
// shared pointers and stay alive for as long as the template does.
engine::TemplateRef MakeLevelTemplate(const LevelDescription& level) {
    return std::make_shared<engine::Template>(level.name,
                                              [level](engine::GameObject& root) { BuildLevel(root, level); });
}

// The content comes first because its skins are needed to check the file. It is moved into the
// description only after that check, as the skins are borrowed from it as a raw pointer.
engine::TemplateRef LoadLevelTemplate(const engine::Assets& assets, const std::string& relativePath) {
    std::shared_ptr<const ArenaContent> content = ArenaContentFor(assets);
    LevelDescription level = ReadLevelDescription(assets.LoadJson(relativePath), content->skins.get());
    level.content = std::move(content);
    return MakeLevelTemplate(level);
}
