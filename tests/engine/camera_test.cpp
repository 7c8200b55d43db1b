/*
 * Puts cameras into a World and checks where points land on the screen, how depth maps into the
 * clip range, which camera counts as the main one, and that stored matrices keep up with their
 * inputs. The fixture owns the world and a driver that advances it; the tests create cameras
 * through it and run a frame after destroying an object, since removal waits for the end of the
 * frame. The matrix test stands apart and needs no world. The last test compares a long-lived
 * camera with a newly made one after each change.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>

#include "engine/world.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    World world;
    // Built from world, so it has to stay declared after it: members are initialised in
    // declaration order.
    FixedStepDriver drive{world};

    Camera& MakeCamera(Vector3 at, Quaternion rotation = Quaternion::Identity()) {
        GameObject& o = world.CreateObject("camera");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(rotation);
        return o.AddComponent<Camera>();
    }
};

TEST(Matrix4Test, TransformPoint) {
    Matrix4 translate;
    // Elements 12 to 14 hold the translation, so the matrix is stored column by column. The other
    // elements keep their identity defaults, which is why setting three is enough.
    translate.m[12] = 1, translate.m[13] = 2, translate.m[14] = 3;
    Matrix4 scale;
    scale.m[0] = 2, scale.m[5] = 3, scale.m[10] = 4;
    EXPECT_EQ(translate.TransformPoint({1, 1, 1}), (Vector3{2, 3, 4}));
    EXPECT_EQ(scale.TransformPoint({1, 1, 1}), (Vector3{2, 3, 4}));
    // The inner call runs first: translating gives (2, 3, 4), then scaling gives (4, 9, 16). The
    // other order would give (3, 5, 7).
    EXPECT_EQ(scale.TransformPoint(translate.TransformPoint({1, 1, 1})), (Vector3{4, 9, 16}));
    EXPECT_EQ(Matrix4{}.TransformPoint({1, 1, 1}), (Vector3{1, 1, 1}));

    Matrix4 project;  // w = z: the result is divided
    // With these two elements w is 0 * 1 + 1 * z = 2, so (2, 4, 2) becomes (1, 2, 1). The out
    // parameter receives w as it was before the division.
    project.m[15] = 0, project.m[11] = 1;
    float w = 0;
    EXPECT_EQ(project.TransformPoint({2, 4, 2}, &w), (Vector3{1, 2, 1}));
    EXPECT_EQ(w, 2.0f);
}

TEST_F(CameraTest, PointsProjectToScreenWithDepth) {
    struct Case {
        const char* name;
        Vector3 cameraAt;
        Quaternion rotation;
        Vector3 world;
        Vector3 expect;  // pixels, depth
    };
    const Quaternion right = Quaternion::Euler(0, 90, 0);  // looks along +x
    const Quaternion down = Quaternion::Euler(90, 0, 0);   // looks along -y
    // The expected pixels belong to a 1080 by 1920 screen with its centre at (540, 960) and y
    // growing upwards. At depth 10 half the height is 10 * tan(30) = 5.77 units, and half the
    // width is 0.5625 of that, 3.25 units. A camera turned to +x has +z on its left, hence x = 0
    // in that case. A point behind keeps its negative depth.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, Quaternion::Identity(), {0, 0, 10}, {540, 960, 10}},
        {"ahead of a moved camera", {5, 1, -3}, Quaternion::Identity(), {5, 1, 4}, {540, 960, 7}},
        {"turned right", {0, 0, 0}, right, {10, 0, 0}, {540, 960, 10}},
        {"looking down", {0, 20, 0}, down, {0, 0, 0}, {540, 960, 20}},
        // At depth 10 with a 60 degree fov, half the screen height spans 10 * tan(30) units.
        {"top edge",
         {0, 0, 0},
         Quaternion::Identity(),
         {0, 10 * std::tan(30 * kDeg2Rad), 10},
         {540, 1920, 10}},
        {"right edge",
         {0, 0, 0},
         Quaternion::Identity(),
         {10 * std::tan(30 * kDeg2Rad) * 1080.0f / 1920.0f, 0, 10},
         {1080, 960, 10}},
        {"left of a turned camera",
         {0, 0, 0},
         right,
         {10, 0, 10 * std::tan(30 * kDeg2Rad) * 0.5625f},
         {0, 960, 10}},
        {"behind", {0, 0, 0}, Quaternion::Identity(), {0, 0, -4}, {540, 960, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = MakeCamera(c.cameraAt, c.rotation);
        Vector3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.expect.x, 0.05f);
        EXPECT_NEAR(s.y, c.expect.y, 0.05f);
        EXPECT_NEAR(s.z, c.expect.z, 1e-4f);
        world.Destroy(cam.GetGameObject());
        drive.Frames(1);
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheClipRange) {
    Camera& cam = MakeCamera({0, 0, 0});
    cam.nearClip = 0.5f;
    cam.farClip = 200;
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);
    Matrix4 p = cam.ProjectionMatrix();
    float w = 0;
    // Near maps to -1 and far to 1, and w comes out as the distance ahead of the camera, here 0.5.
    EXPECT_NEAR(p.TransformPoint({0, 0, 0.5f}, &w).z, -1, 1e-5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    EXPECT_NEAR(p.TransformPoint({0, 0, 200}).z, 1, 1e-5f);

    // View * projection: a point ahead of a moved camera lands in the middle of the clip space.
    cam.GetTransform().SetPosition({3, 0, 0});
    // The projection was taken before the camera moved and still fits, because the position enters
    // through the view matrix alone. The view turns (3, 0, 50) into (0, 0, 50), which lies on the
    // axis.
    Vector3 ndc = p.TransformPoint(cam.ViewMatrix().TransformPoint({3, 0, 50}));
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);

    // Nonsense settings stay finite.
    cam.fieldOfView = 0;
    // A zero field of view has a zero tangent, and both clip distances are negative and in reverse
    // order, so plain use of these values would divide by zero.
    cam.nearClip = -1;
    cam.farClip = -5;
    for (float e : cam.ProjectionMatrix().m) EXPECT_TRUE(std::isfinite(e));
    // The camera stands at this very point, so an unguarded perspective division would be 0 / 0.
    Vector3 s = cam.WorldToScreenPoint({3, 0, 0});  // depth 0
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = MakeCamera({0, 0, 0});
    Camera& b = MakeCamera({0, 0, 0});
    Camera& c = MakeCamera({0, 0, 0});
    // New cameras have isMain set, so all three qualify and the first one made wins.
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &c);
    a.SetEnabled(true);
    // Enabling a again gives it back its place ahead of c: creation order decides, not the latest
    // change.
    EXPECT_EQ(Camera::Main(), &a);
    a.isMain = false;
    EXPECT_EQ(Camera::Main(), &c);
    world.Destroy(c.GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);  // going at the end of the frame already counts as gone
    drive.Frames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    b.GetGameObject().SetActive(true);
    // By now a has lost its isMain flag and c is gone, which leaves b as the one candidate once
    // its object is active again.
    EXPECT_EQ(Camera::Main(), &b);
}

// The matrices are kept between calls; every change of what they are made from shows at once, the
// same to the bit as a camera that never kept any.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfTheirInputs) {
    Camera& cam = MakeCamera({1, 5, -8}, Quaternion::Euler(30, 10, 0));
    GameObject& rig = world.CreateObject("rig");
    cam.GetTransform().SetParent(&rig.GetTransform());
    // The changes pile up on the same camera, each on top of those before it. The empty first one
    // checks the starting state and fills the stored matrices, so that later entries have
    // something to make stale.
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            cam.GetTransform().SetLocalPosition({2, 6, -9});
        },
        [&] { cam.GetTransform().SetLocalRotation(Quaternion::Euler(45, -20, 0)); },
        [&] {
            // -0.0f compares equal to the 0 already there but has other bits, which the memcmp
            // below can tell apart.
            rig.GetTransform().SetPosition({0, 0, -0.0f});
        },
        [&] {
            rig.GetTransform().SetPosition({-3, 1, 4});
        },
        [&] { rig.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0)); },
        [&] { cam.fieldOfView = 40; },
        [&] { cam.nearClip = 1; },
        [&] { cam.farClip = 50; },
        [&] { world.SetScreenSize(720, 1280); },
        [&] { world.SetScreenSize(1920, 1080); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        // A fresh camera where this one stands, with its settings.
        GameObject& o = world.CreateObject("fresh");
        // The world pose is copied because the fresh camera has no parent, while cam hangs under
        // the rig.
        o.GetTransform().SetPosition(cam.GetTransform().Position());
        o.GetTransform().SetRotation(cam.GetTransform().Rotation());
        Camera& fresh = o.AddComponent<Camera>();
        fresh.fieldOfView = cam.fieldOfView;
        fresh.nearClip = cam.nearClip;
        fresh.farClip = cam.farClip;
        const Matrix4 view = cam.ViewMatrix(), projection = cam.ProjectionMatrix();
        // Comparing bytes is stricter than comparing floats: 0 and -0 count as different here.
        EXPECT_EQ(std::memcmp(view.m, fresh.ViewMatrix().m, sizeof view.m), 0);
        EXPECT_EQ(std::memcmp(projection.m, fresh.ProjectionMatrix().m, sizeof projection.m), 0);
        const Vector3 s = cam.WorldToScreenPoint({2, 0, 3}), f = fresh.WorldToScreenPoint({2, 0, 3});
        EXPECT_EQ(std::memcmp(&s, &f, sizeof s), 0);
        world.Destroy(o);
        drive.Frames(1);
    }
}

}  // namespace
}  // namespace engine
