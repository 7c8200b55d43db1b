/*
 * Checks single crowd members through their own calls: start placement, timed moves and single
 * steps, turning, animation states, death effects and colours. The members are made straight from
 * a skin's template, without a crowd controller, so what they do comes from the call under test
 * and from the frames run after it. Most tests run one frame first, because the start position is
 * settled by then. Moves report through a callback, and the animation follows whether the member
 * is moving, so the order of calls and frames matters in each test.
 */
#include "crowd_fixture.h"

#include <cmath>

#include "crowd/character_inside_animation_controller.h"
#include "crowd/character_inside_vfx_controller.h"
#include "crowd/renderer_material_setter.h"
#include "engine/animator.h"
#include "engine/mesh_renderer.h"
#include "engine/trig.h"

namespace crowd_test {
namespace {

using State = CharacterInsideAnimationController::CharacterInsideAnimationState;

class MemberTest : public CrowdFixture {
protected:
    // Without a parent the member stands at the top of the world, where local and world positions
    // agree; the step test relies on this when it mixes the two.
    CharacterInside& NewMember(engine::Transform* parent = nullptr) {
        engine::GameObject& o = world_.Instantiate(*skin_->charactersInside[0].Prefab(), parent);
        return *o.GetComponent<CharacterInside>();
    }
    // MakeSkin belongs to the base fixture, which is already constructed when this initialiser
    // runs.
    CharactersInsideContainerRef skin_ = MakeSkin({1, 5});
};

TEST_F(MemberTest, StartPosition) {
    CharacterInside& placed = NewMember();
    placed.SetLocalPosition({3, 0, 3});
    placed.InitStartPosition({1, 0, 2});
    placed.InitStartPosition({9, 9, 9});  // only the first one counts
    CharacterInside& unplaced = NewMember();
    unplaced.SetLocalPosition({4, 0, 4});
    // After the first frame a start position given beforehand wins over a position set by hand,
    // and a member that was given none stands at zero. A position set before that frame is
    // therefore lost.
    driver_.Frames(1);
    EXPECT_EQ(placed.LocalPosition(), (engine::Vector3{1, 0, 2}));
    EXPECT_EQ(unplaced.LocalPosition(), engine::Vector3::Zero());
}

TEST_F(MemberTest, MovesReportOnceEvenWhenCutShort) {
    CharacterInside& m = NewMember();
    driver_.Frames(1);
    int first = 0, second = 0;
    m.SetNewLocalPosition({1, 0, 0}, [&] { ++first; });
    driver_.Frames(2);
    // Starts while the first move is unfinished. It ends that move and runs its callback before
    // returning, so code that waits for a move is not left waiting when a newer one replaces it.
    m.SetNewLocalPosition({0, 0, 2}, [&] { ++second; });
    EXPECT_EQ(first, 1);  // killed by the newer move, and still reported
    driver_.Seconds(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(m.LocalPosition().ApproxEquals({0, 0, 2}));
}

TEST_F(MemberTest, DeadMemberIgnoresMoves) {
    CharacterInside& m = NewMember();
    driver_.Frames(1);
    // Counts as dead within the call, with no frame needed. Unlike a move that is cut short, a
    // move asked of a dead member never reports, so a caller must not wait for its callback.
    m.DestroyThisByMerge();
    bool called = false;
    m.SetNewLocalPosition({5, 0, 5}, [&] { called = true; });
    m.MoveStepToTargetPos({5, 0, 5});
    driver_.Frames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(m.LocalPosition(), engine::Vector3::Zero());
}

TEST_F(MemberTest, StepLandsOnANearTargetAndCancelsAMove) {
    CharacterInside& m = NewMember();
    driver_.Frames(1);
    bool reported = false;
    m.SetNewLocalPosition({4, 0, 0}, [&] { reported = true; });
    // No frame runs below, so the step length comes from the delta time set here: 8 units per
    // second for 1/60 s, about 0.133. A target 0.05 away lies within one step and is hit exactly
    // instead of being overshot.
    world_.Time().deltaTime = 1.0f / 60.0f;
    m.MoveStepToTargetPos({0, 0, 0.05f});
    EXPECT_TRUE(reported);
    EXPECT_EQ(m.GetTransform().Position(), (engine::Vector3{0, 0, 0.05f}));
    m.MoveStepToTargetPos({0, 0, 10});  // far: one step of 8 / 60
    EXPECT_NEAR(m.GetTransform().Position().z, 0.05f + 8.0f / 60.0f, 1e-5f);
}

// A member carried along by its crowd turns to the way it goes; once it faces that way within
// kFacingCos2 it keeps its rotation to the bit, and a way that strays further, or a turned
// holder, makes it turn again until it faces the way within the tolerance.
TEST_F(MemberTest, AMemberFacingItsWayKeepsItsRotationUntilTheWayStraysOrTheHolderTurns) {
    engine::GameObject& holder = world_.CreateObject("Holder");
    CharacterInside& m = NewMember(&holder.GetTransform());
    m.InitStartPosition({1, 0, 2});
    driver_.Frames(1);
    engine::Transform& t = m.GetTransform();
    auto forward = [&t] { return t.Rotation() * engine::Vector3::Forward(); };
    // The constant is a squared cosine, so its root is what the dot product of two unit vectors is
    // compared with.
    const float cosTolerance = std::sqrt(CharacterInsideAnimationController::kFacingCos2);
    struct Leg {
        const char* name;
        float degrees;       // the way the holder walks, about the up axis
        float holderYaw;     // the holder's own turn for this leg
        bool keepsRotation;  // the member's rotation stays to the bit through the leg
    };
    // The order matters, since each leg starts from the facing the one before left. The two small
    // legs do not turn the member, so the second is measured from the facing gained at 90 degrees
    // and not from 90.05. In the sixth leg the way stays at 92 and only the holder turns, which
    // carries the member's world rotation along. The last leg asks for a turn of 118 degrees, the
    // shorter way from 92 to -150.
    const Leg legs[] = {
        {"first way", 90, 0, false},           {"the same way", 90, 0, true},
        {"0.05 degrees off", 90.05f, 0, true}, {"0.05 degrees the other side", 89.95f, 0, true},
        {"2 degrees off", 92, 0, false},       {"the holder turns", 92, 30, false},
        {"back and round", -150, 30, false},
    };
    float yaw = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        if (leg.holderYaw != yaw)  // a rotation set again, even the same, is a turn
            holder.GetTransform().SetLocalRotation(
                engine::Quaternion::AngleAxis(leg.holderYaw, engine::Vector3::Up()));
        yaw = leg.holderYaw;
        const float a = leg.degrees * engine::kDeg2Rad;
        // Angles count from +z towards +x: 90 degrees gives (1, 0, 0).
        const engine::Vector3 way{engine::Sin(a), 0, engine::Cos(a)};
        // Read after the holder's turn, which already changes the member's world rotation. This
        // way kept judges only what the member does during the frames.
        const engine::Quaternion before = t.Rotation();
        bool kept = true;
        for (int frame = 0; frame < 30; ++frame) {
            // Only the holder moves, 0.1 each frame, so the member has no move of its own to take
            // a direction from.
            holder.GetTransform().SetPosition(holder.GetTransform().Position() + way * 0.1f);
            driver_.Frames(1);
            // Compared in each frame, so a rotation that wandered off and came back by the last
            // frame would still be noticed.
            kept = kept && t.Rotation() == before;
        }
        EXPECT_EQ(kept, leg.keepsRotation);
        EXPECT_GE(engine::Vector3::Dot(forward(), way), cosTolerance);
        // A rotation that lost its unit length through repeated turns would stretch or shrink this
        // vector.
        EXPECT_NEAR(forward().Magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(MemberTest, AttackStartsOnlyOnceTheMemberStandsStill) {
    CharacterInside& m = NewMember();
    driver_.Frames(1);
    auto* anim = m.GetGameObject().GetComponent<CharacterInsideAnimationController>();
    auto* animator = m.GetGameObject().GetComponentInChildren<engine::Animator>();
    m.SetNewLocalPosition({2, 0, 0}, nullptr);
    driver_.Frames(3);
    EXPECT_EQ(anim->CurrentState(), State::Run);
    EXPECT_EQ(animator->CurrentState(), "Run");
    // Asked for during the run, the attack is remembered and not started. Once the move has ended
    // it begins without a second call.
    m.ActivateAttack();
    EXPECT_FALSE(anim->IsAttackStateStarted());
    driver_.Seconds(0.4);
    EXPECT_TRUE(anim->IsAttackStateStarted());
    EXPECT_EQ(anim->CurrentState(), State::Attack);
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_FLOAT_EQ(animator->FadeDuration(), BaseAnimationController::kCrossFadeSeconds);
    // These bounds hold the constant itself to a range; the comparison above would follow it to
    // whatever value it was given.
    EXPECT_GE(animator->FadeDuration(), 0.1f);
    EXPECT_LE(animator->FadeDuration(), 0.2f);

    m.DeactivateAttack();
    driver_.Frames(2);
    EXPECT_EQ(anim->CurrentState(), State::Idle);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(MemberTest, TheLevelEndPoseHoldsWhateverTheMemberDoesNext) {
    CharacterInside& m = NewMember();
    driver_.Frames(1);
    auto* anim = m.GetGameObject().GetComponent<CharacterInsideAnimationController>();
    auto* animator = m.GetGameObject().GetComponentInChildren<engine::Animator>();
    m.SetNewLocalPosition({2, 0, 0}, nullptr);
    driver_.Frames(3);
    ASSERT_EQ(animator->CurrentState(), "Run");

    // Works within the call: the checks below run no frame, and the fade starts from the run the
    // member was in.
    anim->PlayLevelEnd(true);
    EXPECT_EQ(animator->CurrentState(), "Cheer");
    EXPECT_EQ(animator->PreviousState(), "Run");
    EXPECT_FLOAT_EQ(animator->FadeDuration(), BaseAnimationController::kLevelEndCrossFadeSeconds);
    // Taken after the pose's own fade, so a higher count later would mean that the arrival or the
    // attack request reached the animator.
    const int fades = animator->CrossFadeCount();
    driver_.Seconds(0.5);  // arrives and stands: would be idle
    m.ActivateAttack();
    driver_.Seconds(0.5);
    EXPECT_EQ(animator->CurrentState(), "Cheer");
    EXPECT_EQ(animator->CrossFadeCount(), fades) << "nothing else reaches the animator";
    anim->PlayLevelEnd(true);
    EXPECT_EQ(animator->CrossFadeCount(), fades) << "the same pose twice is one fade";
    // The hold does not cover the other end pose: true gives Cheer, false gives Stop, and a change
    // between them still fades.
    anim->PlayLevelEnd(false);
    EXPECT_EQ(animator->CurrentState(), "Stop");
}

TEST_F(MemberTest, DeathEffects) {
    CharacterInside& killed = NewMember();
    CharacterInside& merged = NewMember();
    driver_.Frames(1);
    auto* killedFx = killed.GetGameObject().GetComponent<CharacterInsideVFXController>();
    auto* mergedFx = merged.GetGameObject().GetComponent<CharacterInsideVFXController>();
    // Fetched before the death, because the effect leaves the member then and could no longer be
    // found through it.
    engine::ParticleEffect* death = killedFx->deathVFX.Get();
    killed.DestroyThis();
    // The second call must do nothing, which the play count of 1 below shows.
    killed.DestroyThis();
    merged.DestroyThisByMerge();
    EXPECT_EQ(death->PlayCount(), 1);
    EXPECT_EQ(death->GetTransform().Parent(), nullptr);  // left the member so it can finish
    EXPECT_EQ(mergedFx->deathVFX->PlayCount(), 0);
    EXPECT_FALSE(killed.CanBeUsed());
    // Ids are taken while the objects exist. The pointers must not be used once the frames below
    // have destroyed them, but an id can still be asked about.
    engine::ObjectId a = killed.GetGameObject().Id(), b = merged.GetGameObject().Id();
    engine::ObjectId fx = death->GetGameObject().Id();
    // After 0.2 s the killed member still exists, after 0.4 s both members are gone while the
    // effect lives on, and after 1.4 s the effect is gone too.
    driver_.Seconds(0.2);
    EXPECT_TRUE(world_.IsAlive(a));  // still shrinking
    driver_.Seconds(0.2);
    EXPECT_FALSE(world_.IsAlive(a));
    EXPECT_FALSE(world_.IsAlive(b));
    EXPECT_TRUE(world_.IsAlive(fx));
    driver_.Seconds(1.0);
    EXPECT_FALSE(world_.IsAlive(fx));
}

TEST_F(MemberTest, ColoursGoToEverySetter) {
    CharacterInside& m = NewMember();
    auto* renderer = m.GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    engine::LogCapture log;
    m.SetCharacterColor(ColorSchemeName::Blue);
    ASSERT_NE(renderer->MaterialAt(0), nullptr);
    EXPECT_EQ(renderer->MaterialAt(0)->name, "BlueMat");
    m.SetCharacterColor(CrowdColorSchemes()->GetColorScheme(ColorSchemeName::Red));
    EXPECT_EQ(renderer->MaterialAt(0)->name, "RedMat");
    m.SetCharacterColor(ColorSchemeName::Green);  // no scheme: the slot gets no material
    EXPECT_EQ(renderer->MaterialAt(0), nullptr);
    // The whole log is compared, so the two colour changes that succeeded must have logged
    // nothing.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Cannot find target material!!! - Green"});
}

TEST_F(MemberTest, MaterialSlotOutsideTheRendererIsReported) {
    engine::GameObject& o = world_.CreateObject("Body");
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    engine::Material a{"a", {1, 0, 0, 1}}, b{"b", {0, 1, 0, 1}}, c{"c", {0, 0, 1, 1}};
    renderer.SetMaterials({&a, &b});
    auto& setter = o.AddComponent<RendererMaterialSetter>();
    engine::LogCapture log;
    // With two materials, 2 is the first index past the end and -1 lies below the start. Both are
    // refused with the same text, the object's name directly after it, and the materials stay as
    // they were.
    for (int index : {2, -1}) {
        setter.materialSetIndex = index;
        setter.SetMaterial(&c);
    }
    EXPECT_EQ(renderer.Materials(), (std::vector<const engine::Material*>{&a, &b}));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Material set index higher than renderer materials count!Body",
                                        "Material set index higher than renderer materials count!Body"}));
    // The last valid slot: only b is replaced, and the setter still works after the refused calls.
    setter.materialSetIndex = 1;
    setter.SetMaterial(&c);
    EXPECT_EQ(renderer.Materials(), (std::vector<const engine::Material*>{&a, &c}));
}

}  // namespace
}  // namespace crowd_test
