// The texts the built screens show come from the language files: each skin's own name under its
// icon in the shop, in the run's language.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/options.h"
#include "crowd/skin_name.h"
#include "engine/languages.h"
#include "engine/sqlite_storage.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "persistence/player_account.h"
#include "support/temp_dir.h"

namespace {

// A started session at a level that has the shop, in one language.
class ScreenTextsTest : public ::testing::Test {
protected:
    void Start(const char* lang) {
        engine::SqliteStorage::Open(data_.Path())->Settings().SetInt(PlayerAccount::kCurrentLevelKey, 5);
        AppOptions options;
        options.headless = true;
        options.dataDir = data_.Path();
        options.lang = lang;
        std::ostringstream err;
        world_.reset();
        session_ = GameSession::Load(options, err);
        ASSERT_TRUE(session_) << err.str();
        world_ = std::make_unique<engine::World>();
        world_->SetScreenSize(1080, 1920);
        ASSERT_TRUE(session_->Start(*world_, err)) << err.str();
        world_->Step(1.0f / 60);
    }
    void TearDown() override {
        world_.reset();
        engine::UseLanguage("en", "test");
    }

    // The text of a label under the named object, or "(none)".
    std::string TextUnder(const std::string& object, const std::string& label) {
        engine::GameObject* o = world_->FindByName(object);
        if (!o) return "(no " + object + ")";
        for (const engine::Transform* child : o->GetTransform().Children())
            if (child->GetGameObject().Name() == label)
                if (const auto* l = child->GetGameObject().GetComponent<engine::Label>()) return l->text;
        return "(none)";
    }

    test_support::TempDir data_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(ScreenTextsTest, TheShopShowsEachSkinsOwnNameInTheRunsLanguage) {
    const struct {
        SkinName skin;
        const char *english, *german;
    } cases[] = {
        {SkinName::Soldier, "RANGER", "RANGER"},    {SkinName::Zombie, "SPROUT", "SPROSS"},
        {SkinName::Venom, "SHADE", "SCHATTEN"},     {SkinName::BanBan, "TUMBLE", "PURZEL"},
        {SkinName::HuggyWuggy, "LANKY", "SCHLAKS"},
    };
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        Start(lang);
        for (const auto& c : cases) {
            const std::string item = std::string("Skin") + ToString(c.skin);
            EXPECT_EQ(TextUnder(item, "itemName"), std::string(lang) == "en" ? c.english : c.german) << item;
        }
    }
}

}  // namespace
