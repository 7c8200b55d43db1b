/*
 * Drives whole engine worlds through creation, activation, stepping, destruction, scene loading
 * and time, and compares what happened with exact expectations. In most lifecycle tests several
 * behaviours write into one shared journal, the test acts on the world, and the journal is then
 * matched against a full list, so order counts as much as presence. Journals are cleared between
 * acts so that a comparison covers one act. Creation and activation raise their hooks at once,
 * while World::Step runs the per-frame hooks and carries out pending destruction and scene loads
 * at the end of the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Behaviour {
public:
    // The journal is borrowed, not owned. Several recorders can share one, and then their entries
    // interleave in the order the hooks were really called.
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "")
        : journal_(journal), tag_(tag) {}
    // Worked out anew for each entry: without a tag of its own, the recorder signs with its
    // object's name.
    std::string Tag() const { return tag_.empty() ? GetGameObject().Name() : tag_; }
    // Counts every Update, even when logUpdates is off, so a test can check frames without filling
    // the journal.
    int updates = 0;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) Log("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Log("LateUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }

public:
    // Off by default: tests about activation or destruction then see no per-frame entries mixed
    // into their expected lists.
    bool logUpdates = false;

private:
    // For object "a" and hook "Awake" the entry reads "a.Awake".
    void Log(const char* what) { journal_->push_back(Tag() + "." + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

}  // namespace

TEST(Lifecycle, HooksRunInTheDocumentedOrder) {
    World world;
    std::vector<std::string> j;
    GameObject& o = world.CreateObject("a");
    auto& r = o.AddComponent<Recorder>(&j);
    r.logUpdates = true;
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // creation step at once
    j.clear();
    // Start is held back until the first step and runs just before the first Update of that same
    // frame.
    world.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    o.SetActive(false);
    // A step while inactive must add nothing, which is why the list below has no Update between
    // OnDisable and OnEnable.
    world.Step(1.0f / 60);
    // Switching on again brings OnEnable only; Awake and Start happen once in a component's life.
    o.SetActive(true);
    // Destroy only marks the object. The following step still runs Update and LateUpdate, and then
    // OnDisable comes before OnDestroy.
    world.Destroy(o);
    world.Step(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate",
                                           "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, InstantiatedTreeAwakesAfterBuildInHierarchyOrder) {
    World world;
    std::vector<std::string> j;
    Template t("root", [&](GameObject& root) {
        root.AddComponent<Recorder>(&j);
        GameObject& c1 = CreateObject("c1", &root.GetTransform());
        c1.AddComponent<Recorder>(&j);
        // g sits under c1, so a depth-first walk reaches it before c2. A breadth-first walk would
        // give c2 first and fail the list below.
        GameObject& g = CreateObject("g", &c1.GetTransform());
        g.AddComponent<Recorder>(&j);
        GameObject& c2 = CreateObject("c2", &root.GetTransform());
        c2.AddComponent<Recorder>(&j);
        EXPECT_TRUE(j.empty());  // nothing awakes while the template is built
    });
    GameObject& root = world.Instantiate(t, Vector3{1, 2, 3}, Quaternion::Identity());
    // Each object gets Awake and OnEnable together before the walk moves on to the next; there is
    // no separate pass for each hook.
    EXPECT_EQ(j, (std::vector<std::string>{"root.Awake", "root.OnEnable", "c1.Awake", "c1.OnEnable",
                                           "g.Awake", "g.OnEnable", "c2.Awake", "c2.OnEnable"}));
    EXPECT_EQ(root.GetTransform().Position(), (Vector3{1, 2, 3}));
}

namespace {
// Runs a hook of its own first: the walk it is reached from must carry on where it was.
class Nests : public Behaviour {
public:
    // Any of these may stay empty. Calling an empty std::function throws, so each hook tests its
    // function first.
    std::function<void()> onAwake, onDisable, onDestroy;

protected:
    void Awake() override {
        if (onAwake) onAwake();
    }
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};
}  // namespace

// Each of the three walks (awake, disable, destroy) is interrupted at object a by a hook that
// starts another walk. The journal must show where the inner walk is slotted in and that the outer
// one still reaches a1 and b.
TEST(Lifecycle, WalksStartedFromHooksRunWholeAtThatPointOfTheOuterWalk) {
    World world;
    std::vector<std::string> j;
    // A tree n > n1 that a hook instantiates, and an active pair o > o1 that a hook turns off.
    Template nested("n", [&](GameObject& n) {
        n.AddComponent<Recorder>(&j);
        CreateObject("n1", &n.GetTransform()).AddComponent<Recorder>(&j);
    });
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>(&j);
    world.CreateObject("o1", &o.GetTransform()).AddComponent<Recorder>(&j);
    Template t("r", [&](GameObject& r) {
        r.AddComponent<Recorder>(&j);
        GameObject& a = CreateObject("a", &r.GetTransform());
        // The functions can be set after AddComponent because Awake waits until the template is
        // fully built. On an object made outside a template, Awake would already have run by then.
        auto& hooks = a.AddComponent<Nests>();
        // These lambdas refer to the test's own locals, not to the builder's, so they stay valid
        // after the builder has returned.
        hooks.onAwake = [&] { world.Instantiate(nested); };
        hooks.onDisable = [&] { o.SetActive(false); };
        hooks.onDestroy = [&] { world.Destroy(o); };
        // Added after Nests, so on object a the nesting hook runs first and the entries it causes
        // come before a's own.
        a.AddComponent<Recorder>(&j);
        CreateObject("a1", &a.GetTransform()).AddComponent<Recorder>(&j);
        CreateObject("b", &r.GetTransform()).AddComponent<Recorder>(&j);
    });
    // Drops the Awake and OnEnable entries that o and o1 wrote when they were created.
    j.clear();
    GameObject& r = world.Instantiate(t);
    // The whole tree n is awake before a's recorder hears its own Awake, although the call came
    // from the middle of r's walk.
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "n.Awake", "n.OnEnable", "n1.Awake",
                                           "n1.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable",
                                           "b.Awake", "b.OnEnable"}));
    j.clear();
    r.SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "o.OnDisable", "o1.OnDisable", "a.OnDisable",
                                           "a1.OnDisable", "b.OnDisable"}));
    // No second Awake follows, so the hook does not instantiate another n tree.
    r.SetActive(true);
    // The hook switched o off by its own flag, and r coming back does not undo that. Without this
    // line the teardown below would have no OnDisable to report for o and o1.
    o.SetActive(true);
    // Lets the waiting Start hooks run now, so that they stay out of the journal checked next.
    world.Step(0.1f);
    j.clear();
    // Taken before the destruction, since the reference o no longer names a living object after
    // the step.
    const ObjectId oId = o.Id();
    world.Destroy(r);
    world.Step(0.1f);
    // r's tree goes first, hooks in tree order; o, destroyed by a's OnDestroy, follows whole.
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "o.OnDisable", "o1.OnDisable", "a.OnDisable",
                                           "a1.OnDisable", "b.OnDisable", "r.OnDestroy", "a.OnDestroy",
                                           "a1.OnDestroy", "b.OnDestroy", "o.OnDestroy", "o1.OnDestroy"}));
    EXPECT_FALSE(world.Find(oId));
}

TEST(Lifecycle, InactiveObjectsAwakeOnFirstActivationAndStartWhenActive) {
    World world;
    std::vector<std::string> j;
    GameObject& parent = world.CreateObject("p");
    // Switched off before the child exists, so the child never has an active moment in which to
    // awake.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("c", &parent.GetTransform());
    auto& r = child.AddComponent<Recorder>(&j);
    // The child's own flag is on; it is the parent that makes it inactive in the hierarchy.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    world.Step(0.1f);
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    world.Step(0.1f);
    EXPECT_EQ(r.updates, 1);
    // Start is the last entry although Update ran after it, because logUpdates is off and Update
    // is only counted.
    EXPECT_EQ(j.back(), "c.Start");
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    World world;
    std::vector<std::string> j;
    struct Spawner : Behaviour {
        std::vector<std::string>* j;
        Recorder* spawned = nullptr;
        void Update() override {
            // The check keeps it to a single object, whose recorder the test then watches.
            if (!spawned) spawned = &CreateObject("late").AddComponent<Recorder>(j);
        }
    };
    auto& s = world.CreateObject("s").AddComponent<Spawner>();
    s.j = &j;
    world.Step(0.1f);
    ASSERT_NE(s.spawned, nullptr);
    // The new object was made during this frame's Update pass and must not be picked up by that
    // same pass.
    EXPECT_EQ(s.spawned->updates, 0);
    world.Step(0.1f);
    EXPECT_EQ(s.spawned->updates, 1);
}

namespace {
// Per-frame hooks declared every way a game class may declare them; each logs "<tag>.U" / "<tag>.L".
struct Logs : Behaviour {
    std::vector<std::string>* j = nullptr;
    std::string tag;
    // With tag "3" this writes "3.U" or "3.L".
    void Note(const char* what) { j->push_back(tag + what); }
};
struct NoSteps : Logs {};
struct PublicSteps : Logs {
    void Update() override { Note(".U"); }
    void LateUpdate() override { Note(".L"); }
};
struct ProtectedUpdate : Logs {
protected:
    void Update() override { Note(".U"); }
};
struct PrivateLateUpdate : Logs {
private:
    void LateUpdate() override { Note(".L"); }
};
// Has no body of its own; the override in its base must still be found and called.
struct InheritedUpdate : ProtectedUpdate {};
// (clang warns of the hiding, which is the case under test.)
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
struct UpdateOverload : Logs {
    void Update(int) {}  // hides the hook's name without overriding it
};
#ifdef __clang__
#pragma clang diagnostic pop
#endif

// Checked while compiling, so a change in the detection stops the build. The cases show that a
// protected or private override is recognised just like a public one.
static_assert(!detail::HasOwnUpdate<NoSteps>() && !detail::HasOwnLateUpdate<NoSteps>());
static_assert(detail::HasOwnUpdate<PublicSteps>() && detail::HasOwnLateUpdate<PublicSteps>());
static_assert(detail::HasOwnUpdate<ProtectedUpdate>() && !detail::HasOwnLateUpdate<ProtectedUpdate>());
static_assert(!detail::HasOwnUpdate<PrivateLateUpdate>() && detail::HasOwnLateUpdate<PrivateLateUpdate>());
static_assert(detail::HasOwnUpdate<InheritedUpdate>());
static_assert(detail::HasOwnUpdate<UpdateOverload>());  // when unsure, it is stepped
// These engine classes have no per-frame work, so they must not be taken for classes that need
// stepping.
static_assert(!detail::HasOwnUpdate<Image>() && !detail::HasOwnUpdate<Collider>());
}  // namespace

TEST(Lifecycle, PerFrameHooksReachEveryOverrideInCreationOrder) {
    World world;
    std::vector<std::string> j;
    int made = 0;
    // Tags count up in the order of the calls: 0 PrivateLateUpdate, 1 NoSteps, 2 InheritedUpdate,
    // 3 PublicSteps, 4 ProtectedUpdate, 5 the second PublicSteps, 6 UpdateOverload.
    auto add = [&]<class T>(T& b) {
        b.j = &j;
        b.tag = std::to_string(made++);
    };
    GameObject& o = world.CreateObject("o");
    add(o.AddComponent<PrivateLateUpdate>());
    add(o.AddComponent<NoSteps>());
    add(o.AddComponent<InheritedUpdate>());
    GameObject& p = world.CreateObject("p");
    add(p.AddComponent<PublicSteps>());
    // Goes back to the first object after p already has a component. Order by object would put 4
    // before 3; order by component creation gives 3 before 4.
    add(o.AddComponent<ProtectedUpdate>());
    auto& gone = p.AddComponent<PublicSteps>();
    add(gone);
    add(o.AddComponent<UpdateOverload>());

    world.Step(0.1f);
    // All Update calls come before the first LateUpdate. 1 has no hooks and 6 only hides the name,
    // so neither leaves an entry.
    EXPECT_EQ(j, (std::vector<std::string>{"2.U", "3.U", "4.U", "5.U", "0.L", "3.L", "5.L"}));

    // Disabled, inactive and destroyed ones are skipped as before.
    j.clear();
    gone.SetEnabled(false);
    // This silences 0, 2 and 4 together, and 5 is disabled by itself, which leaves only 3.
    o.SetActive(false);
    world.Step(0.1f);
    EXPECT_EQ(j, (std::vector<std::string>{"3.U", "3.L"}));
    j.clear();
    o.SetActive(true);
    world.Destroy(p);  // still steps in this frame; gone from the next
    world.Step(0.1f);
    world.Step(0.1f);
    // The first step still contains 3 and the second does not. 5 stays out of both because it was
    // never enabled again.
    EXPECT_EQ(j, (std::vector<std::string>{"2.U", "3.U", "4.U", "0.L", "3.L", "2.U", "4.U", "0.L"}));
}

TEST(Lookups, FinalEngineClassesMatchOnlyTheirOwnComponents) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& label = o.AddComponent<Label>();
    auto& image = o.AddComponent<Image>();
    auto& rect = o.AddComponent<RectTransform>();
    std::vector<std::string> j;
    auto& recorder = o.AddComponent<Recorder>(&j);

    EXPECT_EQ(o.GetComponent<Image>(), &image);
    EXPECT_EQ(o.GetComponent<Label>(), &label);
    EXPECT_EQ(o.GetComponent<RectTransform>(), &rect);
    // A component that is not there gives null, not an error.
    EXPECT_EQ(o.GetComponent<Button>(), nullptr);
    EXPECT_EQ(o.GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(o.GetComponent<Behaviour>(), &label);  // a base class still finds them all
    EXPECT_EQ(o.GetComponent<Recorder>(), &recorder);
    std::vector<Behaviour*> behaviours;
    o.GetComponents(behaviours);
    // The rect is absent because it is not a Behaviour; the other three appear in the order they
    // were added.
    EXPECT_EQ(behaviours, (std::vector<Behaviour*>{&label, &image, &recorder}));
    EXPECT_EQ(ComponentCast<Image>(&label), nullptr);
    EXPECT_EQ(ComponentCast<Image>(nullptr), nullptr);
}

TEST(Lookups, ComponentsOnObjectChildrenAndParents) {
    World world;
    std::vector<std::string> j;
    GameObject& root = world.CreateObject("root");
    GameObject& a = world.CreateObject("a", &root.GetTransform());
    GameObject& b = world.CreateObject("b", &root.GetTransform());
    auto& ra = a.AddComponent<Recorder>(&j);
    auto& rb = b.AddComponent<Recorder>(&j);
    // Makes the first child in order the inactive one, so a search that forgot to skip it would
    // return ra instead of rb.
    a.SetActive(false);

    // The plain lookup stays on the object itself and does not go down to the children.
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rb);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &ra);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search starts with the object itself, so b finds its own component.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
    // Even its own component is not found while a is inactive, unless inactive objects are asked
    // for.
    EXPECT_EQ(a.GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInParent<Recorder>(true), &ra);
}

TEST(Destruction, DeferredToEndOfFrameWithChildrenAndHarmlessTwice) {
    World world;
    std::vector<std::string> j;
    GameObject& parent = world.CreateObject("p");
    parent.AddComponent<Recorder>(&j);
    GameObject& child = world.CreateObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>(&j);
    Ref<GameObject> pref(parent), cref(child);
    world.Step(0.1f);
    j.clear();

    world.Destroy(parent);
    world.Destroy(parent);
    // The child is already doomed through its parent. Naming it again must not give it a second
    // OnDestroy, as the counts below confirm.
    world.Destroy(child);
    EXPECT_TRUE(pref);  // still there until the frame ends
    EXPECT_TRUE(child.IsDestroying());
    world.Step(0.1f);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(pref.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.OnDestroy"), 1);
}

TEST(Destruction, StaleHandleNeverMatchesAReusedSlot) {
    World world;
    GameObject& a = world.CreateObject("a");
    Ref<GameObject> stale(a);
    world.Destroy(a);
    world.Step(0.1f);
    GameObject& b = world.CreateObject("b");  // takes the freed slot
    // Confirms that the slot was really reused. With a different index, the next check would pass
    // without testing anything.
    EXPECT_EQ(b.Id().index, stale.Id().index);
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Ref<GameObject>(b));
}

namespace {
// Reads another object's handle while its own object is torn down.
class WatchesOnTeardown : public Component {
public:
    Ref<GameObject> other;
    Ref<GameObject> self;
    std::vector<bool>* seen = nullptr;
    // Runs while the world is being torn down, so the vector behind seen has to outlive that
    // world.
    ~WatchesOnTeardown() override {
        seen->push_back(static_cast<bool>(other));
        seen->push_back(static_cast<bool>(self));
    }
};
}  // namespace

TEST(Destruction, HandlesAgreeWithTheWorldThroughRandomLivesAndNestedWorlds) {
    // Declared outside the block because the inner world's end writes into it and the last check
    // reads it after both worlds are gone.
    std::vector<bool> seen;
    {
        World outer;
        // A fixed seed gives the same lives in each run, so a failing frame can be repeated.
        uint32_t seed = 99;
        auto next = [&seed](uint32_t n) {
            // Unsigned overflow wraps by definition, which this generator relies on. The low eight
            // bits are dropped below because they vary least; n must not be zero.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        std::vector<ObjectId> ids;  // every object ever made, live or not
        std::vector<ObjectId> live;
        for (int frame = 0; frame < 40; ++frame) {
            // Makes zero to five objects per frame.
            for (uint32_t k = next(6); k > 0; --k) {
                Transform* parent =
                    live.empty() || next(2)
                        ? nullptr
                        : &outer.Find(live[next(static_cast<uint32_t>(live.size()))])->GetTransform();
                const ObjectId id = outer.CreateObject("o", parent).Id();
                ids.push_back(id);
                live.push_back(id);
            }
            // The same object, or a child of one already picked, can come up again, since live is
            // only pruned after the step. Find still succeeds because destruction waits for the
            // end of the frame.
            for (uint32_t k = next(4); k > 0 && !live.empty(); --k)
                outer.Destroy(*outer.Find(live[next(static_cast<uint32_t>(live.size()))]));
            outer.Step(0.1f);
            // Asks the world instead of removing just the picked ids, because children die with
            // their parents.
            std::erase_if(live, [&outer](ObjectId id) { return !outer.IsAlive(id); });
            // Goes through dead ids too, so an old id whose slot now holds a newer object is
            // checked in every frame.
            for (const ObjectId& id : ids) ASSERT_EQ(IsAlive(id), outer.IsAlive(id)) << frame;
        }
        // Guards the call to front() below, which is undefined on an empty vector.
        ASSERT_FALSE(live.empty());
        const ObjectId outerId = live.front();
        {
            World inner;  // the current world while it lives: the outer's objects are not in it
            EXPECT_FALSE(IsAlive(outerId));
            GameObject& a = inner.CreateObject("a");
            GameObject& b = inner.CreateObject("b");
            auto& w = a.AddComponent<WatchesOnTeardown>();
            w.other = Ref<GameObject>(b);
            w.self = Ref<GameObject>(a);
            w.seen = &seen;
            EXPECT_TRUE(IsAlive(a.Id()));
        }
        EXPECT_TRUE(IsAlive(outerId));  // the outer world is current again
        EXPECT_FALSE(IsAlive(ObjectId{}));
        // At most 40 * 5 = 200 objects were made, so this index lies far beyond any slot in use.
        EXPECT_FALSE(IsAlive(ObjectId{outerId.index + 100000, 1}));
    }
    EXPECT_FALSE(IsAlive(ObjectId{1, 1}));  // no world at all
    // At the inner world's end: a was torn down first, b was still there, a itself no longer.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Scenes, LoadReplacesTheSceneAtEndOfFrameAndKeepsSurvivors) {
    World world;
    int builtA = 0, builtB = 0;
    world.RegisterScene("A", [&](World& w) {
        ++builtA;
        w.CreateObject("fromA");
    });
    world.RegisterScene("B", [&](World& w) {
        ++builtB;
        w.CreateObject("fromB");
    });
    // Builds the scene on the spot, without waiting for a step.
    world.LoadSceneImmediate("A");
    GameObject& keeper = world.CreateObject("keeper");
    world.CreateObject("keeperChild", &keeper.GetTransform());
    // Marks only the parent; keeperChild is found after the load because the whole subtree is
    // kept.
    world.DontDestroyOnLoad(keeper);
    EXPECT_EQ(world.ActiveSceneName(), "A");

    world.LoadScene("B");
    EXPECT_EQ(world.ActiveSceneName(), "A");  // not before the frame ends
    EXPECT_NE(world.FindByName("fromA"), nullptr);
    world.Step(0.1f);
    EXPECT_EQ(world.ActiveSceneName(), "B");
    EXPECT_EQ(world.FindByName("fromA"), nullptr);
    EXPECT_NE(world.FindByName("fromB"), nullptr);
    EXPECT_NE(world.FindByName("keeperChild"), nullptr);
    EXPECT_EQ(builtB, 1);

    // Capturing starts here so that only messages about the unknown scene are counted.
    LogCapture log;
    world.LoadScene("Nowhere");
    world.Step(0.1f);
    EXPECT_EQ(world.ActiveSceneName(), "B");
    // Must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Scene 'Nowhere' is not registered; staying in 'B'");
}

TEST(Application, PauseAndResumeReachActiveBehaviours) {
    World world;
    std::vector<std::string> j;
    world.CreateObject("a").AddComponent<Recorder>(&j);
    GameObject& off = world.CreateObject("off");
    off.AddComponent<Recorder>(&j);
    off.SetActive(false);
    // Clears away the creation entries and the OnDisable of "off", leaving only the pause hooks to
    // compare.
    j.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(j, (std::vector<std::string>{"a.Pause", "a.Resume"}));
    // Kept in order for a recording until the next step.
    EXPECT_EQ(world.PendingApplicationPauses(), (std::vector<bool>{true, false}));
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.PendingApplicationPauses().empty());
}

// A host's frames of any length become whole fixed steps; what is left over carries to the next
// frame, and a stall gets at most the cap, the rest dropped.
TEST(Time, StepAccumulatorOwesWholeStepsAndCapsAStall) {
    struct Case {
        double elapsed;
        int expected;
    };
    const double step = 1.0 / 60;
    // The rows share one clock, so their order matters. In steps: 0.5 owes none, 1.1 gives one,
    // 0.1 + 0.95 gives one, 0.05 + 2 gives two. The bad values leave the 0.05 alone, and another
    // 0.05 is still too little. The stall then clears the remainder, so 0.99 gives none and 1.01
    // gives one.
    const Case frames[] = {
        {0, 0},           {step * 0.5, 0},  {step * 0.6, 1},  // 1.1 steps owed: one, 0.1 left
        {step * 0.95, 1}, {step * 2, 2},    {-1, 0},          // a clock gone back counts as nothing
        {NAN, 0},         {step * 0.05, 0}, {1.0, 5},         // a stall: the cap, nothing carried
        {step * 0.99, 0}, {step * 0.02, 1}, {3600, 5},        // an hour asleep: still the cap
    };
    StepAccumulator clock;
    int total = 0;
    for (const Case& c : frames) {
        const int steps = clock.Take(c.elapsed, 5);
        EXPECT_EQ(steps, c.expected) << c.elapsed;
        total += steps;
    }
    EXPECT_EQ(total, 15);
    // Frames of 4, 8, 16 and 33 ms: the steps follow the clock to within one.
    clock.Reset();
    double clockTime = 0;
    int steps = 0;
    for (int i = 0; i < 400; ++i) {
        // The longest frame is just under two steps, well below the cap of 5, so no time is
        // dropped and the count can be compared with the clock.
        const double ms[] = {4, 8, 16, 33};
        clockTime += ms[i % 4] / 1000;
        steps += clock.Take(ms[i % 4] / 1000, 5);
        // The tiny extra allows for rounding in the summed doubles.
        EXPECT_LT(std::abs(clockTime / clock.StepSeconds() - steps), 1.0 + 1e-9) << i;
    }
}

TEST(Time, FixedStepsAccumulateScaledAndUnscaled) {
    World world;
    FixedStepDriver driver(world);
    driver.Frames(60);
    EXPECT_NEAR(world.Time().time, 1.0, 1e-5);
    world.Time().timeScale = 0.5f;
    driver.Frames(60);
    // Sixty more frames are one real second but half a second of game time: 1.0 + 0.5 scaled
    // against 1.0 + 1.0 unscaled.
    EXPECT_NEAR(world.Time().time, 1.5, 1e-5);
    EXPECT_NEAR(world.Time().unscaledTime, 2.0, 1e-5);
    EXPECT_EQ(world.Time().frameCount, 120u);
    EXPECT_FLOAT_EQ(world.Time().deltaTime, 0.5f / 60);
}
