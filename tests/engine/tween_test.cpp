/*
 * Drives the tween manager through a real world at a fixed 60 frames a second and checks the
 * animated values, the handle state and the order of callbacks. Frame counts stand for time, so 30
 * frames are half a second, and a tween is expected to end on the very frame its duration is
 * reached. Most tests start tweens on fresh objects, step the world, then compare a position or
 * scale with a value worked out from the easing curve. Callbacks append strings to a shared log,
 * which turns their order into something a test can compare.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

namespace engine {
namespace {

// A tween of d seconds should end after 60 x d frames; the frame counts in the tests depend on
// this step.
constexpr float kStep = 1.0f / 60.0f;

// The world is declared first because the driver and the manager reference are bound to it during
// construction. The log belongs to the fixture, so a test that runs several cases clears it
// between them.
class TweenTest : public ::testing::Test {
protected:
    World world;
    FixedStepDriver drive{world, kStep};
    TweenManager& tweens = world.Tweens();
    std::vector<std::string> log;
    // The returned callback holds its own copy of the text but reaches the log through the
    // fixture, so it must not run after the fixture is gone.
    std::function<void()> Note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
};

// One row per tween kind: start it from 0 towards 4 (per axis / channel) over 1 s and read back
// the animated quantity.
struct KindCase {
    const char* name;
    // Starts the tween on an object that already has the components the row needs; the test adds
    // them beforehand.
    std::function<Tween(TweenManager&, GameObject&)> start;
    std::function<float(GameObject&)> read;
};

TEST_F(TweenTest, EveryKindCompletesAtItsDurationWithOutQuadMidpoint) {
    // Stands in for a component property in the Value row. It lives outside the table because that
    // row's lambdas capture it by reference.
    float value = 0;
    const std::vector<KindCase> cases = {
        {"Move",
         [](TweenManager& m, GameObject& o) {
             return m.Move(o.GetTransform(), {4, 0, 0}, 1);
         },
         [](GameObject& o) { return o.GetTransform().Position().x; }},
        {"LocalMove",
         [](TweenManager& m, GameObject& o) {
             return m.LocalMove(o.GetTransform(), {0, 4, 0}, 1);
         },
         [](GameObject& o) { return o.GetTransform().LocalPosition().y; }},
        {"Scale", [](TweenManager& m, GameObject& o) { return m.Scale(o.GetTransform(), 4, 1); },
         [](GameObject& o) { return o.GetTransform().LocalScale().z; }},
        {"AnchoredPosition",
         [](TweenManager& m, GameObject& o) {
             return m.AnchoredPosition(*o.GetComponent<RectTransform>(), {4, 4}, 1);
         },
         [](GameObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition.y; }},
        {"AnchoredPositionX",
         [](TweenManager& m, GameObject& o) {
             return m.AnchoredPositionX(*o.GetComponent<RectTransform>(), 4, 1);
         },
         [](GameObject& o) { return o.GetComponent<RectTransform>()->anchoredPosition.x; }},
        {"ImageColor",
         [](TweenManager& m, GameObject& o) {
             return m.Color(*o.GetComponent<Image>(), {4, 4, 4, 4}, 1);
         },
         [](GameObject& o) { return o.GetComponent<Image>()->color.g; }},
        {"LabelColor",
         [](TweenManager& m, GameObject& o) {
             return m.Color(*o.GetComponent<Label>(), {4, 4, 4, 4}, 1);
         },
         [](GameObject& o) { return o.GetComponent<Label>()->color.b; }},
        {"Fade", [](TweenManager& m, GameObject& o) { return m.Fade(*o.GetComponent<Image>(), 4, 1); },
         [](GameObject& o) { return o.GetComponent<Image>()->color.a; }},
        {"Value",
         [&value](TweenManager& m, GameObject& o) {
             return m.Value(
                 0, 4, 1, [&value](float v) { value = v; }, o.Id());
         },
         [&value](GameObject&) { return value; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.CreateObject(c.name);
        // Rows animate from 0 to 4, so the scale is set to zero explicitly; other tests here show
        // that a new object starts at scale 1.
        o.GetTransform().SetLocalScale({0, 0, 0});
        o.AddComponent<RectTransform>().anchoredPosition = {0, 0};
        o.AddComponent<Image>().color = {0, 0, 0, 0};
        o.AddComponent<Label>().color = {0, 0, 0, 0};
        value = 0;
        log.clear();
        Tween t = c.start(tweens, o).OnComplete(Note("complete")).OnKill(Note("kill"));
        drive.Frames(30);
        EXPECT_NEAR(c.read(o), 4 * 0.75f, 1e-4f);  // out-quad at half time
        // This makes 59 frames in all, one short of the full second, so the tween must still be
        // active and silent.
        drive.Frames(29);
        EXPECT_TRUE(t.IsActive());
        EXPECT_TRUE(log.empty());
        drive.Frames(1);
        EXPECT_EQ(c.read(o), 4.0f);  // exactly the end value
        EXPECT_FALSE(t.IsActive());
        // Completion is reported before the kill that follows it, and each exactly once.
        EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
        // Destruction takes effect at the end of a frame, so one more frame is run before the next
        // row creates its object.
        world.Destroy(o);
        drive.Frames(1);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Move takes a world position, so the parent's transform has to be undone. With scale 2 and offset
// x = 10, world (0, 0, 6) is local (-5, 0, 3). The comparison is approximate because the
// conversion may round.
TEST_F(TweenTest, MoveFollowsWorldPositionUnderAScaledParent) {
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    tweens.Move(child.GetTransform(), {0, 0, 6}, 0.5f);
    drive.Frames(30);
    EXPECT_TRUE(child.GetTransform().Position().ApproxEquals({0, 0, 6}));
}

// Even with no duration nothing happens inside the call that creates the tween. It stays active
// until the next update, which sets the exact end value and reports completion.
TEST_F(TweenTest, DurationZeroCompletesAtTheFirstUpdate) {
    GameObject& o = world.CreateObject("o");
    Tween t = tweens.LocalMove(o.GetTransform(), {1, 2, 3}, 0).OnComplete(Note("complete"));
    EXPECT_TRUE(t.IsActive());
    drive.Frames(1);
    EXPECT_EQ(o.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
}

// A plain kill leaves the object where it was, at 3 after half a second of out-quad, and skips the
// completion callback. Killing with completion jumps to 4 first and then reports both.
TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float x;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{false, 4 * 0.75f, {"kill"}}, Case{true, 4, {"complete", "kill"}}}) {
        SCOPED_TRACE(c.complete);
        log.clear();
        GameObject& o = world.CreateObject("o");
        Tween t = tweens.LocalMove(o.GetTransform(), {4, 0, 0}, 1)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
        drive.Frames(30);
        t.Kill(c.complete);
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, c.x, 1e-4f);
        EXPECT_FALSE(t.IsActive());
        t.Kill(true);  // dead: harmless, no second callback
        t.Complete();
        // 30 + 40 frames go past the one-second duration, so a tween that had survived the kill
        // would show up as a position of 4 or an extra log entry.
        drive.Frames(40);
        EXPECT_NEAR(o.GetTransform().LocalPosition().x, c.x, 1e-4f);
        EXPECT_EQ(log, c.log);
    }
    // A default-constructed handle refers to no tween. Its setters must still return something
    // that can be chained, and none of these calls may add a tween to the manager.
    Tween none;
    none.Kill(true);
    none.SetEase(Ease::Linear).OnKill(Note("never"));
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Tweens on a destroyed object end without completing, yet their kill callbacks still run. One
// dead target takes down a whole sequence, including the child that animates the surviving object.
TEST_F(TweenTest, DestroyedTargetKillsTheTweenAndStillReports) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    Tween single =
        tweens.Scale(a.GetTransform(), 3, 1).OnComplete(Note("single complete")).OnKill(Note("single kill"));
    // Created before the other child but appended after it. The expected log has the children in
    // append order, followed by the sequence itself.
    Tween inner = tweens.LocalMove(a.GetTransform(), {1, 0, 0}, 1).OnKill(Note("inner kill"));
    Tween other = tweens.LocalMove(b.GetTransform(), {1, 0, 0}, 1).OnKill(Note("other kill"));
    Tween seq = tweens.Sequence().Append(other).Append(inner).OnKill(Note("seq kill"));
    // A Value tween animates no component, so the object's id is what ties its life to that
    // object.
    Tween owned = tweens
                      .Value(
                          0, 1, 1, [](float) {}, a.Id())
                      .OnKill(Note("value kill"));
    drive.Frames(10);
    world.Destroy(a);
    // The tweens update once more while the object still exists, which is why the log is empty
    // here and fills on the following frame.
    drive.Frames(1);  // a goes at the end of this frame
    EXPECT_TRUE(log.empty());
    drive.Frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"single kill", "other kill", "inner kill", "seq kill", "value kill"}));
    for (const Tween& t : {single, inner, other, seq, owned}) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Plays an endless sequence and samples it at chosen frames. Join starts the scale together with
// the tween appended just before it, and the interval then holds everything still for a quarter
// second.
TEST_F(TweenTest, SequenceWithIntervalLoopsEndlessly) {
    GameObject& o = world.CreateObject("o");
    Transform& t = o.GetTransform();
    int outCount = 0, backCount = 0;
    // Linear easing makes the sampled values easy to work out. At frame 53 the way back is 8 of 15
    // frames in, so x = 1 - 8/15 = 0.4667.
    Tween out = tweens.LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++outCount; });
    Tween back = tweens.LocalMove(t, {0, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++backCount; });
    Tween pop = tweens.Scale(t, 2, 0.25f).SetEase(Ease::Linear);
    Tween seq = tweens.Sequence().Append(out).Join(pop).AppendInterval(0.25f).Append(back).SetLoops(-1);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the children belong to the sequence
    struct Row {
        int frame;
        float x;
        float scale;
    };
    // One loop is 1 s: out 0..0.5 (scale alongside 0..0.25), still 0.5..0.75, back 0.75..1; a new
    // loop starts where the last one ends, so the scale is back at 1 on loop boundaries.
    const Row rows[] = {{15, 0.5f, 2}, {30, 1, 2}, {45, 1, 2},  {53, 0.4667f, 2}, {60, 0, 1},
                        {75, 0.5f, 2}, {90, 1, 2}, {120, 0, 1}, {600, 0, 1},      {630, 1, 2}};
    int frame = 0;
    for (const Row& r : rows) {
        // Rows give absolute frame numbers in rising order, so just the difference from the
        // previous row is run.
        drive.Frames(r.frame - frame);
        frame = r.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(t.LocalPosition().x, r.x, 1e-3f);
        EXPECT_NEAR(t.LocalScale().x, r.scale, 1e-3f);
    }
    EXPECT_TRUE(seq.IsPlaying());
    // Frame 630 is 10.5 loops in. The outward move ends halfway through a loop and has finished 11
    // times, while the return has finished 10 times. Child callbacks therefore fire once per loop.
    EXPECT_EQ(outCount, 11);
    EXPECT_EQ(backCount, 10);
    // Endless loops never end by themselves. Killing the sequence must also end the handles of its
    // children.
    seq.Kill();
    EXPECT_FALSE(out.IsActive());
}

TEST_F(TweenTest, UnscaledTimeIgnoresTimeScaleZero) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled);
        log.clear();
        GameObject& o = world.CreateObject("o");
        // At time scale 0 a normal tween gets no progress from the 30 frames, while the unscaled
        // one runs its full half second and finishes.
        world.Time().timeScale = 0;
        Tween t = tweens.LocalMove(o.GetTransform(), {1, 0, 0}, 0.5f)
                      .SetUnscaled(unscaled)
                      .OnComplete(Note("done"));
        drive.Frames(30);
        EXPECT_EQ(o.GetTransform().LocalPosition().x, unscaled ? 1.0f : 0.0f);
        EXPECT_EQ(t.IsActive(), !unscaled);
        world.Time().timeScale = 1;
        // Ends the tween that was frozen by the time scale; for the unscaled one, already
        // finished, this does nothing.
        t.Kill();
    }
}

// Kill by target matches the exact component that was animated. It ends a sequence as a whole when
// one of its children uses that target, and counts it as one.
TEST_F(TweenTest, KillEveryTweenOfATarget) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    auto& rect = a.AddComponent<RectTransform>();
    tweens.LocalMove(a.GetTransform(), {1, 0, 0}, 1).OnKill(Note("a move"));
    tweens.Scale(a.GetTransform(), 2, 1).OnComplete(Note("a scale done")).OnKill(Note("a scale"));
    Tween seq = tweens.Sequence()
                    .Append(tweens.LocalMove(b.GetTransform(), {1, 0, 0}, 1))
                    .Append(tweens.Scale(a.GetTransform(), 3, 1))
                    .OnKill(Note("seq"));
    Tween keepB = tweens.LocalMove(b.GetTransform(), {0, 5, 0}, 1);
    // This one sits on the same object but animates its RectTransform, a different target from its
    // Transform, so the first kill must leave it running.
    Tween keepRect = tweens.AnchoredPosition(rect, {5, 5}, 1);
    drive.Frames(6);
    // Two lone tweens plus the sequence make 3. The sequence's child on the other object ends with
    // it but adds nothing to the count.
    EXPECT_EQ(tweens.Kill(a.GetTransform(), true), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a move", "a scale done", "a scale", "seq"}));
    EXPECT_EQ(a.GetTransform().LocalScale().x, 3.0f);  // completed: the sequence's later scale wins
    EXPECT_TRUE(keepB.IsActive());
    EXPECT_TRUE(keepRect.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.Kill(&rect), 1);
    // A null target matches nothing, so just the lone move on the second object is left.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

// The offset may swing but must stay within the punch strength, and the last frame must restore
// the start scale exactly, without rounding drift. Unequal start axes reveal a restore that would
// reuse one axis for the others.
TEST_F(TweenTest, PunchOscillatesAndEndsExactlyAtTheStartScale) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (const Case& c : {Case{1, 1}, Case{10, 1}, Case{6, 0}, Case{3, 0.5f}}) {
        SCOPED_TRACE(c.vibrato);
        GameObject& o = world.CreateObject("o");
        const Vector3 start{1.25f, 0.75f, 1};
        o.GetTransform().SetLocalScale(start);
        tweens.PunchScale(o.GetTransform(), {0.5f, 0.5f, 0.5f}, 0.5f, c.vibrato, c.elasticity);
        float most = 0, least = 0;
        // Samples the 29 frames before the end and keeps the largest and smallest offset; the
        // thirtieth is checked separately below.
        for (int i = 0; i < 29; ++i) {
            drive.Frames(1);
            float d = o.GetTransform().LocalScale().x - start.x;
            most = std::max(most, d);
            least = std::min(least, d);
            EXPECT_LE(d, 0.5f + 1e-5f);
        }
        // Guards against a punch that never moves, which would pass the upper bound and the final
        // check.
        EXPECT_GT(most, 0.1f);
        if (c.elasticity == 0) {
            EXPECT_GE(least, 0.0f);  // never swings back past the start
        } else if (c.vibrato > 1) {
            EXPECT_LT(least, 0.0f);
        }
        drive.Frames(1);
        EXPECT_EQ(o.GetTransform().LocalScale(), start);
    }
}

// A punch runs on linear time by default (unlike the other kinds); SetEase still applies.
TEST_F(TweenTest, PunchRunsOnLinearTimeUnlessEased) {
    struct Case {
        bool eased;
        float expected;  // scale offset a quarter of the way in, punch 1, vibrato 1
    };
    // linear: sin(pi / 4) x 3/4; out-quad: u = 7/16, sin(7 pi / 16) x 9/16
    for (const Case& c : {Case{false, 0.530330f}, Case{true, 0.551689f}}) {
        SCOPED_TRACE(c.eased);
        GameObject& o = world.CreateObject("o");
        Tween t = tweens.PunchScale(o.GetTransform(), {1, 1, 1}, 1.0f, 1, 1.0f);
        // Out-quad turns a quarter of the time into 1 - 0.75 x 0.75 = 7/16, and both the sine and
        // the fading factor use that eased time.
        if (c.eased) t.SetEase(Ease::OutQuad);
        drive.Frames(15);
        EXPECT_NEAR(o.GetTransform().LocalScale().x - 1.0f, c.expected, 1e-3f);
    }
}

// With auto-kill off, a finished sequence stays active but stops playing, and further frames do
// not complete it again. Restart plays it from the beginning and completion is reported once more.
TEST_F(TweenTest, ReusablePausedSequenceRestarts) {
    GameObject& o = world.CreateObject("o");
    int completions = 0;
    Tween seq = tweens.Sequence()
                    .Append(tweens.Scale(o.GetTransform(), 2, 0.25f))
                    .Append(tweens.Scale(o.GetTransform(), 1, 0.25f))
                    .SetAutoKill(false)
                    .OnComplete([&] { ++completions; });
    drive.Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_FALSE(seq.IsPlaying());  // parked at its end
    drive.Frames(30);
    EXPECT_EQ(completions, 1);
    seq.Restart();
    EXPECT_TRUE(seq.IsPlaying());
    // 15 frames reach the end of the first half, where the scale peaks at 2; the next 15 bring it
    // back to 1.
    drive.Frames(15);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f, 1e-5f);
    drive.Frames(15);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(o.GetTransform().LocalScale().x, 1.0f);
    // Without auto-kill the sequence does not end by itself, so it takes an explicit kill.
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
}

// The first tween completes on frame 30 and creates the second inside that update. The new one
// must not advance in the same pass, so y is still 0. It lasts 6 frames over a distance of 6,
// which gives 1 after the next frame and 6 after five more.
TEST_F(TweenTest, TweenMadeDuringTheUpdateWaitsForTheNextOne) {
    GameObject& o = world.CreateObject("o");
    Tween second;
    tweens.LocalMove(o.GetTransform(), {1, 0, 0}, 0.5f).OnComplete([&] {
        second = tweens.LocalMove(o.GetTransform(), {1, 6, 0}, 0.1f).SetEase(Ease::Linear);
    });
    drive.Frames(30);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(o.GetTransform().LocalPosition().y, 0.0f);
    drive.Frames(1);
    EXPECT_NEAR(o.GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    drive.Frames(5);
    EXPECT_EQ(o.GetTransform().LocalPosition().y, 6.0f);
    EXPECT_FALSE(second.IsActive());
}

// The start value is read when the delay runs out, not when the tween is created. The object is at
// 8 by then, so halfway through the move it is at 8 + 2 x 0.5 = 9; a start read at creation would
// give 5.
TEST_F(TweenTest, DelayReadsTheStartValueWhenPlayBegins) {
    GameObject& o = world.CreateObject("o");
    tweens.LocalMove(o.GetTransform(), {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    drive.Frames(15);
    o.GetTransform().SetLocalPosition({8, 0, 0});  // moved during the delay
    drive.Frames(15);
    drive.Frames(15);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 9.0f, 1e-3f);
}

// Kills tweens from within their own callbacks. Neither the completion nor the kill callback may
// run a second time, and the manager must cope with losing tweens while it is still updating.
TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrEveryTween) {
    GameObject& o = world.CreateObject("o");
    // Declared before the tween is built because the callbacks capture the handle by reference and
    // use it after the assignment below.
    Tween self;
    self = tweens.LocalMove(o.GetTransform(), {1, 0, 0}, 0.1f)
               .OnComplete([&] {
                   log.push_back("complete");
                   self.Kill(true);
               })
               .OnKill([&] {
                   self.Kill();
                   log.push_back("kill");
               });
    tweens.Scale(o.GetTransform(), 2, 0.1f).OnKill([&] {
        // Runs on the frame where the scale ends and kills the five-second move from inside the
        // callback. Its entry is therefore logged before the scale's own.
        tweens.KillAll(true);
        log.push_back("scale kill");
    });
    tweens.LocalMove(o.GetTransform(), {0, 1, 0}, 5).OnKill(Note("long kill"));
    drive.Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill", "long kill", "scale kill"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// The 60 paused frames would be enough to finish the tween twice over. After Play it needs just
// the remaining 15 frames, so paused time is not counted.
TEST_F(TweenTest, PausedTweenHoldsAndPlayResumes) {
    GameObject& o = world.CreateObject("o");
    Tween t = tweens.LocalMove(o.GetTransform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    drive.Frames(15);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    drive.Frames(60);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    t.Play();
    drive.Frames(15);
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 1.0f);
}

// Two yoyo loops are one trip out and one back, 15 frames each. Eight frames into the return x is
// 1 - 8/15 = 7/15, and the tween ends at its starting point instead of its target.
TEST_F(TweenTest, YoyoLoopsComeBack) {
    GameObject& o = world.CreateObject("o");
    Tween t = tweens.LocalMove(o.GetTransform(), {1, 0, 0}, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(2, LoopType::Yoyo);
    drive.Frames(15);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 1.0f, 1e-4f);
    drive.Frames(8);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 7.0f / 15.0f, 1e-3f);
    drive.Frames(7);
    EXPECT_EQ(o.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

// Input outside 0..1 is clamped, and both ends are compared exactly because finished tweens
// elsewhere are expected to hit their end value without tolerance. A midpoint example is
// out-cubic, 1 - 0.5^3 = 0.875.
TEST(TweenEase, EndsAreExactAndMidpointsAreKnown) {
    struct Row {
        Ease ease;
        float mid;
    };
    const Row rows[] = {{Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f}, {Ease::OutCubic, 0.875f}, {Ease::InOutSine, 0.5f}};
    for (const Row& r : rows) {
        EXPECT_EQ(Evaluate(r.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(r.ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(r.ease, 0.5f), r.mid, 1e-6f);
        EXPECT_EQ(Evaluate(r.ease, -3), 0.0f);
        EXPECT_EQ(Evaluate(r.ease, 7), 1.0f);
    }
    // The clamp applies to the input time and not to the result, so an overshooting curve can pass
    // 1 on its way.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

// A handle may be kept longer than the world that owns its tween. It must then report itself
// inactive and turn calls into no-ops instead of reaching into the destroyed manager.
TEST(TweenHandle, OutlivesItsWorldHarmlessly) {
    Tween t;
    {
        World world;
        GameObject& o = world.CreateObject("o");
        t = world.Tweens().LocalMove(o.GetTransform(), {1, 0, 0}, 1);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    t.Restart();
}

}  // namespace
}  // namespace engine
