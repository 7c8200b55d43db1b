/*
 * Checks which section and level a catalogue picks for a level number, and which section it names
 * as the next. Levels count from 1 through the sections in order; after the last section the count
 * carries on from the loop section, again and again. UpdateLevelData makes the choice and keeps it
 * in the catalogue, so it has to run before the current and next sections are read. Results are
 * compared with hand-written tables and with a plain step-by-step walk.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/log.h"
#include "frame/levels_container.h"
#include "frame_fixture.h"

namespace {

using frame_test::MakeCatalogue;
using frame_test::SectionShape;

// Section and next are positions in the catalogue's list, and index is the zero-based level within
// the section.
struct Pick {
    int section;
    int index;
    int next;
    bool operator==(const Pick&) const = default;
};
// Lets a failed comparison print the three fields instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Pick& p) {
    return os << "{section " << p.section << ", index " << p.index << ", next " << p.next << "}";
}

// Compares addresses, so a null pointer or a section of another catalogue gives -1.
int IndexOf(const LevelsContainer& c, const LevelSectionsContainer* s) {
    for (size_t i = 0; i < c.levelSectionsContainers.size(); ++i)
        if (c.levelSectionsContainers[i].get() == s) return static_cast<int>(i);
    return -1;
}

// Needs a catalogue that can be walked, because the current section is dereferenced without a
// check.
Pick Choose(LevelsContainer& c, int level) {
    c.UpdateLevelData(level);
    return {IndexOf(c, c.CurrentLevelSections()), c.CurrentLevelSections()->CurrentSectionIndex(),
            IndexOf(c, c.NextLevelSections())};
}

// The walk exactly as written: one section at a time, however many laps it takes.
Pick NaiveWalk(const LevelsContainer& c, const int level) {
    int n = level;
    const int count = static_cast<int>(c.levelSectionsContainers.size());
    // Starting from -1 this gives 0. With three sections and loop index 1 the order is 0, 1, 2, 1,
    // 2 and so on.
    auto next = [&](int i) { return i + 1 >= count ? c.loopStartingFromSectionIndex : i + 1; };
    int index = -1;
    // Ends only if the level lies in the first pass or some section from the loop index on has
    // levels; callers must pass such a catalogue.
    for (;;) {
        index = next(index);
        int levels = c.levelSectionsContainers[static_cast<size_t>(index)]->LevelsCount();
        // Counting from 1, n equal to the section's size is still its last level. With sizes 3, 2,
        // 4 and level 5: 5 - 3 leaves 2, and 2 - 2 is 0, so it stops in section 1 at position 1.
        if (n - levels <= 0) break;
        n -= levels;
    }
    const int position = n - 1;
    // The next section, walked from the start as written.
    int m = level, ni = 0;
    // Steps on once more after the section that uses up the count, so level 5 above ends at
    // section 2. An empty section can be the result, since its size is not looked at here.
    while (m > 0) {
        m -= c.levelSectionsContainers[static_cast<size_t>(ni)]->LevelsCount();
        ni = next(ni);
    }
    return {index, position, ni};
}

TEST(LevelsContainer, ExampleCatalogueLoopsFromSectionOne) {
    // A (3 levels), B (2), C (4), looping from B.
    auto c = MakeCatalogue({{3}, {2}, {4}}, 1);
    const std::vector<Pick> expected{
        {0, 0, 1}, {0, 1, 1}, {0, 2, 1},             // 1-3: A
        {1, 0, 2}, {1, 1, 2},                        // 4-5: B
        {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1},  // 6-9: C
        {1, 0, 2}, {1, 1, 2},                        // 10-11: B again
        {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1},  // 12-15: C
        {1, 0, 2}, {1, 1, 2},                        // 16-17: B
    };
    for (int level = 1; level <= 17; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Choose(*c, level), expected[static_cast<size_t>(level - 1)]);
        const std::string name = "S" + std::to_string(expected[static_cast<size_t>(level - 1)].section) +
                                 "L" + std::to_string(expected[static_cast<size_t>(level - 1)].index);
        ASSERT_NE(c->CurrentLevelTemplate(), nullptr);
        EXPECT_EQ(c->CurrentLevelTemplate()->Name(), name);
    }
}

TEST(LevelsContainer, EdgeCatalogues) {
    struct Case {
        const char* name;
        std::vector<SectionShape> sections;
        int loop;
        int level;
        Pick expected;
    };
    // Two of these by hand: level 3 with sizes 2, 0, 2 leaves 1 after the first section, passes
    // the empty one and takes index 0 of section 2. Level 8 with one section of 3 leaves 2 after
    // two laps, so index 1.
    const std::vector<Case> cases{
        {"a new player plays the first level", {{3}, {2}}, 1, 1, {0, 0, 1}},
        {"last level of a section", {{3}, {2}}, 1, 3, {0, 2, 1}},
        {"an empty section is skipped", {{2}, {0}, {2}}, 0, 3, {2, 0, 0}},
        {"an empty section can be the next one", {{2}, {0}, {2}}, 0, 2, {0, 1, 1}},
        {"one section repeats forever", {{3}}, 0, 8, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto catalogue = MakeCatalogue(c.sections, c.loop);
        EXPECT_EQ(Choose(*catalogue, c.level), c.expected);
    }
}

TEST(LevelsContainer, SkippingWholeLapsGivesTheSameLevelsAsTheWalk) {
    // Includes empty sections at the start, the end and the loop index. The last catalogue repeats
    // a single level, so level 200 lies 198 laps in.
    const std::vector<std::pair<std::vector<SectionShape>, int>> catalogues{
        {{{3}, {2}, {4}}, 1},           {{{3}, {2}, {4}}, 0}, {{{3}, {2}, {4}}, 2},
        {{{0}, {1}, {0}, {3}, {0}}, 2}, {{{5}}, 0},           {{{2}, {0}, {0}, {1}}, 1},
    };
    for (size_t k = 0; k < catalogues.size(); ++k) {
        auto c = MakeCatalogue(catalogues[k].first, catalogues[k].second);
        for (int level = 1; level <= 200; ++level) {
            SCOPED_TRACE(testing::Message() << "catalogue " << k << " level " << level);
            // Stops at the first mismatch; going on could print up to 1200 failures for one
            // mistake.
            ASSERT_EQ(Choose(*c, level), NaiveWalk(*c, level));
        }
    }
}

TEST(LevelsContainer, HugeLevelNumbersAreChosenWithoutWalkingEveryLap) {
    auto c = MakeCatalogue({{3}, {2}, {4}}, 1);
    // After the first 9 levels, laps of B and C (6 levels): INT_MAX - 9 = 6 * 357913939 + 4, so C's 2nd.
    EXPECT_EQ(Choose(*c, INT_MAX), (Pick{2, 1, 1}));
}

TEST(LevelsContainer, StoredLevelPlusOneAndNothingBelowLevelOne) {
    struct Case {
        int stored;
        int level;
    };
    // The level played is the stored value plus one, kept between 1 and INT_MAX: -7 gives -6,
    // which is raised to 1.
    for (const Case& k : {Case{0, 1}, Case{4, 5}, Case{-7, 1}, Case{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(k.stored);
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey, k.stored);
        {
            // The inner block ends the world before the storage is closed below.
            engine::World world;
            auto catalogue = MakeCatalogue({{3}, {2}}, 1);
            RegisterMainScene(world, frame_test::MakeConfig(catalogue), frame_test::TestScene());
            world.LoadSceneImmediate("MainScene");
            EXPECT_EQ(catalogue->CurrentLevel(), k.level);
            ASSERT_NE(catalogue->CurrentLevelTemplate(), nullptr);
        }
        engine::Storage::Close();
    }
}

TEST(LevelSectionsContainer, IndexOutOfRangeIsLoggedAndChangesNothing) {
    auto c = MakeCatalogue({{3}}, 0);
    LevelSectionsContainer& s = *c->levelSectionsContainers[0];
    // A successful lookup also moves the current index, here to 1; the failed ones below must
    // leave it there.
    ASSERT_NE(s.GetLevelTemplateByIndex(1), nullptr);
    EXPECT_EQ(s.CurrentSectionIndex(), 1);
    for (int bad : {3, 4, -1}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_EQ(s.GetLevelTemplateByIndex(bad), nullptr);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Index out of range!!! - S0"});
        EXPECT_EQ(s.CurrentSectionIndex(), 1);
    }
}

TEST(LevelsContainer, ACatalogueThatCannotBeWalkedGivesNoLevel) {
    engine::LogCapture log;
    // Level 5 leaves 2 after the first section, and the loop holds only an empty one, so a plain
    // walk would never end.
    auto c = MakeCatalogue({{3}, {0}}, 1);
    c->UpdateLevelData(5);
    EXPECT_EQ(c->CurrentLevelTemplate(), nullptr);
    EXPECT_EQ(c->CurrentLevelSections(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
