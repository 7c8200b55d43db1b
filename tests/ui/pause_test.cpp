// The pause button and panel of the main scene: time stands still while it is open, the settings
// it writes, Esc and the background opening it, and quitting to the start screen.
#include <gtest/gtest.h>

#include "engine/accessibility.h"
#include "engine/assets.h"
#include "engine/input.h"
#include "engine/languages.h"
#include "engine/memory_storage.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "frame/frame_fixture.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/u_pause.h"

namespace {

using frame_test::FrameTest;
using frame_test::MakeCatalogue;
using frame_test::MakeConfig;

// Scene tests build the main scene with StartMatch first, because the other helpers look objects
// up by name in the running World. They then send input and check the outcome in up to three
// places: which objects are active, the static time scale, and the settings store. The tap and Esc
// helpers run their own frames, so their effects can be checked as soon as they return. One test
// needs no scene and reads accessibility options straight from a storage held in memory.
class PauseTest : public FrameTest {
protected:
    // Passing false stops at the tap-to-start screen, before StartGameplay. Each stage gets a
    // frame of its own, so the scene has settled before a test looks at it.
    void StartMatch(bool startGameplay = true) {
        StartMainScene(MakeConfig(MakeCatalogue({{10}}, 0)));
        Frames(1);
        if (startGameplay) {
            GameManager::StageManager()->StartGameplay();
            Frames(1);
        }
    }
    engine::GameObject* Find(const char* name) { return World().FindByName(name); }
    // A missing object and an inactive one both count as not shown, so an expected false does not
    // prove that the object exists.
    bool Shown(const char* name) {
        engine::GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    // The lookup is not checked for null, so call this only after StartMatch has built the scene.
    UPause& Pause() { return *Find("PauseCanvas")->GetComponent<UPause>(); }
    // Press and release land on the centre of the object's screen rectangle, each followed by a
    // frame so that the UI sees them as separate events. The assertion for a hidden target leaves
    // only this helper, and the calling test goes on.
    void TapOn(const char* name) {
        ASSERT_TRUE(Shown(name)) << name;
        const engine::Vector2 at = Find(name)->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        World().GetInput().PointerDown(at);
        Frames(1);
        World().GetInput().PointerUp(at);
        Frames(1);
    }
    // The key is released again before returning, so a second call counts as a new press and not
    // as a key still held.
    void PressEscape() {
        World().GetInput().KeyDown(engine::Key::Escape);
        Frames(1);
        World().GetInput().KeyUp(engine::Key::Escape);
        Frames(1);
    }
    // An empty optional means the key was never written, which keeps an unset value apart from a
    // stored 0.
    static std::optional<int> Stored(const char* key) { return engine::Storage::Settings().GetInt(key); }
};

TEST_F(PauseTest, TheButtonShowsOnlyDuringTheMatchAndFreezesTimeWhileUIClockRunsOn) {
    StartMatch(/*startGameplay=*/false);
    EXPECT_FALSE(Shown("PauseButton")) << "not over the tap-to-start screen";
    GameManager::StageManager()->StartGameplay();
    Frames(1);
    EXPECT_FALSE(Shown("PausePanel"));
    TapOn("PauseButton");
    ASSERT_TRUE(Pause().IsOpen());
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(GameManager::StageManager()->isGamePaused());

    // Both clocks are read just before 60 frames. The scaled one is compared exactly, since adding
    // zero each frame leaves it unchanged, while the unscaled one sums 60 small steps to about 1 s
    // and needs a tolerance.
    const double scaled = World().Time().time, unscaled = World().Time().unscaledTime;
    Frames(60);
    EXPECT_EQ(World().Time().time, scaled) << "the match stands still";
    EXPECT_NEAR(World().Time().unscaledTime - unscaled, 1.0, 1e-6) << "UI motion keeps its clock";

    TapOn("ResumeButton");
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameManager::StageManager()->isGamePaused());
    // A frame run after the scale is back at 1 is what moves scaled time past the value noted
    // before the freeze.
    Frames(1);
    EXPECT_GT(World().Time().time, scaled);
}

TEST_F(PauseTest, EscapeOpensThePanelAndClosesItAgain) {
    StartMatch();
    PressEscape();
    EXPECT_TRUE(Pause().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    PressEscape();
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(PauseTest, GoingToTheBackgroundPausesAndThePanelWaitsOnReturn) {
    StartMatch();
    // No frame runs between this call and the checks, so the panel has to open and stop time
    // within the call itself.
    World().SetApplicationPaused(true);
    EXPECT_TRUE(Pause().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    World().SetApplicationPaused(false);
    Frames(5);
    EXPECT_TRUE(Pause().IsOpen()) << "the player resumes, not the window";
    EXPECT_TRUE(Shown("PausePanel"));
}

TEST_F(PauseTest, SoundAndVibrationTogglesAreStoredSettingsThatDefaultToOn) {
    StartMatch();
    // Checked before the getters: with nothing stored, the "on" they return can only be the
    // default.
    EXPECT_FALSE(Stored(UPause::kSoundKey).has_value());
    EXPECT_TRUE(UPause::IsSoundOn());
    EXPECT_TRUE(UPause::IsVibrationOn());
    PressEscape();
    // The icon is the button's first child.
    auto icon = [this](const char* button) {
        // The button is looked up again on each call, so the sprite is the current one and not one
        // kept from before a tap.
        return Find(button)
            ->GetTransform()
            .Children()[0]
            ->GetGameObject()
            .GetComponent<engine::Image>()
            ->sprite;
    };
    EXPECT_EQ(icon("SoundButton"), hud_sprites::kSoundOn);

    TapOn("SoundButton");
    // The key is spelled out instead of using the constant, so a change to the stored name, which
    // would orphan players' saved choices, fails here.
    EXPECT_EQ(Stored("IsSoundOn"), 0);
    EXPECT_FALSE(UPause::IsSoundOn());
    EXPECT_EQ(icon("SoundButton"), hud_sprites::kSoundOff);
    TapOn("SoundButton");
    EXPECT_EQ(Stored("IsSoundOn"), 1);

    TapOn("VibrationButton");
    EXPECT_EQ(Stored("IsVibrationOn"), 0);
    EXPECT_EQ(icon("VibrationButton"), hud_sprites::kVibrationOff);
    EXPECT_TRUE(Pause().IsOpen()) << "toggling does not resume";

    // A damaged value (another type) reads as on.
    engine::Storage::Settings().SetString("IsSoundOn", "loud");
    EXPECT_TRUE(UPause::IsSoundOn());
}

TEST_F(PauseTest, AccessibilitySettingsAndTheLanguageAreStoredAndTakeEffectAtOnce) {
    const engine::Assets assets(engine::Assets::Locate(""));
    auto english = std::make_shared<const engine::TextTable>(
        engine::TextTable::ParseEnglish(assets.ReadBytes("i18n/en.json"), "data/i18n/en.json"));
    // Languages, texts and options are set before the scene is built, so the first labels read
    // below start from English and the defaults whatever ran earlier.
    engine::InitLanguages(assets.Root(), english);
    engine::SetTexts(english);
    engine::SetAccessibility({});
    StartMatch();
    PressEscape();
    auto text = [this](const char* button) {
        // The label is the button's second child; the first is the icon.
        return Find(button)
            ->GetTransform()
            .Children()[1]
            ->GetGameObject()
            .GetComponent<engine::Label>()
            ->text;
    };
    EXPECT_EQ(text("TextSizeButton"), "TEXT SIZE: 100%");
    EXPECT_EQ(text("ColorVisionButton"), "COLOR VISION: OFF");
    EXPECT_EQ(text("MotionButton"), "REDUCED MOTION: OFF");
    EXPECT_EQ(text("LanguageButton"), "LANGUAGE: English");

    TapOn("TextSizeButton");
    EXPECT_EQ(engine::Accessibility().textSizePercent, 125);
    EXPECT_EQ(Stored(engine::kTextSizeKey), 125);
    // Two more taps go from 125 to 150 and then back to 100, the full cycle of sizes.
    TapOn("TextSizeButton");
    TapOn("TextSizeButton");
    EXPECT_EQ(Stored(engine::kTextSizeKey), 100) << "150 % goes round to 100 %";
    TapOn("ColorVisionButton");
    EXPECT_TRUE(engine::Accessibility().colorVision);
    EXPECT_EQ(Stored(engine::kColorVisionKey), 1);
    EXPECT_EQ(text("ColorVisionButton"), "COLOR VISION: ON");
    TapOn("MotionButton");
    EXPECT_TRUE(engine::Accessibility().reducedMotion);
    EXPECT_EQ(Stored(engine::kReducedMotionKey), 1);

    TapOn("LanguageButton");
    EXPECT_EQ(engine::Storage::Settings().GetString(engine::kLanguageSettingKey).value_or(""), "es");
    EXPECT_EQ(text("LanguageButton"), "IDIOMA: Español");
    EXPECT_EQ(Find("Title")->GetComponent<engine::Label>()->text, "PAUSA") << "the panel speaks it at once";
    EXPECT_TRUE(Pause().IsOpen());

    // What was stored is what the next start reads.
    const engine::AccessibilityOptions read = engine::LoadAccessibility(engine::Storage::Settings(), false);
    EXPECT_TRUE(read.colorVision);
    // The default passed to LoadAccessibility is false, so true can only come from the stored 1.
    EXPECT_TRUE(read.reducedMotion);
    EXPECT_EQ(read.textSizePercent, 100);
    // These settings are shared by the whole process and outlive the scene, so they are put back
    // for the tests that follow.
    engine::SetAccessibility({});
    engine::SetTexts(nullptr);
    engine::InitLanguages("", nullptr);
}

TEST(AccessibilitySettings, StoredValuesReadBackAndAnythingElseIsTheDefault) {
    engine::MemoryStorage storage;
    engine::SettingsStore& s = storage.Settings();
    engine::AccessibilityOptions o = engine::LoadAccessibility(s, false);
    EXPECT_FALSE(o.colorVision || o.reducedMotion);
    EXPECT_EQ(o.textSizePercent, 100);
    EXPECT_TRUE(engine::LoadAccessibility(s, true).reducedMotion) << "the host's default stands until set";
    s.SetInt(engine::kReducedMotionKey, 0);
    EXPECT_FALSE(engine::LoadAccessibility(s, true).reducedMotion) << "the player's choice beats it";
    // 300 is a readable integer but not an accepted size, and the text below has the wrong type;
    // both fall back to the default instead of being clamped or converted.
    s.SetInt(engine::kTextSizeKey, 300);
    s.SetString(engine::kColorVisionKey, "yes");
    o = engine::LoadAccessibility(s, false);
    EXPECT_EQ(o.textSizePercent, 100);
    EXPECT_FALSE(o.colorVision);
    s.SetInt(engine::kTextSizeKey, 150);
    EXPECT_EQ(engine::LoadAccessibility(s, false).textSizePercent, 150);
    EXPECT_EQ(engine::NextTextSize(150), 100);
    // 77 is not one of the steps, so the next size is 100 and not the nearest larger one.
    EXPECT_EQ(engine::NextTextSize(77), 100);
}

TEST_F(PauseTest, QuitReloadsTheStageWithoutCountingALoss) {
    // Stored before the match starts, so the stage is built with this level.
    SetStoredLevel(2);
    StartMatch();
    bool retried = false;
    GameManager::StageManager()->OnRetryEvent.AddListener([&] { retried = true; });
    // The reference turns false once its stage is destroyed, which tells a reload from a stage
    // that was merely reset.
    engine::Ref<StageManager> first(GameManager::StageManager());
    PressEscape();
    TapOn("QuitButton");
    Frames(1);
    EXPECT_FALSE(first) << "the stage was reloaded";
    ASSERT_NE(GameManager::StageManager(), nullptr);
    EXPECT_FALSE(retried);
    // A counted loss would have moved the level on to 3.
    EXPECT_EQ(StoredLevel(), 2);
    // The time scale is static and does not go away with the old stage, so quitting from a frozen
    // match has to restore it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the new stage is not frozen";
    EXPECT_TRUE(Shown("BeforeGameplay"));
    EXPECT_FALSE(Shown("PausePanel"));
}

TEST_F(PauseTest, NothingToPauseOnceTheLevelHasEnded) {
    StartMatch();
    GameManager::StageManager()->WinGame();
    Frames(1);
    EXPECT_FALSE(Shown("PauseButton"));
    // Esc and the background are both tried, because each can open the panel without the button
    // that is now hidden.
    PressEscape();
    World().SetApplicationPaused(true);
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
