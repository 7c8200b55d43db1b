// The player account: keys, defaults, creation order, reset, and a save that outlives a restart.
#include <gtest/gtest.h>

#include "engine/sqlite_storage.h"
#include "engine/world.h"
#include "persistence/memory_store.h"
#include "persistence/player_account.h"
#include "support/temp_dir.h"

namespace {

// The world owns the account, so the reference is valid only as long as that world and its object
// live.
PlayerAccount& MakeAccount(engine::World& world) {
    return world.CreateObject("PlayerAccount").AddComponent<PlayerAccount>();
}

TEST(PlayerAccountTest, FirstStart) {
    MemoryStore store;
    engine::World world;
    PlayerAccount& account = MakeAccount(world);

    EXPECT_TRUE(store.Settings().Keys().empty());  // nothing read yet, nothing written
    EXPECT_FALSE(store.Save().Has("PlayerColors"));

    // These reads also have a side effect: a settings value that is missing gets its default
    // written. The key list below depends on all five having been read first.
    EXPECT_EQ(account.CurrentLevel().Value(), 0);
    EXPECT_TRUE(account.IsEnabledRenderScale().Value());
    EXPECT_TRUE(account.IsEnabledAds().Value());
    EXPECT_EQ(account.Rating().CurrentAmount(), 0);
    EXPECT_EQ(account.Money().CurrentAmount(), 0);
    EXPECT_EQ(account.CurrentPlayerColor().Value(), ColorSchemeName::Blue);
    // With no stored list, the player owns just the colour currently worn.
    EXPECT_EQ(account.AvailablePlayerColors().Values(), std::vector<ColorSchemeName>{ColorSchemeName::Blue});
    EXPECT_EQ(account.CurrentPlayerSkin().Value(), SkinName::Soldier);
    EXPECT_EQ(account.AvailablePlayerSkinNames().Values(), std::vector<SkinName>{SkinName::Soldier});

    // The keys are the save format.
    EXPECT_EQ(store.Settings().Keys(), (std::vector<std::string>{"CurrentLevel", "IsEnabledAds",
                                                                 "IsEnabledRenderScale", "Money", "Rating"}));
    EXPECT_EQ(store.Settings().GetInt("CurrentLevel"), 0);
    // Booleans are kept as the integers 0 and 1.
    EXPECT_EQ(store.Settings().GetInt("IsEnabledAds"), 1);
    EXPECT_EQ(store.Settings().GetInt("IsEnabledRenderScale"), 1);
    EXPECT_TRUE(store.Save().Keys().empty());  // defaults of the save file are not written
}

TEST(PlayerAccountTest, OwnedListsDefaultToTheStoredCurrentValue) {
    MemoryStore store;
    // Stored before the account is created, so it starts as if from an older save that has a
    // current colour and skin but no lists of owned ones.
    store.Save().SetInt("CurrentPlayerColor", static_cast<int>(ColorSchemeName::Red));
    store.Save().SetInt("CurrentPlayerSkin", static_cast<int>(SkinName::Venom));
    engine::World world;
    PlayerAccount& account = MakeAccount(world);
    EXPECT_EQ(account.AvailablePlayerColors().Values(), std::vector<ColorSchemeName>{ColorSchemeName::Red});
    EXPECT_EQ(account.AvailablePlayerSkinNames().Values(), std::vector<SkinName>{SkinName::Venom});
}

TEST(PlayerAccountTest, ResetAllClearsTheSettingsStoreOnly) {
    MemoryStore store;
    engine::World world;
    PlayerAccount& account = MakeAccount(world);
    account.CurrentLevel().SetValue(7);
    account.Money().Add(500);
    account.Rating().Add(40);
    // Set directly in the store, not through the account, to show that the reset empties the whole
    // store and not just the account's own values.
    store.Settings().SetInt("RateUsWasShowed", 1);
    account.CurrentPlayerColor().SetValue(ColorSchemeName::Purple);
    account.AvailablePlayerColors().TryAddUnique(ColorSchemeName::Purple);
    account.AvailablePlayerSkinNames().TryAddUnique(SkinName::Zombie);

    account.ResetAll();

    EXPECT_FALSE(store.Settings().HasKey("RateUsWasShowed"));
    // The key is gone, so this reads the default again and not the 500.
    EXPECT_EQ(account.Money().CurrentAmount(), 0);
    EXPECT_EQ(account.Rating().CurrentAmount(), 0);
    EXPECT_EQ(account.CurrentLevel().Value(), 0);
    EXPECT_EQ(account.CurrentPlayerColor().Value(), ColorSchemeName::Purple);
    // Colours are saved as enum numbers, the default Blue first and the added Purple after it.
    // Blue is there although Purple was already current when the list was first used, so the
    // list's default does not follow later changes of colour.
    EXPECT_EQ(store.Save().GetIntList("PlayerColors"), (std::vector<int>{0, 5}));
    EXPECT_EQ(store.Save().GetIntList("PlayerSkinNames"), (std::vector<int>{0, 1}));
}

TEST(PlayerAccountTest, ProgressSurvivesARestart) {
    // Declared before the storage is opened, so it outlasts both sessions below.
    test_support::TempDir dir;
    {
        engine::Storage::Open(dir.Path());
        engine::World world;
        PlayerAccount& account = MakeAccount(world);
        account.CurrentLevel().SetValue(3);
        account.Money().Add(120);
        account.CurrentPlayerSkin().SetValue(SkinName::HuggyWuggy);
        account.AvailablePlayerSkinNames().TryAddUnique(SkinName::HuggyWuggy);
        // Closed while the account still exists, so the world and the account are torn down with
        // no storage open.
        engine::Storage::Close();
    }
    // Opens the same directory again, which stands for the next start of the game.
    engine::Storage::Open(dir.Path());
    {
        // A new world and account hold nothing from the first session, so the values below must
        // come from disk.
        engine::World world;
        PlayerAccount& account = MakeAccount(world);
        EXPECT_EQ(account.CurrentLevel().Value(), 3);
        EXPECT_EQ(account.Money().CurrentAmount(), 120);
        EXPECT_EQ(account.CurrentPlayerSkin().Value(), SkinName::HuggyWuggy);
        // Adding the second skin also saved the default one, so both come back in the order they
        // were owned.
        EXPECT_EQ(account.AvailablePlayerSkinNames().Values(),
                  (std::vector<SkinName>{SkinName::Soldier, SkinName::HuggyWuggy}));
    }
    // Closes the files before dir goes out of scope.
    engine::Storage::Close();
}

}  // namespace
