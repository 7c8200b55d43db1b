/*
 * Checks how the player moves, when it is held at the border, how a level ends for it and how its
 * looks are stored. Ready starts a stage without a danger zone, spawns the player and runs one
 * frame, after which a test sets the stick in the registry, steps frames and reads the position.
 * Level ends come from the stage or from emptying a crowd. Tests about stored looks write the save
 * before the player is spawned, since the looks are read from there.
 */
#include <cmath>

#include "arena_fixture.h"
#include "crowd/character_inside.h"
#include "engine/animator.h"
#include "engine/tween.h"

namespace arena_test {
namespace {

class PlayerTest : public ArenaTest {
protected:
    // Each call starts a new stage, so the loops over cases get a fresh player at the start point
    // every time.
    Player* Ready(engine::Vector3 at = {}, std::vector<int> hps = {5}) {
        StartStage({.dangerZone = false});
        Player* p = SpawnPlayer(at, std::move(hps));
        Frames(1);  // first frame: idle task running
        return p;
    }
};

TEST_F(PlayerTest, SpeedFollowsTheStickLengthAndTheUpgradeMultiplier) {
    struct Case {
        engine::Vector2 stick;
        float mult;
        engine::Vector3 perSecond;
    };
    // The base speed is 6 units a second and the stick's y becomes z. A full stick at 1.25 gives 6
    // * 1.25 = 7.5, and a stick of (0.3, 0.4), half length, gives 1.8 and 2.4, which is 3 along
    // its direction.
    const Case cases[] = {
        {{1, 0}, 1, {6, 0, 0}},
        {{0, -1}, 1.25f, {0, 0, -7.5f}},  // speed upgrade level 5 with its default 0.05 step
        {{0.3f, 0.4f}, 1, {1.8f, 0, 2.4f}},
    };
    for (const Case& c : cases) {
        Player* p = Ready();
        p->SetMovementSpeedMult(c.mult);
        Registry().SetJoystickDirection(c.stick);
        // Sixty frames are one second, so the distance covered equals the speed. The small
        // tolerance takes up the rounding of sixty additions.
        Frames(60);
        engine::Vector3 at = p->Position();
        EXPECT_NEAR(at.x, c.perSecond.x, 1e-3);
        EXPECT_NEAR(at.y, 0, 1e-6);
        EXPECT_NEAR(at.z, c.perSecond.z, 1e-3);
    }
}

TEST_F(PlayerTest, OneFrameStepIsStickTimesSpeedTimesMultiplierTimesFrameTimeInThatOrder) {
    struct Case {
        engine::Vector2 stick;
        float mult;
    };
    // Values whose products round differently when the scalars are multiplied first.
    for (Case c : {Case{{0.3f, 0.4f}, 1.15f}, Case{{0.7f, 0.2f}, 1.25f}, Case{{0.6f, 0.8f}, 1.05f}}) {
        Player* p = Ready();
        p->SetMovementSpeedMult(c.mult);
        Registry().SetJoystickDirection(c.stick);
        Frames(1);  // the idle task hands over and the first move happens in this frame
        // C++ multiplies from the left, so the vector is scaled three times in turn. Grouping
        // speed, multiplier and frame time first could change the last bit, and the comparison
        // below is exact.
        const engine::Vector3 expected =
            engine::Vector3{c.stick.x, 0, c.stick.y} * p->movementSpeed * c.mult * driver_->StepSeconds();
        EXPECT_EQ(p->Position(), expected) << c.stick.x << ", " << c.stick.y << " x " << c.mult;
    }
}

TEST_F(PlayerTest, DeadZoneOfExactlyOneTenthMovesNothingAndDoesNotHang) {
    Player* p = Ready();
    Registry().SetJoystickDirection({0.1f, 0});
    Frames(30);
    EXPECT_EQ(p->Position(), (engine::Vector3{0, 0, 0}));
    // Moving again after half a second in the dead zone shows that the player's task is still
    // alive. At 0.2 * 6 units a second, 30 frames cover about 0.6, just over the 0.5 asked for.
    Registry().SetJoystickDirection({0.2f, 0});
    Frames(30);
    EXPECT_GT(p->Position().x, 0.5f);
}

// Pushes the player far outside during the per-frame step, the task step or a tween.
class Pusher : public engine::Behaviour {
public:
    // Null turns the push off. The transform is not owned and must stay alive as long as it is set
    // here.
    engine::Transform* target = nullptr;
    engine::Vector3 to{};

protected:
    void Update() override {
        if (target) target->SetPosition(to);
    }
};

TEST_F(PlayerTest, BorderClampRunsAfterEveryOtherStepOfTheFrame) {
    Player* p = Ready({0, 2, 0});
    auto& pusher = World().CreateObject("Pusher").AddComponent<Pusher>();
    pusher.target = &p->GetTransform();
    pusher.to = {100, 2, -100};
    // Pusher writes (100, 2, -100) during this frame, yet the position read after it is already
    // clamped, so the clamp has to come later than Update.
    Frames(1);
    EXPECT_EQ(p->Position(), (engine::Vector3{40, 2, -40})) << "x and z clamped, y kept";

    // Left on, the pusher would write its own position every frame and hide what the tween does.
    pusher.target = nullptr;
    // The tween lasts 3 frames and 5 are run, so it has reached its target beyond the border when
    // the position is read.
    World().Tweens().Move(p->GetTransform(), {-90, 2, 90}, 0.05f);
    Frames(5);
    EXPECT_EQ(p->Position(), (engine::Vector3{-40, 2, 40}));

    Registry().SetJoystickDirection({1, 0});
    // Twenty seconds at 6 units are 120, more than the 80 from one border to the other. The player
    // must then rest on exactly 40, without jitter.
    Frames(20 * 60);
    EXPECT_EQ(p->Position().x, 40.0f);
}

TEST_F(PlayerTest, LosingTheCrowdFailsTheLevelOnceAndALaterLastBotRemovalDoesNotWin) {
    StartStage({.dangerZone = false});
    Enemy* bot = SpawnBot({30, 0, 30}, {1});
    Player* p = SpawnPlayer({}, {1});
    int ends = 0;
    // Starts as true so that the false checked below can come only from the event.
    bool lastResult = true;
    Stage().OnLevelEndEvent.AddListener([&](bool win) {
        ++ends;
        lastResult = win;
    });
    Frames(1);
    p->CharactersInsideController()->Health().Damage(1);
    Frames(1);
    EXPECT_TRUE(Stage().isGameFailure());
    // Removing the last bot would win an open level. Here the level has already failed, so the
    // count of ends must stay at 1.
    bot->CharactersInsideController()->Health().Damage(1);
    Frames(1);
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(lastResult);
    EXPECT_FALSE(Stage().isGameWin());
}

TEST_F(PlayerTest, AfterTheLevelEndsThePlayerNeitherMovesNorLosesMembersToTheZone) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        StartStage();
        // The zone is set before the level ends and is smaller than the 20 units the player is
        // moved to later.
        Registry().UpdateSafeZoneRadius(10);
        Player* p = SpawnPlayer({}, {5});
        Frames(1);
        if (win)
            Stage().WinGame();
        else
            Stage().FailGame();
        // In an open level this second of full stick would carry the player 6 units.
        Registry().SetJoystickDirection({1, 0});
        Frames(60);
        EXPECT_EQ(p->Position(), (engine::Vector3{0, 0, 0}));
        // At x = 20 the player is outside the zone of radius 10 but inside the border at 40, so
        // three seconds here would cost members if the zone still worked.
        p->GetTransform().SetPosition({20, 0, 0});
        Seconds(3);
        EXPECT_EQ(Power(p), 5);
        EXPECT_EQ(p->Position(), (engine::Vector3{20, 0, 0}))
            << "the border clamp still runs, inside the arena";
    }
}

TEST_F(PlayerTest, PlayerIsYouRanksAheadOnTiesAndStoresItsLooks) {
    Player* p = Ready({}, {5});
    EXPECT_EQ(p->CharacterName(), "YOU");
    // The one member's 5 points plus the extra 1 of the player, which puts it ahead of a bot with
    // 5.
    EXPECT_EQ(p->CurrentPower(), 6);
    EXPECT_EQ(Registry().Player(), p);

    p->ChangeCharactersColor(ColorSchemeName::Orange);
    EXPECT_EQ(GameManager::PlayerAccount()->CurrentPlayerColor().Value(), ColorSchemeName::Orange);
    EXPECT_EQ(p->BaseColorSchemeName(), ColorSchemeName::Orange);

    // A preview changes the crowd but not the account, while the Change calls do both. That is why
    // starting the gameplay brings Soldier back here, and why Zombie is found in the account
    // further down.
    p->PreviewSkin(SkinName::Zombie);
    EXPECT_EQ(p->CharactersInsideController()->charactersInsideContainer->SkinName(), SkinName::Zombie);
    Stage().StartGameplay();
    EXPECT_EQ(p->CharactersInsideController()->charactersInsideContainer->SkinName(), SkinName::Soldier)
        << "the stored skin replaces a preview when gameplay starts";

    p->ChangeCharactersSkin(SkinName::Zombie);
    EXPECT_EQ(GameManager::PlayerAccount()->CurrentPlayerSkin().Value(), SkinName::Zombie);
    EXPECT_EQ(p->CharactersInsideController()->charactersInsideContainer->SkinName(), SkinName::Zombie);
}

// A save from a newer version (or edited by hand) may name a colour or skin this data lacks: the crowd
// plays in the defaults, each is said once however often the looks are applied, and the save keeps
// its values until the player picks another.
TEST_F(PlayerTest, UnknownStoredLooksPlayAsTheDefaultsAndStayStored) {
    // Written before Ready, because spawning the player already applies the stored looks.
    auto& save = engine::Storage::Save();
    save.SetInt(PlayerAccount::kCurrentPlayerColorKey, 12);
    save.SetInt(PlayerAccount::kCurrentPlayerSkinKey, static_cast<int>(SkinName::Venom));  // not in this data
    Player* p = Ready({}, {5});
    auto skinOf = [](Player* player) {
        return player->CharactersInsideController()->charactersInsideContainer->SkinName();
    };
    EXPECT_EQ(p->BaseColorSchemeName(), ColorSchemeName::Blue);
    EXPECT_EQ(skinOf(p), SkinName::Soldier);

    p->TemporaryChangeColor(ColorSchemeName::Red);
    p->PreviewSkin(SkinName::Zombie);
    Stage().StartGameplay();  // applies the stored looks again
    EXPECT_EQ(p->BaseColorSchemeName(), ColorSchemeName::Blue) << "a preview is undone";
    EXPECT_EQ(skinOf(p), SkinName::Soldier);
    // A second player applies the same unknown values once more, and the log must still hold just
    // one warning for each.
    Player* second = SpawnPlayer({5, 0, 0});
    Frames(1);
    EXPECT_EQ(second->BaseColorSchemeName(), ColorSchemeName::Blue);

    // The streamed message is evaluated only when the check fails, and then there is a first error
    // to index.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors()[0];
    EXPECT_EQ(
        log_.Warnings(),
        (std::vector<std::string>{
            "the stored player colour 12 is unknown; playing as Blue and keeping the stored value",
            "the stored player skin Venom is unknown; playing as Soldier and keeping the stored value"}));
    EXPECT_EQ(save.GetInt(PlayerAccount::kCurrentPlayerColorKey), 12);
    EXPECT_EQ(save.GetInt(PlayerAccount::kCurrentPlayerSkinKey), static_cast<int>(SkinName::Venom));

    // Only the player's own choice replaces them.
    p->ChangeCharactersColor(ColorSchemeName::Orange);
    p->ChangeCharactersSkin(SkinName::Zombie);
    EXPECT_EQ(save.GetInt(PlayerAccount::kCurrentPlayerColorKey), static_cast<int>(ColorSchemeName::Orange));
    EXPECT_EQ(save.GetInt(PlayerAccount::kCurrentPlayerSkinKey), static_cast<int>(SkinName::Zombie));
    EXPECT_EQ(skinOf(p), SkinName::Zombie);
}

// Every member's animator state of a character.
std::vector<std::string> Poses(const CharacterBase* c) {
    std::vector<std::string> out;
    // The poses come in roster order; the test below takes the last one as the newest member's.
    for (CharacterInside* m : c->CharactersInsideController()->Roster())
        out.push_back(m->GetGameObject().GetComponentInChildren<engine::Animator>()->CurrentState());
    return out;
}

TEST_F(PlayerTest, AtTheLevelEndTheWinnersMembersCheerAndEveryoneElseStops) {
    struct Case {
        bool victory;
        std::vector<std::string> player, strongBot, weakBot;
    };
    const Case cases[] = {
        {true, {"Cheer", "Cheer"}, {"Stop"}, {"Stop"}},
        {false, {"Stop", "Stop"}, {"Cheer"}, {"Stop"}},  // a lost level is the strongest bot's
    };
    for (const Case& c : cases) {
        Player* p = Ready({}, {1, 1});
        // The bots stand about 28 units from the player and few frames pass, so no crowds meet.
        // The powers stay as spawned, which makes the bot with 5 the strongest when the level is
        // lost.
        Enemy* strong = SpawnBot({20, 0, 20}, {5});
        Enemy* weak = SpawnBot({-20, 0, 20}, {1});
        Frames(1);
        Stage().StartGameplay();
        Frames(2);
        if (c.victory)
            Stage().WinGame();
        else
            Stage().FailGame();
        EXPECT_EQ(Poses(p), c.player);
        EXPECT_EQ(Poses(strong), c.strongBot);
        EXPECT_EQ(Poses(weak), c.weakBot);
        p->CharactersInsideController()->AddCharacters(1);
        Frames(1);
        EXPECT_EQ(Poses(p).back(), c.player.front()) << "a member made after the end takes the pose";
    }
}

}  // namespace
}  // namespace arena_test
