// The texts the built screens show come from the language files: each skin's own name under its
// icon in the shop, in the run's language; and a language picked in the pause panel shows on every
// screen built so far at once (the shop, the HUD, the results waiting for the match's end, the
// advert's overlay), numbers in its own format.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "crowd/skin_name.h"
#include "engine/assets.h"
#include "engine/languages.h"
#include "engine/sqlite_storage.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"
#include "services/ad_network_settings_loader.h"
#include "services/ad_overlay_view.h"
#include "support/temp_dir.h"
#include "ui/hud/u_pause.h"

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
    // Opens the shop's skins, as the player's taps do (their names are built then).
    void OpenSkins() {
        for (const char* button : {"OpenVisualShop", "TabSkins"}) {
            engine::GameObject* o = world_->FindByName(button);
            ASSERT_TRUE(o) << button;
            o->GetComponent<engine::Button>()->onClick.Invoke();
            world_->Step(1.0f / 60);
        }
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
        EXPECT_EQ(TextUnder("SkinZombie", "itemName"), "(none)");  // built when first seen
        OpenSkins();
        for (const auto& c : cases) {
            const std::string item = std::string("Skin") + ToString(c.skin);
            EXPECT_EQ(TextUnder(item, "itemName"), std::string(lang) == "en" ? c.english : c.german) << item;
        }
    }
}

// Every label of the world, shown or not.
std::vector<const engine::Label*> Labels(engine::World& world) {
    std::vector<const engine::Label*> out;
    for (engine::GameObject* root : world.Roots())
        for (engine::Label* l : root->GetComponentsInChildren<engine::Label>(true)) out.push_back(l);
    return out;
}

TEST_F(ScreenTextsTest, APickedLanguageShowsAtOnceOnEveryScreenBuiltBefore) {
    Start("en");
    OpenSkins();
    AdOverlayView::Create(*world_, {}, LoadAdBannerCreative(engine::Assets(THRONG_SOURCE_DATA_DIR)));
    GameManager::PlayerAccount()->Money().ForceSetNewValue(12345);
    world_->Step(1.0f / 60);
    const engine::TextTable english = engine::Texts();
    ASSERT_EQ(english.Code(), "en");
    EXPECT_EQ(TextUnder("SkinZombie", "itemName"), "SPROUT");
    UPause* pause = world_->FindByName("PauseCanvas")->GetComponent<UPause>();
    ASSERT_TRUE(pause);
    pause->EnsureSettingsRows();
    for (int i = 0; i < 10 && engine::Texts().Code() != "de"; ++i)
        pause->NextLanguage();  // as its button does
    ASSERT_EQ(engine::Texts().Code(), "de");
    // No label still shows an English text that German words differently.
    std::set<std::string> englishOnly;
    for (const auto& [key, text] : english.Entries())
        if (engine::Texts().Get(key) != text) englishOnly.insert(text);
    for (const engine::Label* label : Labels(*world_))
        EXPECT_EQ(englishOnly.count(label->text), 0u)
            << label->GetGameObject().Name() << " still says '" << label->text << "'";
    const struct {
        const char *object, *label, *german;
    } shown[] = {
        {"SkinZombie", "itemName", "SPROSS"},
        {"UpgradeSpeed", "upgradeTitle", "TEMPO"},
        {"UpgradeSpeed", "upgradeLevel", "STUFE 1"},
        {"BannerAction", "BannerActionText", "SPIELEN"},
    };
    for (const auto& c : shown)
        EXPECT_EQ(TextUnder(c.object, c.label), c.german) << c.object << "/" << c.label;
    // Amounts take the language's grouping at once too.
    const engine::Label* money = world_->FindByName("MoneyText")->GetComponent<engine::Label>();
    EXPECT_EQ(money->text, "<sprite=0> 12.345");
}

}  // namespace
