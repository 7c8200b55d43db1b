#include "content/level_builder.h"

#include <memory>

#include "arena/level.h"

namespace {
constexpr float kMaxArenaSize = 10000;
}

LevelDescription ReadLevelDescription(const engine::JsonReader& root) {
    if (!root.IsObject()) root.Fail("expected an object");
    LevelDescription level;
    level.name = root.String("name");
    if (level.name.empty()) root.FailField("name", "expected a name");
    engine::JsonReader size = root.Field("arenaSize");
    level.arenaSize = size.AsVec2();
    if (!(level.arenaSize.x >= 1 && level.arenaSize.x <= kMaxArenaSize && level.arenaSize.y >= 1 &&
          level.arenaSize.y <= kMaxArenaSize))
        size.Fail("expected a width and a depth from 1 to 10000");
    root.Finish();
    return level;
}

engine::TemplateRef MakeLevelTemplate(const LevelDescription& level) {
    return std::make_shared<engine::Template>(level.name, [level](engine::GameObject& root) {
        root.AddComponent<Level>().SetArenaSize(level.arenaSize);
    });
}

engine::TemplateRef LoadLevelTemplate(const engine::Assets& assets, const std::string& relativePath) {
    return MakeLevelTemplate(ReadLevelDescription(assets.LoadJson(relativePath)));
}
