/*
 * Fills a world with a fixed scene in one pass: camera, ground layers, crowds, a HUD panel and
 * loose pickups. Each crowd is a parent object at its centre, and its ring, members, power label
 * and optional effect hang under it in local coordinates, so moving the parent moves them
 * together. Positions, sizes, poses and looks are computed from loop indices without random
 * numbers, so equal options give an equal layout. Renderers receive materials by address, which is
 * why the shared materials live in function-local statics.
 */
#include "stand_in_match.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_effect.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace render {
namespace {

using engine::Color;
using engine::Material;
using engine::Vector3;

// The array size also sets the colour cycle: crowd 9 wraps round to the first entry, Blue. The
// static keeps element addresses valid after the scene is built.
const std::array<Material, 9>& CrowdMaterials() {
    static const std::array<Material, 9> m = {{
        {"Blue", {0.15f, 0.45f, 1.0f, 1}},
        {"Red", {0.95f, 0.18f, 0.2f, 1}},
        {"Green", {0.2f, 0.8f, 0.3f, 1}},
        {"Yellow", {1.0f, 0.82f, 0.1f, 1}},
        {"Purple", {0.62f, 0.3f, 0.95f, 1}},
        {"Orange", {1.0f, 0.5f, 0.1f, 1}},
        {"GreenBlue", {0.1f, 0.75f, 0.75f, 1}},
        {"Brown", {0.6f, 0.38f, 0.2f, 1}},
        {"DarkBlue", {0.15f, 0.2f, 0.6f, 1}},
    }};
    return m;
}

const Material& Neutral() {
    static const Material m{"Neutral", {0.62f, 0.63f, 0.66f, 1}};
    return m;
}
const Material& GroundMaterial() {
    static const Material m{"Ground", {0.93f, 0.93f, 0.88f, 1}};
    return m;
}
const Material& BorderMaterial() {
    static const Material m{"Border", {0.55f, 0.62f, 0.78f, 1}};
    return m;
}

// Returns the new renderer so the caller can set further fields, as the members do with gear. The
// material pointer is passed on as given, so it must outlive the renderer's use of it.
engine::MeshRenderer& Mesh(engine::GameObject& o, const char* mesh, const Material* m,
                           std::string variant = {}) {
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.mesh = mesh;
    mr.variant = std::move(variant);
    mr.SetMaterials({m});
    return mr;
}

}  // namespace

// Adds to the world without clearing it. Negative counts act as zero; with no crowds the camera,
// ground layers and HUD are still built.
void BuildShowcaseScene(engine::World& world, const ShowcaseOptions& options) {
    static const char* const kSkins[] = {"Soldier", "Zombie", "Venom", "BanBan", "HuggyWuggy"};
    static const char* const kModels[] = {"ranger", "sprout", "shade", "tumble", "lanky"};
    static const char* const kStates[] = {"Idle", "Run", "Attack"};

    auto& cam = world.CreateObject("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 50;
    camera.background = {0.78f, 0.88f, 0.97f, 1};
    Vector3 camPos{0, 26, -19};
    cam.GetTransform().SetPosition(camPos);
    // The view direction is target minus position, here (0, -26, 21), so a changed camPos still
    // aims at the same ground point.
    cam.GetTransform().SetRotation(engine::Quaternion::LookRotation(Vector3{0, 0, 2} - camPos));

    auto& ground = world.CreateObject("Ground");
    ground.GetTransform().SetLocalScale({90, 1, 90});
    Mesh(ground, "ground", &GroundMaterial());
    auto& border = world.CreateObject("Border");
    border.GetTransform().SetLocalScale({64, 1.2f, 64});
    Mesh(border, "border", &BorderMaterial());
    auto& zone = world.CreateObject("Zone");
    zone.GetTransform().SetLocalScale({52, 1, 52});
    // The zone alone passes a null material.
    Mesh(zone, "zone", nullptr);

    const int crowds = std::max(0, options.crowds);
    for (int c = 0; c < crowds; ++c) {
        const float a = 6.2831853f * static_cast<float>(c) / static_cast<float>(std::max(crowds, 1));
        // Crowd 0 takes the middle and the rest stand on a circle of radius 14. With seven crowds,
        // crowd 1 has an angle of about 0.9 and lands near (10.9, 0, 8.7).
        const Vector3 centre = c == 0 ? Vector3{0, 0, 0} : Vector3{std::sin(a) * 14, 0, std::cos(a) * 14};
        const Material& mat = CrowdMaterials()[static_cast<size_t>(c) % CrowdMaterials().size()];
        auto& crowd = world.CreateObject("Crowd " + std::to_string(c));
        crowd.GetTransform().SetPosition(centre);
        const int members = std::max(0, options.membersPerCrowd);
        // Disc area grows with the member count, so the radius follows its square root: 60 members
        // give about 3.36. The 0.8 keeps a visible ring size for an empty crowd.
        const float radius = 0.8f + 0.33f * std::sqrt(static_cast<float>(members));
        auto& ring = world.CreateObject("Ring", &crowd.GetTransform());
        ring.GetTransform().SetLocalScale({radius * 2.2f, 1, radius * 2.2f});
        Mesh(ring, "ring", &mat, c == 0 ? "player" : "");
        for (int i = 0; i < members; ++i) {
            // Sunflower layout: even spacing in a disc.
            const float r = radius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(members));
            // Roughly the golden angle in radians, which keeps successive members from lining up
            // in spokes.
            const float t = static_cast<float>(i) * 2.39996f;
            auto& m = world.CreateObject("Member", &crowd.GetTransform());
            m.GetTransform().SetLocalPosition({std::cos(t) * r, 0, std::sin(t) * r});
            m.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 180.0f + 20.0f * std::sin(t), 0));
            const float size = i % 9 == 0 ? 1.5f : 1.0f;
            m.GetTransform().SetLocalScale({size, size, size});
            // Model and skin share one index and must stay paired in their arrays. Crowd 5 reuses
            // the first pair, but in Orange.
            engine::MeshRenderer& body =
                Mesh(m, kModels[static_cast<size_t>(c) % 5], &mat, kSkins[static_cast<size_t>(c) % 5]);
            // The larger members, every ninth, cycle through gear 1 to 4: index 0 gets 1, 9 gets
            // 2, 27 gets 4 and 36 gets 1 again. Others get 0.
            body.gear = i % 9 == 0 ? 1 + (i / 9) % 4 : 0;
            auto& anim = m.AddComponent<engine::Animator>();
            // Adding the crowd index shifts the cycle, so neighbouring indices differ in state and
            // crowds start on different ones.
            anim.CrossFade(kStates[static_cast<size_t>(c + i) % 3], 0.1f);
        }
        auto& label = world.CreateObject("Power", &crowd.GetTransform());
        label.GetTransform().SetLocalPosition({0, 2.6f, 0});
        auto& l = label.AddComponent<engine::Label>();
        // Adding the index makes labels differ between equal-sized crowds: with 60 members, crowd
        // 2 shows 182.
        l.text = std::to_string(members * 3 + c);
        l.fontSize = 64;
        l.color = {1, 1, 1, 1};
        if (options.effects) {
            static const char* const kKinds[] = {"recruit", "merge", "attack", "death"};
            auto& fxo = world.CreateObject("Effect", &crowd.GetTransform());
            fxo.GetTransform().SetLocalPosition({radius * 0.5f, 0, -radius * 0.5f});
            auto& fx = fxo.AddComponent<engine::ParticleEffect>();
            fx.kind = kKinds[static_cast<size_t>(c) % 4];
            fx.color = mat.color;
            fx.looping = true;
            fx.duration = 0.8f;
            // Play comes after the kind, colour, looping and duration are set.
            fx.Play();
        }
    }
    // A small HUD: a coin counter on a rounded panel.
    auto& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::RectTransform>();
    auto& panel = world.CreateObject("Coins", &canvasObject.GetTransform());
    auto& prt = panel.AddComponent<engine::RectTransform>();
    prt.anchorMin = prt.anchorMax = {1, 1};
    prt.pivot = {1, 1};
    prt.anchoredPosition = {-40, -60};
    prt.sizeDelta = {360, 110};
    auto& image = panel.AddComponent<engine::Image>();
    image.color = {0, 0, 0, 0.35f};
    image.sprite = 1;
    auto& label = panel.AddComponent<engine::Label>();
    label.text = "<sprite=0> 1250";
    label.fontSize = 64;
    // The division inside runs only when pickups is positive, so zero is harmless. For 100 pickups
    // the distance runs from about 1.6 to 22.9.
    for (int i = 0; i < std::max(0, options.pickups); ++i) {
        const float r =
            23.0f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(options.pickups));
        // The added 0.7 turns this spiral against the one used for members.
        const float t = static_cast<float>(i) * 2.39996f + 0.7f;
        const Vector3 p{std::cos(t) * r, 0, std::sin(t) * r};
        auto& o = world.CreateObject("Pickup");
        o.GetTransform().SetPosition(p);
        const float size = i % 10 == 0 ? 1.3f : 0.8f;
        o.GetTransform().SetLocalScale({size, size, size});
        Mesh(o, "plain", &Neutral());
        o.AddComponent<engine::Animator>();
    }
}

}  // namespace render
