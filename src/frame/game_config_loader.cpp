/*
 * Turns the authored JSON into checked tuning records. LoadGameConfig opens the root file, hands
 * each nested object to its reader, then follows two path fields to the level catalogue and the
 * colour schemes. Each record reader takes its fields with their allowed ranges, checks how values
 * relate to each other, and calls Finish last. A failed check ends the load, so later lines rely
 * on the earlier checks and a half-filled config is not returned.
 */
#include "frame/game_config_loader.h"

#include <cstdint>

#include "crowd/crowd_data_loader.h"

namespace {

// Smallest value accepted where zero would stall a timer or divide by zero.
constexpr float kPositive = 1e-4f;
constexpr float kMaxSeconds = 3600;
constexpr float kMaxDistance = 100000;
constexpr int kMaxCount = 100000;
// Powers capped here stay far inside int32: about 21 values at the cap can be added before a sum
// overflows.
constexpr int kMaxPower = 100000000;

// A tutorial stage ends when its hand-placed bots are beaten: without any it would never end.
void CheckTutorialLevel(const engine::Assets& assets, const std::string& path) {
    // The level file is read here separately from the template loader, and without Finish, because
    // only the bot lists matter to this check.
    const engine::JsonReader level = assets.LoadJson(path);
    // Gives the length of a list stored directly under key or, if inner is named, inside an object
    // there. Both [a, b] and {"spawns": [a, b]} under enemySequence count as 2; a missing key or
    // anything that is not a list counts as 0.
    auto count = [&](const char* key, const char* inner) {
        if (!level.Has(key)) return size_t{0};
        const engine::Json& node = level.Node()[key];
        const engine::Json& list = inner && node.is_object() && node.contains(inner) ? node[inner] : node;
        return list.is_array() ? list.size() : size_t{0};
    };
    // One bot from either source is enough; the failure is reported on enemySpawners even when
    // both are empty.
    if (count("enemySpawners", nullptr) == 0 && count("enemySequence", "spawns") == 0)
        level.FailField("enemySpawners", "a tutorial level needs at least one hand-placed bot");
}

engine::JsonReader Record(const engine::JsonReader& root, const std::string& key) {
    return root.Object(key);
}

engine::Vector2 NonNegativeVec2(const engine::JsonReader& r, const std::string& key) {
    engine::JsonReader f = r.Field(key);
    engine::Vector2 v = f.AsVec2();
    // Only the signs are checked, not the order, so a range may be flat or run downward: [3, 3]
    // and [5, 2] both pass.
    if (v.x < 0 || v.y < 0) f.Fail("expected values of 0 or more");
    return v;
}

engine::Vector2 MinMaxVec2(const engine::JsonReader& r, const std::string& key) {
    engine::JsonReader f = r.Field(key);
    engine::Vector2 v = f.AsVec2();
    // The ends must differ, so code that divides by the width of the range does not meet zero: [0,
    // 10] passes, [10, 10] fails.
    if (v.x < 0 || v.y <= v.x) f.Fail("expected [min, max] with 0 <= min < max");
    return v;
}

}  // namespace

BattleZoneCircleSettings ReadBattleZoneCircleSettings(const engine::JsonReader& r) {
    BattleZoneCircleSettings s;
    s.startRadius = r.Float("startRadius", kPositive, kMaxDistance);
    // An empty list is accepted and gives a zone without stages. The file order is kept, as each
    // delay follows the stage before it.
    for (const engine::JsonReader& e : r.Array("stages")) {
        BattleZoneCircleSettings::Stage stage;
        stage.delay = e.Float("delay", 0, kMaxSeconds);
        stage.shrinkDuration = e.Float("shrinkDuration", 0, kMaxSeconds);
        // A stage may close the zone completely, so 0 is allowed here but not for startRadius.
        stage.radius = e.Float("radius", 0, kMaxDistance);
        // Comes after the element's last read, so that whatever is left over counts as an unknown
        // field.
        e.Finish();
        s.stages.push_back(stage);
    }
    r.Finish();
    return s;
}

GroupCircleSettings ReadGroupCircleSettings(const engine::JsonReader& r) {
    GroupCircleSettings s;
    s.changingRadiusSpeed = r.Float("changingRadiusSpeed", 0, kMaxDistance);
    // The field's own reader is kept so that an empty table can be reported on the table itself.
    engine::JsonReader rows = r.Field("powerAndRadiuses");
    for (const engine::JsonReader& e : rows.AsArray()) {
        GroupCircleSettings::PowerAndRadius row;
        row.power = e.Int("power", 0, kMaxPower);
        row.radius = e.Float("radius", kPositive, kMaxDistance);
        e.Finish();
        // Strictly rising powers leave no zero-width step between neighbouring rows. Powers 10,
        // 50, 50 fail at the third row, and the error names that row.
        if (!s.powerAndRadiuses.empty() && row.power <= s.powerAndRadiuses.back().power)
            e.FailField("power", "expected a power above the previous row's");
        s.powerAndRadiuses.push_back(row);
    }
    if (s.powerAndRadiuses.empty()) rows.Fail("expected at least one row");
    r.Finish();
    return s;
}

BattleSettings ReadBattleSettings(const engine::JsonReader& r) {
    BattleSettings s;
    s.startDelay = r.Float("startDelay", 0, kMaxSeconds);
    s.damagePerPowerMult = r.Float("damagePerPowerMult", 0, 1000);
    // Must be above zero, as it repeats; startDelay runs once and may be 0.
    s.delayBetweenAttacks = r.Float("delayBetweenAttacks", kPositive, kMaxSeconds);
    s.distanceFromCenterFightingPoint = r.Float("distanceFromCenterFightingPoint", 0, kMaxDistance);
    s.arcCurveMultiplier = r.Float("arcCurveMultiplier", 0, 100);
    // The count range needs a real width, while the distance range below may be flat or run
    // downward.
    s.minMaxCharactersCountPerDistance = MinMaxVec2(r, "minMaxCharactersCountPerDistance");
    s.minMaxDistance = NonNegativeVec2(r, "minMaxDistance");
    r.Finish();
    return s;
}

IdleCharactersGroupSettings ReadIdleCharactersGroupSettings(const engine::JsonReader& r) {
    IdleCharactersGroupSettings s;
    // As in the battle settings, only the first of the two ranges must rise.
    s.minMaxCharactersPowerPerRadius = MinMaxVec2(r, "minMaxCharactersPowerPerRadius");
    s.minMaxRadius = NonNegativeVec2(r, "minMaxRadius");
    r.Finish();
    return s;
}

SpawnerSettings ReadSpawnerSettings(const engine::JsonReader& r) {
    SpawnerSettings s;
    // At least one enemy is required, while the enemyPowers list may be empty.
    s.enemyCount = r.Int("enemyCount", 1, 1000);
    for (const engine::JsonReader& e : r.Array("enemyPowers")) s.enemyPowers.push_back(e.AsInt(0, kMaxPower));
    s.maxRandomAdditionalPower = r.Int("maxRandomAdditionalPower", 0, kMaxPower);
    engine::JsonReader rows = r.Field("levelAndEnemyPowers");
    for (const engine::JsonReader& e : rows.AsArray()) {
        SpawnerSettings::LevelAndEnemyPower row;
        row.level = e.Int("level", 0, INT32_MAX);
        row.enemyPower = e.Int("enemyPower", 0, kMaxPower);
        e.Finish();
        // GetEnemyPowerByLevel takes the first pair of rows whose upper level reaches the asked
        // one, so it needs rising levels. With rows (1, 10) and (5, 50), level 3 lies halfway and
        // gives 30.
        if (!s.levelAndEnemyPowers.empty() && row.level <= s.levelAndEnemyPowers.back().level)
            e.FailField("level", "expected a level above the previous row's");
        s.levelAndEnemyPowers.push_back(row);
    }
    // An empty table would give every level an enemy power of 0.
    if (s.levelAndEnemyPowers.empty()) rows.Fail("expected at least one row");
    s.startNeutralCount = r.Int("startNeutralCount", 0, kMaxCount);
    s.neutralCountToSpawnAtTick = r.Int("neutralCountToSpawnAtTick", 0, kMaxCount);
    // The counts above may be 0 to turn neutrals off, but the timer must stay above zero.
    s.neutralSpawnTimer = r.Float("neutralSpawnTimer", kPositive, kMaxSeconds);
    s.middleNeutralSpawnChance = r.Float("middleNeutralSpawnChance", 0, 1);
    s.bigNeutralSpawnChance = r.Float("bigNeutralSpawnChance", 0, 1);
    r.Finish();
    return s;
}

CameraSettings ReadCameraSettings(const engine::JsonReader& r) {
    CameraSettings s;
    // Offsets take either sign, since the camera sits behind the player at a negative z.
    s.offset = r.Vec3("offset");
    s.offsetAtMaxPower = r.Vec3("offsetAtMaxPower");
    // The offset moves between these two powers, so they must differ.
    s.minMaxPower = MinMaxVec2(r, "minMaxPower");
    s.visualShopOffset = r.Vec3("visualShopOffset");
    s.followSharpness = r.Float("followSharpness", 0, 1000);
    // Keeps the angle strictly between 0 and 180 degrees, where a perspective view is defined.
    s.fieldOfView = r.Float("fieldOfView", 1, 179);
    s.leadSeconds = r.Float("leadSeconds", 0, 5);
    s.maxLead = r.Float("maxLead", 0, 100);
    s.fightMargin = r.Float("fightMargin", 0, 100);
    s.edgeMargin = r.Float("edgeMargin", 0, 100);
    r.Finish();
    return s;
}

ButtonAnimationSettings ReadButtonAnimationSettings(const engine::JsonReader& r) {
    ButtonAnimationSettings s;
    s.maxAppearanceScaleMult = r.Float("maxAppearanceScaleMult", 0, 100);
    s.appearenceDuration = r.Float("appearenceDuration", 0, kMaxSeconds);
    // Has no sign check, so a punch can shrink as well as grow the button.
    s.punchScaleOffset = r.Vec3("punchScaleOffset");
    s.punchDuration = r.Float("punchDuration", 0, kMaxSeconds);
    s.punchVibrato = r.Int("punchVibrato", 0, 100);
    s.punchElasticity = r.Float("punchElasticity", 0, 1);
    s.punchInterval = r.Float("punchInterval", 0, kMaxSeconds);
    s.clickScaleMult = NonNegativeVec2(r, "clickScaleMult");
    s.clickDuration = r.Float("clickDuration", 0, kMaxSeconds);
    r.Finish();
    return s;
}

ZoneComingAnimationSettings ReadZoneComingAnimationSettings(const engine::JsonReader& r) {
    ZoneComingAnimationSettings s;
    s.warningSeconds = r.Float("warningSeconds", 0, kMaxSeconds);
    // The pulse needs a scale and a duration above zero, whereas a warning of 0 seconds is
    // accepted.
    s.pulseScale = r.Float("pulseScale", kPositive, 100);
    s.pulseDuration = r.Float("pulseDuration", kPositive, kMaxSeconds);
    r.Finish();
    return s;
}

std::shared_ptr<LevelsContainer> LoadLevelsContainer(const engine::Assets& assets,
                                                     const std::string& relativePath,
                                                     const LevelTemplateLoader& loadLevel) {
    engine::JsonReader root = assets.LoadJson(relativePath);
    if (!root.IsObject()) root.Fail("expected an object");
    auto catalogue = std::make_shared<LevelsContainer>();

    // Sections keep their file order, which gives them the indices that
    // loopStartingFromSectionIndex refers to.
    for (const engine::JsonReader& e : root.Array("levelSectionsContainers")) {
        auto section = std::make_shared<LevelSectionsContainer>();
        section->name = e.String("name");
        section->IsEnabledShop = e.Bool("IsEnabledShop");
        section->IsEnabledGameLeaderboard = e.Bool("IsEnabledGameLeaderboard");
        section->IsEnabledStagesUI = e.Bool("IsEnabledStagesUI");
        section->sectionsIcon = e.String("sectionsIcon");
        // Must be read before the levels below, which are checked according to it.
        section->IsTutorialLevels = e.Bool("IsTutorialLevels");
        section->IsEnabledFreePowerForEnemyIfPlayerLeads = e.Bool("IsEnabledFreePowerForEnemyIfPlayerLeads");
        section->IsEnabledDangerZone = e.Bool("IsEnabledDangerZone");
        section->IsEnabledPlayerArrow = e.Bool("IsEnabledPlayerArrow");
        std::vector<engine::TemplateRef> levels;
        for (const engine::JsonReader& level : e.Array("levelObjs")) {
            const std::string path = level.AsString();
            // Tested before loading, so a wrong path is reported at the catalogue entry that names
            // it.
            if (!assets.Exists(path)) level.Fail("no level file " + engine::Assets::DisplayName(path));
            // An empty loader function gives null too, and the next line rejects it, so a section
            // does not receive null templates.
            engine::TemplateRef t = loadLevel ? loadLevel(assets, path) : nullptr;
            if (!t) level.Fail("the level file " + engine::Assets::DisplayName(path) + " gave no level");
            if (section->IsTutorialLevels) CheckTutorialLevel(assets, path);
            levels.push_back(std::move(t));
        }
        // A section without levels is accepted at this point; whether enough levels remain is
        // decided for the whole catalogue below.
        section->SetLevelTemplates(std::move(levels));
        e.Finish();
        catalogue->levelSectionsContainers.push_back(std::move(section));
    }

    // The level walk needs a section to loop to and at least one level from it on; anything else
    // would leave the game without a level to play or walking forever.
    const engine::JsonReader loop = root.Field("loopStartingFromSectionIndex");
    const int count = static_cast<int>(catalogue->levelSectionsContainers.size());
    // Tested before the index, whose message would otherwise offer the range 0 to -1.
    if (count == 0) root.FailField("levelSectionsContainers", "expected at least one section");
    const int loopIndex = loop.AsInt();
    // With three sections, 0 to 2 pass while -1 and 3 fail.
    if (loopIndex < 0 || loopIndex >= count)
        loop.Fail(std::to_string(loopIndex) + " is not a section index (0 to " + std::to_string(count - 1) +
                  ")");
    // Stored before CheckWalkable, which takes no argument and so has to find the index in the
    // catalogue. An empty result means the walk can run.
    catalogue->loopStartingFromSectionIndex = loopIndex;
    if (!catalogue->CheckWalkable().empty())
        loop.Fail("the sections from index " + std::to_string(loopIndex) +
                  " on hold no level, so the catalogue cannot repeat");
    root.Finish();
    return catalogue;
}

std::shared_ptr<GameConfig> LoadGameConfig(const engine::Assets& assets,
                                           const LevelTemplateLoader& loadLevel) {
    engine::JsonReader root = assets.LoadJson(kGameConfigFile);
    if (!root.IsObject()) root.Fail("expected an object");
    auto config = std::make_shared<GameConfig>();
    // The tuning records are read before the catalogue, so a bad number in them stops the load
    // before the level files are opened.
    config->battleZoneSettings = ReadBattleZoneCircleSettings(Record(root, "battleZoneSettings"));
    config->groupCircleSettings = ReadGroupCircleSettings(Record(root, "groupCircleSettings"));
    config->battleSettings = ReadBattleSettings(Record(root, "battleSettings"));
    config->idleCharactersGroupSettings =
        ReadIdleCharactersGroupSettings(Record(root, "idleCharactersGroupSettings"));
    config->spawnerSettings = ReadSpawnerSettings(Record(root, "spawnerSettings"));
    config->cameraSettings = ReadCameraSettings(Record(root, "cameraSettings"));
    // Win and lose have separate delays, and 0 shows the results without waiting.
    config->delayBeforeResultWin = root.Float("delayBeforeResultWin", 0, kMaxSeconds);
    config->delayBeforeResultLose = root.Float("delayBeforeResultLose", 0, kMaxSeconds);
    config->resultButtonAnimationSettings =
        ReadButtonAnimationSettings(Record(root, "resultButtonAnimationSettings"));
    config->zoneComingAnimationSettings =
        ReadZoneComingAnimationSettings(Record(root, "zoneComingAnimationSettings"));

    const engine::JsonReader catalogueField = root.Field("levelContainerAsset");
    // The path is taken through a reader kept for the field, so a missing file is reported where
    // the path was written.
    const std::string cataloguePath = catalogueField.AsString();
    if (!assets.Exists(cataloguePath))
        catalogueField.Fail("no catalogue file " + engine::Assets::DisplayName(cataloguePath));
    // Loads each level file the catalogue names, so a broken level is found at start-up and not
    // when it is first played.
    config->levelContainerAsset = LoadLevelsContainer(assets, cataloguePath, loadLevel);

    const engine::JsonReader additional = Record(root, "additionalAssetsContainer");
    const engine::JsonReader schemesField = additional.Field("characterColorSchemeContainer");
    const std::string schemesPath = schemesField.AsString();
    // Same order as for the catalogue: the path is checked first, then the file is opened.
    if (!assets.Exists(schemesPath))
        schemesField.Fail("no colour scheme file " + engine::Assets::DisplayName(schemesPath));
    config->additionalAssetsContainer.characterColorSchemeContainer =
        ReadCharacterColorSchemes(assets.LoadJson(schemesPath));
    // Each nested object is closed by its own Finish; the root's follows once its last field has
    // been read.
    additional.Finish();
    root.Finish();
    return config;
}
